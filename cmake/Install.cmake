include(CMakePackageConfigHelpers)

# Components as Debian splits them: the tool with its man page, and what a
# program needs to build against the library. A plain install takes them all,
# and the licence too, which the packages carry as their copyright file.
install(TARGETS piuid_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
# An Ansible local fact, for boards to link into /etc/ansible/facts.d.
install(PROGRAMS ansible/piuid.fact DESTINATION ${CMAKE_INSTALL_DATADIR}/piuid COMPONENT tool)
# The boot service that leaves the UID in /run/piuid. Its command names the
# installed tool, whose prefix is known only when installing (cmake --install
# --prefix), so the unit is filled in then. systemd looks in lib/systemd/system
# under /usr and /usr/local; Debian 12's debhelper only under /.
set(PIUID_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING
    "Where piuid.service is installed: a path under the prefix, or an absolute one")
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
  set(installed_tool ${CMAKE_INSTALL_BINDIR}/piuid)
else()
  set(installed_tool \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/piuid)
endif()
install(CODE "
  set(PIUID_TOOL \"${installed_tool}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/piuid.service.in\" \"${PROJECT_BINARY_DIR}/piuid.service\" @ONLY)
" COMPONENT tool)
install(FILES ${PROJECT_BINARY_DIR}/piuid.service DESTINATION ${PIUID_SYSTEMD_UNIT_DIR} COMPONENT tool)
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
