# Builds the example of getRasPiUid(3) against the library and runs it with
# fixtures as /proc/cpuinfo: it must print the UID, or the message the page
# gives for the failure, and exit as the page says. docs/library.md must
# show the same example, which .ci/apt-session builds with the package.
#
# Expects MAN_PAGE, C_COMPILER, INCLUDE_DIR, LIBRARY, TOOL, WITH_CPUINFO,
# FIXTURE_DIR and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)

man_literal_block(${MAN_PAGE} ".\\\" tests/scripts builds and runs this example" example)
doc_block(docs/library.md c-example docs_example)
if(NOT docs_example STREQUAL example)
  message(FATAL_ERROR "docs/library.md shows\n${docs_example}\nthe man page shows\n${example}")
endif()
file(WRITE ${SCRATCH}/example.c "${example}")
execute_process(
  COMMAND ${C_COMPILER} -std=c99 -Wall -Wextra -Werror -I${INCLUDE_DIR} ${SCRATCH}/example.c
          ${LIBRARY} -o ${SCRATCH}/example
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example of ${MAN_PAGE} does not build:\n${example}\n${out}${err}")
endif()

put_stand_ins_on_path(${SCRATCH}/bin)
skip_without_namespaces()
write_stand_in(${SCRATCH}/bin/example "${SCRATCH}/example" "")

# fixture | status | standard output
set(cases
  "${board_fixture}\;0\;${board_uid}\n"
  "cpuinfo/pi3-arm64-nopatch-1.txt\;255\;* NO SERIAL NUMBER IN /proc/cpuinfo!\n"
  "--unopenable\;255\;* FAILED TO OPEN /proc/cpuinfo!\n")
foreach(case IN LISTS cases)
  list(GET case 0 fixture)
  list(GET case 1 expected_status)
  list(GET case 2 expected_out)
  if(NOT fixture STREQUAL "--unopenable")
    set(fixture ${FIXTURE_DIR}/${fixture})
  endif()
  execute_process(COMMAND with_cpuinfo ${fixture} example
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status OR NOT out STREQUAL expected_out)
    message(FATAL_ERROR "${fixture}: status ${status}, output '${out}', expected ${expected_status} and '${expected_out}'\n${err}")
  endif()
endforeach()
message("the example of getRasPiUid(3) builds and does what the page says")
