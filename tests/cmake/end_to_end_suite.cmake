# GoogleTest, the test support library, with_cpuinfo, and piuid_cli_test,
# the end-to-end suite that runs the tool ${tool} against the fixture table.
if(CMAKE_CROSSCOMPILING)
  # tests/vm/run copies the test programs into guests whose roots hold a C
  # library for the dynamic tools, but no C++ runtime and no GoogleTest.
  add_link_options(-static)
endif()

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  # Cross builds have no GoogleTest for their target; build it from the
  # sources Debian ships.
  set(PIUID_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PIUID_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
include(GoogleTest)

set(FIXTURE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)
add_library(piuid_test_support STATIC
  support/cpuinfo_sandbox.cpp
  support/fixture_cases.cpp)
target_include_directories(piuid_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(piuid_test_support PRIVATE
  PIUID_FIXTURE_DIR="${FIXTURE_DIR}")
target_compile_features(piuid_test_support PUBLIC cxx_std_17)
target_link_libraries(piuid_test_support PUBLIC GTest::gtest piuid_warnings)
# The fixture table's rows, as its reader tests/fixtures/lookup lists them,
# compiled in: the guests that run these programs run no shell script. A
# table that lookup refuses stops the configure with its reason; a changed
# table or lookup configures again, so that the programs, and the test lists
# taken from them, have every row.
include(${CMAKE_CURRENT_SOURCE_DIR}/checks/fixture_table.cmake)
fixture_source(${CMAKE_CURRENT_BINARY_DIR}/fixture_rows.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${FIXTURE_DIR}/cases.tsv ${FIXTURE_DIR}/lookup)
target_include_directories(piuid_test_support PRIVATE ${CMAKE_CURRENT_BINARY_DIR})

add_executable(with_cpuinfo support/with_cpuinfo.cpp)
target_link_libraries(with_cpuinfo PRIVATE piuid_test_support)

add_executable(piuid_cli_test cli_test.cpp)
target_link_libraries(piuid_cli_test PRIVATE piuid_test_support GTest::gtest_main)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tool_command.h
  CONTENT "#define PIUID_TOOL_PATH \"${tool}\"\n")
target_include_directories(piuid_cli_test PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
if(PIUID_SANITIZE)
  target_compile_definitions(piuid_cli_test PRIVATE PIUID_SANITIZED)
endif()
