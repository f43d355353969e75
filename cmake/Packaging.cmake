# Debian packages, made by `cpack` in a build folder once the build is done:
#   piuid          the tool linked with glibc and its man page;
#   piuid-static   the tool linked statically with musl, in place of piuid;
#   libpiuid-dev   header, static library, CMake and pkg-config files and
#                  getRasPiUid(3), from the glibc builds only.
# The 32-bit Arm build names its static tool plain piuid (armhf): it is the
# only tool there. CPack stages each component; cmake/DebianPackage.cmake.in
# turns the stages into .deb files with dpkg-deb, so that the control files
# can say what CPack's own generator cannot (Multi-Arch, Built-Using) and the
# same sources give the same bytes.

# The Debian architecture is the target's: a toolchain file may name it,
# otherwise dpkg-architecture maps the compiler's target triplet. A target it
# cannot name still builds; only packaging refuses.
if(NOT PIUID_DEBIAN_ARCH)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpmachine
    OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  find_program(DPKG_ARCHITECTURE dpkg-architecture)
  if(DPKG_ARCHITECTURE AND triplet)
    execute_process(COMMAND ${DPKG_ARCHITECTURE} -t${triplet} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed)
      set(PIUID_DEBIAN_ARCH ${arch})
    endif()
  endif()
endif()

if(PIUID_STATIC)
  set(tool_package piuid-static)
else()
  set(tool_package piuid)
endif()
set(PIUID_TOOL_PACKAGE ${tool_package} CACHE STRING "Debian package name of the tool")

set(CPACK_PACKAGE_NAME piuid)
set(CPACK_PACKAGE_VENDOR "piuid developers")
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
if(PIUID_STATIC)
  set(CPACK_COMPONENTS_ALL tool)
else()
  set(CPACK_COMPONENTS_ALL tool dev)
endif()

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_QUERY dpkg-query)
find_package(Git QUIET)
set(PIUID_TOOL_BINARY $<TARGET_FILE:piuid_tool>)
configure_file(cmake/DebianPackage.cmake.in ${PROJECT_BINARY_DIR}/DebianPackage.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/DebianPackage.cmake
  INPUT ${PROJECT_BINARY_DIR}/DebianPackage.cmake.in)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_BINARY_DIR}/DebianPackage.cmake)

include(CPack)
