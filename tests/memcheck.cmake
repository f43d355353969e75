# Runs BINARY under valgrind's memcheck on its three ways out: a UID, no
# Serial line, and a /proc/cpuinfo that cannot be opened. Each run must show
# no memory error, no leak, and no file descriptor left open by the tool:
# every descriptor still open at exit besides the standard ones must be one
# it inherited.
#
# Expects BINARY, WITH_CPUINFO, FIXTURE_DIR and VALGRIND.
set(cases
  "cpuinfo/pi4b-arm64-1.txt\;0"
  "cpuinfo/pi3-arm64-nopatch-1.txt\;255"
  "--unopenable\;255")
foreach(case IN LISTS cases)
  list(GET case 0 fixture)
  list(GET case 1 expected_status)
  if(NOT fixture STREQUAL "--unopenable")
    set(fixture ${FIXTURE_DIR}/${fixture})
  endif()
  execute_process(
    COMMAND ${WITH_CPUINFO} ${fixture} ${VALGRIND} --tool=memcheck --leak-check=full --show-leak-kinds=all
            --errors-for-leak-kinds=all --track-fds=yes --error-exitcode=99 ${BINARY}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
  if(status EQUAL 77)
    message("${report}")
    return()
  endif()
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${fixture}: status ${status}, expected ${expected_status}\n${report}")
  endif()
  string(REGEX MATCHALL "Open file descriptor [0-9]+" open_fds "${report}")
  string(REGEX MATCHALL "<inherited from parent>" inherited_fds "${report}")
  list(LENGTH open_fds open_count)
  list(LENGTH inherited_fds inherited_count)
  if(NOT report MATCHES "ERROR SUMMARY: 0 errors" OR NOT report MATCHES "in use at exit: 0 bytes"
     OR NOT report MATCHES "FILE DESCRIPTORS: [0-9]+ open \\(3 std\\) at exit"
     OR NOT open_count EQUAL inherited_count)
    message(FATAL_ERROR "${fixture}: memcheck found a fault\n${report}")
  endif()
endforeach()
