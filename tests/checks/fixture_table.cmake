# The fixture table, tests/fixtures/cases.tsv, for CMake: for the scripts run
# with cmake -P, and for the configure step that compiles the rows into the
# test programs, through the table's one reader, tests/fixtures/lookup.
# Expects FIXTURE_DIR.

# fixture_lookup(VAR ARG...): what lookup prints for ARGs, without the last
# line feed; a table it refuses stops CMake with lookup's reason.
function(fixture_lookup var)
  execute_process(COMMAND ${FIXTURE_DIR}/lookup ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tests/fixtures/lookup ${ARGN} failed (${status}): ${err}")
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# fixture_rows(VAR): every row as "FILE|DEVICE_TREE|UID", DEVICE_TREE being
# - where there is none and UID - where neither gives a usable serial.
function(fixture_rows var)
  fixture_lookup(rows rows)
  # What a row proves is prose, which a list could split.
  string(REGEX REPLACE "([^\t\n]*\t[^\t\n]*\t[^\t\n]*)\t[^\n]*" "\\1" rows "${rows}")
  string(REPLACE "\t" "|" rows "${rows}")
  string(REPLACE "\n" ";" rows "${rows}")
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

# fixture_source(FILE): C++ for the test programs, written to FILE where that
# changes it: lookupRows, every row's four fields as lookup lists them (- for
# no device tree or no UID), and lookupBoard and lookupBoardUid, as
# fixture_board gives them. Its includer defines the struct LookupRow.
function(fixture_source file)
  fixture_lookup(rows rows)
  fixture_board(board uid)
  foreach(text rows board uid)
    string(REPLACE "\\" "\\\\" ${text} "${${text}}")
    string(REPLACE "\"" "\\\"" ${text} "${${text}}")
  endforeach()
  string(REPLACE "\t" "\", \"" rows "${rows}")
  string(REGEX REPLACE "([^\n]*)\n" "\t{\"\\1\"},\n" rows "${rows}\n")
  file(WRITE ${file}.new
    "// What tests/fixtures/lookup gave when CMake configured this build.\n"
    "constexpr LookupRow lookupRows[] = {\n${rows}};\n"
    "constexpr const char *lookupBoard = \"${board}\";\n"
    "constexpr const char *lookupBoardUid = \"${uid}\";\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
