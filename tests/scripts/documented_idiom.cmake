# Takes the shell idiom that captures the UID from README.md and from the
# EXAMPLES of the man page, checks that both show the same text, and runs it
# under each shell in SHELLS, plain and under set -eu, with the tool as
# piuid: it must give the UID when there is one and stop on every failure.
# So must the hand-in of the UID to a container in docs/containers.md, with
# a stand-in docker, which must also refuse the UID whose serial part is
# zero.
#
# Expects MAN_PAGE, TOOL, WITH_CPUINFO,
# FIXTURE_DIR, SHELLS and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)

doc_block(README.md capture-idiom readme_idiom)

man_literal_block(${MAN_PAGE} ".\\\" tests/scripts checks this block" man_idiom)

if(NOT readme_idiom STREQUAL man_idiom)
  message(FATAL_ERROR "README.md shows\n${readme_idiom}\nthe man page shows\n${man_idiom}")
endif()

doc_block(docs/containers.md hand-in hand_in)

put_stand_ins_on_path(${SCRATCH}/bin)
skip_without_namespaces()
# A piuid whose standard output is a full disk: status 255, nothing written.
write_stand_in(${SCRATCH}/full/piuid "${TOOL}" " >/dev/full")
# A docker that prints what it was asked to run.
file(WRITE ${SCRATCH}/bin/docker "#!/bin/sh\necho \"docker $*\"\n")
file(CHMOD ${SCRATCH}/bin/docker PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# fixture | where piuid writes | the UID the idiom must give, and the one the
# hand-in must give docker, or - where each must stop
set(cases
  "${board_fixture}\;pipe\;${board_uid}\;${board_uid}"
  "cpuinfo/pi3-arm64-nopatch-1.txt\;pipe\;-\;-"
  "--unopenable\;pipe\;-\;-"
  "${board_fixture}\;/dev/full\;-\;-"
  "serial-all-zeros.txt\;pipe\;B43E1E0F9E0B00000000\;-")
foreach(shell IN LISTS SHELLS)
  foreach(options "" "set -eu")
    foreach(block idiom hand-in)
      # "started" shows that the shell ran; the idiom's last line, what it
      # left in uid.
      if(block STREQUAL "idiom")
        set(script "${options}\necho started\n${readme_idiom}printf 'uid=%s\\n' \"$uid\"\n")
        set(column 2)
        set(given "uid=")
        set(after "")
      else()
        set(script "${options}\necho started\n${hand_in}")
        set(column 3)
        set(given "docker run -e BOARD_UID=")
        set(after " myimage")
      endif()
      foreach(case IN LISTS cases)
        list(GET case 0 fixture)
        list(GET case 1 output)
        list(GET case ${column} expected_uid)
        if(NOT fixture STREQUAL "--unopenable")
          set(fixture ${FIXTURE_DIR}/${fixture})
        endif()
        set(path $ENV{PATH})
        if(output STREQUAL "/dev/full")
          set(path ${SCRATCH}/full:${path})
        endif()
        execute_process(COMMAND with_cpuinfo ${fixture} env PATH=${path} ${shell} -c "${script}"
          RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(STRIP "${shell} ${options}" run)
        string(APPEND run ", the ${block}, ${fixture}, piuid writing to ${output}: status ${status}")
        if(NOT out MATCHES "^started\n")
          message(FATAL_ERROR "${run}, the ${block} never ran\n${out}${err}")
        elseif(expected_uid STREQUAL "-")
          if(status EQUAL 0 OR out MATCHES "\n${given}")
            message(FATAL_ERROR "${run}, but the ${block} went on instead of stopping\n${out}${err}")
          endif()
        elseif(NOT status EQUAL 0 OR NOT out MATCHES "\n${given}${expected_uid}${after}\n$")
          message(FATAL_ERROR "${run}, expected the UID ${expected_uid}\n${out}${err}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
list(JOIN SHELLS ", " shells)
message("README.md and the man page show the same idiom, and it holds under ${shells}, "
  "as does the hand-in to a container of docs/containers.md")
