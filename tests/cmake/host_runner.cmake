# A tool for a target that GoogleTest cannot be built for (musl): the checks
# of its binary, and, on the build machine, a nested build for the build
# machine (tool_under_test.cmake) that runs the end-to-end suite against it.
# A cross-built one is driven in tests/vm/run's guests by the test programs of
# the glibc build for its target.
set(tool $<TARGET_FILE:piuid_tool>)
include(${CMAKE_CURRENT_LIST_DIR}/binary_checks.cmake)
if(CMAKE_CROSSCOMPILING)
  return()
endif()
include(ExternalProject)
ExternalProject_Add(piuid_host_runner
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/host
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Debug -DPIUID_WARNINGS_AS_ERRORS=${PIUID_WARNINGS_AS_ERRORS}
             -DPIUID_TOOL_UNDER_TEST=${tool}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS piuid_tool)
add_test(NAME piuid.end_to_end
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_CURRENT_BINARY_DIR}/host
          --output-on-failure --no-tests=error --timeout 60 -j2)
set_tests_properties(piuid.end_to_end PROPERTIES TIMEOUT 900)
