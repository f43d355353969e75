include(CMakePackageConfigHelpers)

# Components as Debian splits them: the tool with its man page, and what a
# program needs to build against the library. A plain install takes them all,
# and the licence too, which the packages carry as their copyright file.
install(TARGETS piuid_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
# The boot service that leaves the UID in /run/piuid and notices a card moved
# to another board (card-moved), the one that gives the system the board's
# identity where the owner turns it on (board-identity, with board-machine-id,
# the id it gives), the one that gives it the board's hostname where the
# owner turns that on (board-hostname, and root-lasts, which tells a root that
# keeps nothing past the boot), and the scripts that turn the tool's output
# into the board's UID for it and for the fleet engines: board-uid, the rule
# they all follow, an Ansible local fact, a
# Mender device identity (which is Facter's external fact too) and the Zabbix
# agent's drop-ins, for boards to link where each engine looks. The scripts
# name the installed tool and board-uid, whose prefix is known only when
# installing (cmake --install --prefix), so they are filled in then; a prefix
# that they cannot name stops the configuration, and the install.
# systemd looks in lib/systemd/system under /usr and /usr/local; Debian 12's
# debhelper only under /.
include(cmake/FillIn.cmake)
set(PIUID_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING
    "Where piuid.service is installed: a path under the prefix, or an absolute one")
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
    set(installed_${dir} ${CMAKE_INSTALL_${dir}})
  else()
    set(installed_${dir} \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_${dir}})
  endif()
endforeach()
piuid_check_named_path("installed tool" "${CMAKE_INSTALL_FULL_BINDIR}/piuid")
piuid_check_named_path("installed board-uid" "${CMAKE_INSTALL_FULL_DATADIR}/piuid/board-uid")
set(filled_in ${PROJECT_BINARY_DIR}/filled-in)
install(CODE "
  include(\"${PROJECT_SOURCE_DIR}/cmake/FillIn.cmake\")
  piuid_fill_in(\"${PROJECT_SOURCE_DIR}\" \"${filled_in}\" \"${installed_BINDIR}/piuid\"
    \"${installed_DATADIR}/piuid/board-uid\" CHECKED)
" COMPONENT tool)
install(FILES ${filled_in}/piuid.service ${filled_in}/piuid-identity.service ${filled_in}/piuid-hostname.service
  DESTINATION ${PIUID_SYSTEMD_UNIT_DIR} COMPONENT tool)
install(PROGRAMS ${filled_in}/board-uid ${filled_in}/card-moved ${filled_in}/board-identity ${filled_in}/piuid.fact
  ${filled_in}/mender-device-identity ${filled_in}/board-hostname share/root-lasts share/board-machine-id
  DESTINATION ${CMAKE_INSTALL_DATADIR}/piuid COMPONENT tool)
# initramfs-tools' hook and init-bottom script, which give PID 1 the board's
# machine-id where piuid-identity.service is on. initramfs-tools reads them
# under /usr/share only; elsewhere they lie unused. The package takes no
# dependency on it: where it is installed, its trigger makes the initramfs
# anew.
install(PROGRAMS ${filled_in}/initramfs-hook DESTINATION ${CMAKE_INSTALL_DATADIR}/initramfs-tools/hooks
  RENAME piuid COMPONENT tool)
install(PROGRAMS ${filled_in}/initramfs-bottom DESTINATION ${CMAKE_INSTALL_DATADIR}/initramfs-tools/scripts/init-bottom
  RENAME piuid COMPONENT tool)
# The Zabbix agent's drop-ins read /run/piuid and name no path of the install;
# record.sh, which card-moved and board-identity source, names none either.
install(FILES share/zabbix_agentd.conf share/zabbix_agentd-host-metadata.conf share/record.sh
  DESTINATION ${CMAKE_INSTALL_DATADIR}/piuid COMPONENT tool)
install(TARGETS piuid EXPORT piuidTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

set(PIUID_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/piuid)
install(EXPORT piuidTargets NAMESPACE piuid:: DESTINATION ${PIUID_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/piuidConfig.cmake.in
  ${PROJECT_BINARY_DIR}/piuidConfig.cmake INSTALL_DESTINATION ${PIUID_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/piuidConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/piuidConfig.cmake ${PROJECT_BINARY_DIR}/piuidConfigVersion.cmake
  DESTINATION ${PIUID_CMAKE_DIR} COMPONENT dev)

# The .pc file finds its prefix from where it lies, so the tree can move.
# The Debian packages say prefix=/usr instead, which pkg-config knows to
# leave out of the flags it prints.
set(PIUID_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PC_RELATIVE_PREFIX /${PIUID_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" PC_RELATIVE_PREFIX "${PC_RELATIVE_PREFIX}")
configure_file(cmake/piuid.pc.in ${PROJECT_BINARY_DIR}/piuid.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/piuid.pc DESTINATION ${PIUID_PKGCONFIG_DIR} COMPONENT dev)

# Manual pages are installed compressed, without timestamps, as Debian wants.
# Their version and date are the changelog's (CMakeLists.txt), filled into
# man/PAGE.in to give PAGE in man/ of the build folder.
find_program(GZIP gzip REQUIRED)
set(compressed_pages "")
foreach(page piuid.1 getRasPiUid.3)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${page}.gz
    COMMAND ${GZIP} -9nc ${PROJECT_BINARY_DIR}/man/${page} > ${PROJECT_BINARY_DIR}/${page}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page})
  list(APPEND compressed_pages ${PROJECT_BINARY_DIR}/${page}.gz)
endforeach()
add_custom_target(piuid_man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${PROJECT_BINARY_DIR}/piuid.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
install(FILES ${PROJECT_BINARY_DIR}/getRasPiUid.3.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
