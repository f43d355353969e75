# The fixture table, tests/fixtures/cases.tsv, for scripts run with cmake -P,
# through the table's reader for scripts, tests/fixtures/lookup: one reading
# of the table's rules for the shell and for CMake.
# Expects FIXTURE_DIR.

# fixture_lookup(VAR ARG...): the lines lookup prints for ARGs, as a list; a
# table it refuses stops the script with lookup's reason.
function(fixture_lookup var)
  execute_process(COMMAND ${FIXTURE_DIR}/lookup ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tests/fixtures/lookup ${ARGN} failed (${status}): ${err}")
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE "\n" ";" out "${out}")
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# fixture_rows(VAR): every row as "FILE|DEVICE_TREE|UID", DEVICE_TREE being
# - where there is none and UID - where neither gives a usable serial.
function(fixture_rows var)
  fixture_lookup(lines rows)
  string(REPLACE "\t" "|" rows "${lines}")
  set(${var} "${rows}" PARENT_SCOPE)
endfunction()

# fixture_uid(FIXTURE DEVICE_TREE VAR): the UID text of the row of FIXTURE
# and DEVICE_TREE (- for none), or - where the tool fails.
function(fixture_uid fixture device_tree var)
  fixture_lookup(uid uid ${fixture} ${device_tree})
  set(${var} ${uid} PARENT_SCOPE)
endfunction()

# fixture_board(FILE_VAR UID_VAR): the board that the table's one line
# "# board: FILE" names, and the UID text of FILE's row without a device tree.
function(fixture_board file_var uid_var)
  fixture_lookup(board board)
  fixture_uid(${board} - uid)
  set(${file_var} ${board} PARENT_SCOPE)
  set(${uid_var} ${uid} PARENT_SCOPE)
endfunction()
