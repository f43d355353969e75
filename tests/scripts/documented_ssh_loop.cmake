# Runs the ssh loop of docs/fleet.md under each shell in SHELLS, with a stand-in
# ssh whose boards are fixtures: it must list the UID of the one board that
# has one, name each other board with the reason piuid gave, and not take a
# board that cannot be reached (ssh's status 255 too) for one without a UID.
#
# Expects STAND_IN_DIR, TOOL, WITH_CPUINFO,
# FIXTURE_DIR, SHELLS and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)

doc_block(docs/fleet.md ssh-loop loop)

put_stand_ins_on_path(${SCRATCH}/bin)
skip_without_namespaces()
set(ENV{PATH} "${STAND_IN_DIR}:$ENV{PATH}")
set(ENV{PIUID_FIXTURE_DIR} ${FIXTURE_DIR})

# board | the piuid message on its line of standard error, or - when none
set(failing_boards
  "pi3-arm64-nopatch-1\;NO SERIAL NUMBER IN /proc/cpuinfo!"
  "unopenable\;FAILED TO OPEN /proc/cpuinfo!"
  "unreachable\;-")
get_filename_component(board ${board_fixture} NAME_WE)
set(boards "${board}\n")
foreach(board IN LISTS failing_boards)
  list(GET board 0 name)
  string(APPEND boards "${name}\n")
endforeach()

foreach(shell IN LISTS SHELLS)
  set(run ${SCRATCH}/run)
  file(REMOVE_RECURSE ${run})
  file(MAKE_DIRECTORY ${run})
  file(WRITE ${run}/boards.txt "${boards}")
  execute_process(COMMAND ${shell} -c "${loop}" WORKING_DIRECTORY ${run}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${run}/uids.txt uids)
  if(NOT status EQUAL 0 OR NOT uids STREQUAL "${board} ${board_uid}\n")
    message(FATAL_ERROR "${shell}: status ${status}, uids.txt:\n${uids}standard error:\n${err}")
  endif()

  foreach(board IN LISTS failing_boards)
    list(GET board 0 name)
    list(GET board 1 reason)
    # The lines that start with the board's name, counted in the text: as a
    # CMake list, a line holding ";" would count twice, and one holding "["
    # would swallow the lines after it.
    string(REPLACE "\n${name}: " "" others "\n${err}")
    string(LENGTH "\n${err}" err_length)
    string(LENGTH "${others}" others_length)
    string(LENGTH "\n${name}: " start_length)
    math(EXPR count "(${err_length} - ${others_length}) / ${start_length}")
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${shell}: ${name} is not named once on standard error:\n${err}")
    endif()
    string(REGEX MATCH "\n${name}: ([^\n]*)" named "\n${err}")
    set(said "${CMAKE_MATCH_1}")
    if(reason STREQUAL "-")
      set(unreachable_said "${said}")
    else()
      string(FIND "${said}" "${reason}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${shell}: ${name} without \"${reason}\":\n${err}")
      endif()
      string(SUBSTRING "${said}" 0 ${at} without_uid_said)
    endif()
  endforeach()
  # What the loop says of a board without a UID, up to piuid's reason, must
  # not be what it says of a board it could not reach.
  set(at -1)
  if(NOT without_uid_said STREQUAL "")
    string(FIND "${unreachable_said}" "${without_uid_said}" at)
  endif()
  if(at EQUAL 0 OR unreachable_said MATCHES "/proc/cpuinfo")
    message(FATAL_ERROR "${shell}: an unreachable board reads like one without a UID:\n${err}")
  endif()
endforeach()
list(JOIN SHELLS ", " shells)
message("the ssh loop of docs/fleet.md tells the boards apart under ${shells}")
