# Holds the fixture table's one reader, tests/fixtures/lookup, to the rules in
# the table's head, and fixture_table.cmake, through which CMake asks it, to
# lookup. On the table itself lookup must find each row it lists by its file
# and device tree, no row of a file the table lacks, and name the board whose
# UID fixture_board gives; on tables that break a rule it must refuse, saying
# why. fixture_source must write each row's fields as C++ texts, whatever
# they hold.
#
# Expects FIXTURE_DIR and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/fixture_table.cmake)

# ask(DIR ARG...): runs lookup on the table in DIR with ARGs; sets
# lookup_status, lookup_out and lookup_err.
macro(ask dir)
  execute_process(COMMAND ${dir}/lookup ${ARGN}
    RESULT_VARIABLE lookup_status OUTPUT_VARIABLE lookup_out ERROR_VARIABLE lookup_err)
endmacro()

# same_rows(VAR): fixture_rows' rows of the table in FIXTURE_DIR, in VAR,
# where they are as many as the lines lookup lists. Lines are counted as
# text: what a row proves may hold ";" or "[", which a CMake list would split
# or join.
function(same_rows var)
  ask(${FIXTURE_DIR} rows)
  if(NOT lookup_status EQUAL 0)
    message(FATAL_ERROR "lookup refuses the table in ${FIXTURE_DIR}:\n${lookup_err}")
  endif()
  string(REGEX REPLACE "[^\n]" "" line_feeds "${lookup_out}")
  string(LENGTH "${line_feeds}" listed_count)
  fixture_rows(rows)
  list(LENGTH rows count)
  if(NOT count EQUAL listed_count)
    message(FATAL_ERROR "fixture_rows gives ${count} rows of the table in ${FIXTURE_DIR} where lookup "
      "lists ${listed_count}:\n${rows}")
  endif()
  set(${var} "${rows}" PARENT_SCOPE)
endfunction()

# The table itself.
same_rows(rows)
list(LENGTH rows count)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 3)
    message(FATAL_ERROR "fixture_rows gives \"${row}\", not FILE|DEVICE_TREE|UID")
  endif()
  list(GET fields 0 fixture)
  list(GET fields 1 device_tree)
  list(GET fields 2 uid)
  ask(${FIXTURE_DIR} uid ${fixture} ${device_tree})
  if(NOT lookup_out STREQUAL "${uid}\n")
    message(FATAL_ERROR "${fixture} and ${device_tree}: the row's UID is ${uid}, but "
      "lookup finds ${lookup_out}${lookup_err}")
  endif()
endforeach()
ask(${FIXTURE_DIR} uid no-such-file.txt -)
if(lookup_status EQUAL 0)
  message(FATAL_ERROR "lookup finds a row of a file the table lacks: ${lookup_out}")
endif()
ask(${FIXTURE_DIR} board)
fixture_board(board board_uid)
fixture_uid(${board} - uid)
if(NOT lookup_out STREQUAL "${board}\n" OR NOT board_uid STREQUAL uid)
  message(FATAL_ERROR "lookup names the board ${lookup_out}, fixture_board ${board} "
    "with the UID ${board_uid}, where its row without a device tree has ${uid}")
endif()

# Tables made from it by a change each, in a folder of their own beside links
# to the fixtures and to lookup: a line added, or the board line given in its
# place. lookup must refuse the table ("refuse", asked for its rows) with the
# reason given, or name the file given as the board and find the UID given
# for it, as fixture_board must.
file(READ ${FIXTURE_DIR}/cases.tsv table)
file(GLOB entries RELATIVE ${FIXTURE_DIR} ${FIXTURE_DIR}/*)
list(REMOVE_ITEM entries cases.tsv)
set(fixture_dir ${FIXTURE_DIR})
# changed_table(NAME HOW LINE): a folder named after NAME, set in dir, whose
# table is the fixture table with LINE added (HOW add) or in place of the
# board line (HOW board).
function(changed_table name how line)
  string(REPLACE " " "-" folder "${SCRATCH}/${name}")
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(entry IN LISTS entries)
    file(CREATE_LINK ${fixture_dir}/${entry} ${folder}/${entry} SYMBOLIC)
  endforeach()
  if(how STREQUAL "add")
    set(changed "${table}${line}\n")
  else()
    string(REGEX REPLACE "\n# board: [^\n]*" "\n${line}" changed "${table}")
  endif()
  file(WRITE ${folder}/cases.tsv "${changed}")
  set(dir ${folder} PARENT_SCOPE)
endfunction()
set(changes
  "a second row of a pair|add|${board}\t-\t${board_uid}\tagain|refuse|a second row of"
  "a row of three fields|add|empty.txt\tdevicetree/pi3b\t-|refuse|not FILE, DEVICE TREE"
  "a row with an empty field|add|empty.txt\tdevicetree/pi3b\t-\t|refuse|not FILE, DEVICE TREE"
  "a UID in lower case|add|hex-prefix.txt\tdevicetree/pi3b\tb43e1e0f9e0ba1b2c3d4\tx|refuse|is no UID text"
  "a row of a missing file|add|missing.txt\t-\t-\tx|refuse|no fixture missing.txt"
  "a row of a missing device tree|add|empty.txt\tdevicetree/missing\t-\tx|refuse|no device tree devicetree/missing"
  "a second board line|add|# board: empty.txt|refuse|not one line"
  "no board line|board|# named: ${board}|refuse|not one line"
  "a board without a row|board|# board: missing.txt|refuse|no row of the board missing.txt"
  "a board whose first row has a device tree|board|# board: serial-colon-at-end-of-file.txt|serial-colon-at-end-of-file.txt|-")
foreach(change IN LISTS changes)
  string(REPLACE "|" ";" change "${change}")
  list(GET change 0 name)
  list(GET change 1 how)
  list(GET change 2 line)
  list(GET change 3 expected)
  # The reason for refusing it, or the UID of the board.
  list(GET change 4 said)
  changed_table("${name}" ${how} "${line}")
  if(expected STREQUAL "refuse")
    ask(${dir} rows)
    if(lookup_status EQUAL 0)
      message(FATAL_ERROR "${name}: lookup takes the table")
    endif()
    string(FIND "${lookup_err}" "${said}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: expected lookup to say \"${said}\":\n${lookup_err}")
    endif()
  else()
    ask(${dir} board)
    set(named "${lookup_out}")
    ask(${dir} uid ${expected} -)
    set(FIXTURE_DIR ${dir})
    fixture_board(changed_board changed_uid)
    set(FIXTURE_DIR ${fixture_dir})
    if(NOT named STREQUAL "${expected}\n" OR NOT lookup_out STREQUAL "${said}\n"
       OR NOT changed_board STREQUAL expected OR NOT changed_uid STREQUAL said)
      message(FATAL_ERROR "${name}: lookup names the board ${named}and finds ${lookup_out}"
        "fixture_board gives ${changed_board} with ${changed_uid}; expected ${expected} "
        "with ${said}")
    endif()
  endif()
endforeach()

# A row whose proof holds what C++ and CMake lists read as their own: its
# fields in fixture_source's output, as C++ texts, and the rows, itself too,
# as many in fixture_rows as lookup lists.
set(proof "a \"quoted\" back\\slash; [a bracket")
changed_table("a proof of quotes and separators" add "empty.txt\tdevicetree/pi3b\t-\t${proof}")
set(FIXTURE_DIR ${dir})
fixture_source(${dir}/rows.inc)
same_rows(changed_rows)
set(FIXTURE_DIR ${fixture_dir})
file(READ ${dir}/rows.inc source)
set(expected_row "\t{\"empty.txt\", \"devicetree/pi3b\", \"-\", \"a \\\"quoted\\\" back\\\\slash; [a bracket\"},\n};\n")
string(FIND "${source}" "${expected_row}" at)
list(LENGTH changed_rows changed_count)
math(EXPR expected_count "${count} + 1")
if(at EQUAL -1 OR NOT changed_count EQUAL expected_count)
  message(FATAL_ERROR "a row proving ${proof}: fixture_source wrote\n${source}\nwhere its last row "
    "should be\n${expected_row}fixture_rows gives ${changed_count} rows, not ${expected_count}")
endif()

message("lookup finds each of the fixture table's ${count} rows by its file and device tree, "
  "names its board, and refuses the tables that break its rules; fixture_source writes any "
  "row as C++")
