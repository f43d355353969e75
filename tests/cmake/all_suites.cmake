# Every suite and check, for a build whose target GoogleTest can be built for:
# natively they run here; a cross build's test programs run in tests/vm/run's
# guests, and here only the checks that need no machine of the target.
set(tool $<TARGET_FILE:piuid_tool>)
include(${CMAKE_CURRENT_LIST_DIR}/binary_checks.cmake)

# add_test_needing(NAME TOOLS PROGRAM... COMMAND ARG...) registers a test
# whatever is installed. Each PROGRAM is looked up into the variable of its
# name in capitals (valgrind: VALGRIND); where one is missing the test
# reports that instead of running: a skip, or under CI a failure.
function(add_test_needing name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TOOLS;COMMAND")
  set(missing "")
  foreach(program IN LISTS arg_TOOLS)
    string(TOUPPER ${program} var)
    string(REPLACE "-" "_" var ${var})
    find_program(${var} ${program})
    if(NOT ${var})
      list(APPEND missing ${program})
    endif()
  endforeach()
  if(missing)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DTOOLS=${missing}"
      -P ${PROJECT_SOURCE_DIR}/tests/checks/missing_tool.cmake)
  else()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  endif()
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/end_to_end_suite.cmake)
add_dependencies(piuid_cli_test piuid_tool)

# One of its tests calls getRasPiUid from a thread of its own.
find_package(Threads REQUIRED)
add_executable(piuid_uid_test uid_test.cpp)
target_link_libraries(piuid_uid_test PRIVATE piuid piuid_test_support GTest::gtest_main
                                             Threads::Threads)

if(CMAKE_CROSSCOMPILING)
  # What else the guests run: a C program calling getRasPiUid, for the
  # serial the kernel prints; and on 32-bit Arm a probe that runs an ARMv7
  # instruction, which must die on the ARM1176 of the Pi 1 and Zero and run
  # on the Pi 2's Cortex-A7, so that a green ARMv6 guest cannot be one that
  # runs anything.
  add_executable(piuid_consumer consumers/consumer.c)
  target_link_libraries(piuid_consumer PRIVATE piuid)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    add_executable(piuid_armv7_probe vm/armv7_probe.c)
    target_compile_options(piuid_armv7_probe PRIVATE -marm -march=armv7-a)
    target_link_libraries(piuid_armv7_probe PRIVATE piuid_warnings)
  endif()
else()
  foreach(test piuid_uid_test piuid_cli_test)
    gtest_discover_tests(${test} DISCOVERY_TIMEOUT 60)
  endforeach()

  # The fixture table's reader, held to the table's rules.
  add_test(NAME piuid.fixture_table_rules
    COMMAND ${CMAKE_COMMAND} -DFIXTURE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/fixture_table_rules
            -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/fixture_table_rules.cmake)
endif()

# A sanitized library would need sanitized consumers.
if(NOT PIUID_SANITIZE)
  # What gets installed must be usable by C and C++ programs.
  add_test(NAME piuid.installed_library_consumers
    COMMAND ${CMAKE_COMMAND}
            -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/consumers
            -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/consumers
            -DC_COMPILER=${CMAKE_C_COMPILER}
            -DTOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
            -DWITH_CPUINFO=$<$<NOT:$<BOOL:${CMAKE_CROSSCOMPILING}>>:$<TARGET_FILE:with_cpuinfo>>
            -DFIXTURE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures
            -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/install_consumers.cmake)
  set_tests_properties(piuid.installed_library_consumers PROPERTIES
    SKIP_REGULAR_EXPRESSION "SKIPPED: mount namespace refused")
endif()

# The changelog gives the version and the date; README.md and docs/ must not
# drift from them, and the man pages made from their templates must carry
# them.
add_test(NAME piuid.version_agrees
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} "-DDATE=${PIUID_DATE}"
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${PROJECT_BINARY_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/check_version.cmake)

find_program(MANDOC mandoc)
add_test_needing(piuid.man_page_lint TOOLS mandoc
  COMMAND ${MANDOC} -T lint -W warning
          ${PROJECT_BINARY_DIR}/man/piuid.1 ${PROJECT_BINARY_DIR}/man/getRasPiUid.3)

if(NOT CMAKE_CROSSCOMPILING AND NOT PIUID_SANITIZE)
  find_program(VALGRIND valgrind)
  set(memcheck -DWITH_CPUINFO=$<TARGET_FILE:with_cpuinfo>
               -DFIXTURE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures -DVALGRIND=${VALGRIND}
               -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/memcheck.cmake)
  add_test_needing(piuid.memcheck TOOLS valgrind
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:piuid_tool> ${memcheck})
  # A run under valgrind for each row of the table: a second each, and more
  # on a busy machine.
  set_tests_properties(piuid.memcheck PROPERTIES TIMEOUT 240)

  # memcheck itself must catch a descriptor the tool leaks: a copy of the
  # tool that leaks one has to fail it, on that account.
  add_executable(piuid_leaky_tool ${PROJECT_SOURCE_DIR}/src/main.cpp support/leak_descriptor.c)
  target_link_libraries(piuid_leaky_tool PRIVATE piuid)
  add_test_needing(piuid.memcheck_catches_a_leak TOOLS valgrind
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:piuid_leaky_tool> ${memcheck})
  # CMake wraps the message where the fixture's path is long.
  set_tests_properties(piuid.memcheck_catches_a_leak PROPERTIES
    PASS_REGULAR_EXPRESSION "memcheck[ \n]+found[ \n]+a[ \n]+fault.*Open file descriptor [0-9]+: /dev/null")
endif()

# The documented shell and C examples run the tool on the build machine.
if(NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(scripts)
endif()
