# Debian packages: `cpack` in a build folder makes piuid (the tool and its
# man page) and libpiuid-dev (header, static library, CMake and pkg-config
# files) for the build's target architecture.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piuid)
set(CPACK_PACKAGE_VENDOR "piuid developers")
set(CPACK_PACKAGE_CONTACT "piuid developers <piuid@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")

set(debian_arch_of_aarch64 arm64)
set(debian_arch_of_x86_64 amd64)
if(NOT DEFINED debian_arch_of_${CMAKE_SYSTEM_PROCESSOR})
  message(FATAL_ERROR "No Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_arch_of_${CMAKE_SYSTEM_PROCESSOR}})

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME piuid)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "print the UID of a Raspberry Pi board
piuid reads the serial number of a Raspberry Pi board from /proc/cpuinfo
and prints the board's 10-byte UID, a fixed six-byte prefix followed by
the low 32 bits of the serial, as 20 upper-case hexadecimal digits.
Scripts can capture it to identify boards across a fleet.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libpiuid-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "derive the UID of a Raspberry Pi board - development files
libpiuid provides getRasPiUid, one C-callable function that reads the
serial number of a Raspberry Pi board from /proc/cpuinfo and writes the
board's 10-byte UID as 20 upper-case hexadecimal digits.

This package holds the header, the static library, a CMake package
(find_package(piuid)) and a pkg-config file.")

# The tool's Depends comes from the glibc symbol versions it binds to, read
# when cpack runs; dpkg-shlibdeps knows no libraries of a cross target.
set(PIUID_TOOL_BINARY $<TARGET_FILE:piuid_tool>)
set(PIUID_READELF ${CMAKE_READELF})
set(PIUID_STATIC_TOOL ${PIUID_STATIC})
configure_file(cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake
  INPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
cpack_add_component(tool DISPLAY_NAME "piuid tool")
cpack_add_component(dev DISPLAY_NAME "piuid development files")
