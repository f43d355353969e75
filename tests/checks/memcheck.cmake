# Runs BINARY under valgrind's memcheck on every row of the fixture table, with
# its device tree, and with a /proc/cpuinfo that cannot be opened beside a
# Pi's device tree. Each run must end as the table says and show no memory
# error, no leak, and no file descriptor left open by the tool. The tool
# starts with only the standard descriptors (with_cpuinfo closes the rest,
# such as the log that ctest hands every test), so any other descriptor open
# at exit is one the tool opened and never closed.
#
# Expects BINARY, WITH_CPUINFO, FIXTURE_DIR and VALGRIND.
include(${CMAKE_CURRENT_LIST_DIR}/fixture_table.cmake)

fixture_rows(rows)
list(APPEND rows "--unopenable|devicetree/pi3b|-")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 fixture)
  list(GET row 1 device_tree)
  list(GET row 2 uid)
  if(uid STREQUAL "-")
    set(expected_status 255)
  else()
    set(expected_status 0)
  endif()
  if(NOT fixture STREQUAL "--unopenable")
    set(fixture ${FIXTURE_DIR}/${fixture})
  endif()
  set(device_tree_args "")
  if(NOT device_tree STREQUAL "-")
    set(device_tree_args --device-tree ${FIXTURE_DIR}/${device_tree})
  endif()
  execute_process(
    COMMAND ${WITH_CPUINFO} --close-inherited ${device_tree_args} ${fixture}
            ${VALGRIND} --tool=memcheck --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all --track-fds=yes
            --error-exitcode=99 ${BINARY}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
  if(status EQUAL 77)
    message("${report}")
    return()
  endif()
  # 99 is valgrind's own status for what it found; from valgrind 3.24 on that
  # includes a descriptor left open.
  if(status EQUAL 99 OR NOT report MATCHES "ERROR SUMMARY: 0 errors"
     OR NOT report MATCHES "in use at exit: 0 bytes"
     OR NOT report MATCHES "FILE DESCRIPTORS: 3 open \\(3 std\\) at exit"
     OR report MATCHES "Open file descriptor")
    message(FATAL_ERROR "${fixture} ${device_tree}: memcheck found a fault\n${report}")
  endif()
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${fixture} ${device_tree}: status ${status}, expected ${expected_status}\n${report}")
  endif()
endforeach()
list(LENGTH rows runs)
message("memcheck: ${runs} runs, no error, no leak, no descriptor left open")
