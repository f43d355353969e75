include(CMakePackageConfigHelpers)

# Two components, as Debian splits them: the tool with its man page, and
# what a program needs to build against the library.
install(TARGETS piuid_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(TARGETS piuid EXPORT piuidTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

set(PIUID_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/piuid)
install(EXPORT piuidTargets NAMESPACE piuid:: DESTINATION ${PIUID_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/piuidConfig.cmake.in
  ${PROJECT_BINARY_DIR}/piuidConfig.cmake INSTALL_DESTINATION ${PIUID_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/piuidConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/piuidConfig.cmake ${PROJECT_BINARY_DIR}/piuidConfigVersion.cmake
  DESTINATION ${PIUID_CMAKE_DIR} COMPONENT dev)

# The .pc file finds its prefix from where it lies, so the tree can move.
set(PIUID_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PC_RELATIVE_PREFIX /${PIUID_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" PC_RELATIVE_PREFIX "${PC_RELATIVE_PREFIX}")
configure_file(cmake/piuid.pc.in ${PROJECT_BINARY_DIR}/piuid.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/piuid.pc DESTINATION ${PIUID_PKGCONFIG_DIR} COMPONENT dev)

# Debian wants manual pages and changelogs compressed, without timestamps.
find_program(GZIP gzip REQUIRED)
foreach(file man/piuid.1 packaging/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${PROJECT_BINARY_DIR}/${name}
    COMMAND ${GZIP} -9nf ${PROJECT_BINARY_DIR}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${file} VERBATIM)
endforeach()
add_custom_target(piuid_compressed_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/piuid.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/piuid.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
foreach(pair "tool;piuid" "dev;libpiuid-dev")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
if(PIUID_STATIC)
  install(FILES packaging/piuid-static.lintian-overrides RENAME piuid
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT tool)
endif()

include(cmake/Packaging.cmake)
