# Holds the readers of the fixture table to the rules in its head: the
# scripts' tests/fixtures/lookup, which fixture_table.cmake calls for CMake,
# and the test programs' fixture_cases.cpp, asked through READER, a program
# with lookup's interface. On the table itself both must list the same rows,
# find each row by its file and device tree, and name the same board; on
# tables that break a rule both must refuse.
#
# Expects FIXTURE_DIR, READER and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/fixture_table.cmake)

# first_difference(A B A_VAR B_VAR): the first line in which the texts A and
# B differ, each as it stands in its text ("(none)" past its end).
function(first_difference a b a_var b_var)
  string(REPLACE "\n" ";" a "${a}")
  string(REPLACE "\n" ";" b "${b}")
  list(LENGTH a a_count)
  list(LENGTH b b_count)
  foreach(text a b)
    set(${text}_line "(none)")
  endforeach()
  set(i 0)
  while(i LESS a_count OR i LESS b_count)
    foreach(text a b)
      if(i LESS ${text}_count)
        list(GET ${text} ${i} ${text}_line)
      else()
        set(${text}_line "(none)")
      endif()
    endforeach()
    if(NOT a_line STREQUAL b_line)
      break()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  set(${a_var} "${a_line}" PARENT_SCOPE)
  set(${b_var} "${b_line}" PARENT_SCOPE)
endfunction()

# ask(DIR ARG...): runs both readers on the table in DIR with ARGs; sets
# lookup_status, lookup_out, reader_status and reader_out, and fails where
# one answers and the other does not, or their answers differ.
macro(ask dir)
  execute_process(COMMAND ${dir}/lookup ${ARGN}
    RESULT_VARIABLE lookup_status OUTPUT_VARIABLE lookup_out ERROR_VARIABLE lookup_err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PIUID_FIXTURE_DIR=${dir} ${READER} ${ARGN}
    RESULT_VARIABLE reader_status OUTPUT_VARIABLE reader_out ERROR_VARIABLE reader_err)
  set(lookup_answers NO)
  set(reader_answers NO)
  if(lookup_status EQUAL 0)
    set(lookup_answers YES)
  endif()
  if(reader_status EQUAL 0)
    set(reader_answers YES)
  endif()
  if(NOT lookup_answers STREQUAL reader_answers OR NOT lookup_out STREQUAL reader_out)
    first_difference("${lookup_out}" "${reader_out}" lookup_line reader_line)
    string(REPLACE ";" " " question "${ARGN}")
    message(FATAL_ERROR "the readers of ${dir}/cases.tsv disagree on '${question}':\n"
      "lookup (status ${lookup_status}): ${lookup_line}\n${lookup_err}"
      "fixture_cases.cpp (status ${reader_status}): ${reader_line}\n${reader_err}")
  endif()
endmacro()

# The table itself.
ask(${FIXTURE_DIR} rows)
if(NOT lookup_status EQUAL 0)
  message(FATAL_ERROR "both readers refuse the table:\n${lookup_err}${reader_err}")
endif()
string(REGEX REPLACE "\n$" "" rows "${lookup_out}")
string(REPLACE "\n" ";" rows "${rows}")
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" row "${row}")
  list(GET row 0 fixture)
  list(GET row 1 device_tree)
  list(GET row 2 uid)
  # READER's rows above are each found by its file and device tree already.
  execute_process(COMMAND ${FIXTURE_DIR}/lookup uid ${fixture} ${device_tree}
    RESULT_VARIABLE lookup_status OUTPUT_VARIABLE lookup_out ERROR_VARIABLE lookup_err)
  if(NOT lookup_out STREQUAL "${uid}\n")
    message(FATAL_ERROR "${fixture} and ${device_tree}: the row's UID is ${uid}, but "
      "lookup finds ${lookup_out}${lookup_err}")
  endif()
endforeach()
# A file whose first row has a device tree, named with - for none.
ask(${FIXTURE_DIR} uid serial-colon-at-end-of-file.txt -)
fixture_rows(cmake_rows)
string(REPLACE "\t" "|" listed "${rows}")
if(NOT cmake_rows STREQUAL listed)
  message(FATAL_ERROR "fixture_rows gives\n${cmake_rows}\nwhere lookup lists\n${listed}")
endif()
ask(${FIXTURE_DIR} uid no-such-file.txt -)
if(lookup_status EQUAL 0)
  message(FATAL_ERROR "both readers find a row of a file the table lacks: ${lookup_out}")
endif()
ask(${FIXTURE_DIR} board)
fixture_board(board board_uid)
fixture_uid(${board} - uid)
if(NOT lookup_out STREQUAL "${board}\n" OR NOT board_uid STREQUAL uid)
  message(FATAL_ERROR "the readers name the board ${lookup_out}, fixture_board ${board} "
    "with the UID ${board_uid}, where its row without a device tree has ${uid}")
endif()

# Tables made from it by a change each, in a folder of their own beside links
# to the fixtures and to lookup: a line added, or the board line given in its
# place. Both readers must refuse the table ("refuse", asked for its rows)
# with the reason given, or name the file given as the board and find the UID
# given for it, as fixture_board must.
file(READ ${FIXTURE_DIR}/cases.tsv table)
file(GLOB entries RELATIVE ${FIXTURE_DIR} ${FIXTURE_DIR}/*)
list(REMOVE_ITEM entries cases.tsv)
set(fixture_dir ${FIXTURE_DIR})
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
  string(REPLACE " " "-" dir "${SCRATCH}/${name}")
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(entry IN LISTS entries)
    file(CREATE_LINK ${fixture_dir}/${entry} ${dir}/${entry} SYMBOLIC)
  endforeach()
  if(how STREQUAL "add")
    set(changed "${table}${line}\n")
  else()
    string(REGEX REPLACE "\n# board: [^\n]*" "\n${line}" changed "${table}")
  endif()
  file(WRITE ${dir}/cases.tsv "${changed}")
  if(expected STREQUAL "refuse")
    ask(${dir} rows)
    if(lookup_status EQUAL 0)
      message(FATAL_ERROR "${name}: both readers take the table")
    endif()
    string(FIND "${lookup_err}" "${said}" lookup_at)
    string(FIND "${reader_err}" "${said}" reader_at)
    if(lookup_at EQUAL -1 OR reader_at EQUAL -1)
      message(FATAL_ERROR "${name}: expected both readers to say \"${said}\":\n"
        "${lookup_err}${reader_err}")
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
      message(FATAL_ERROR "${name}: the readers name the board ${named}and find ${lookup_out}"
        "fixture_board gives ${changed_board} with ${changed_uid}; expected ${expected} "
        "with ${said}")
    endif()
  endif()
endforeach()
list(LENGTH rows count)
message("both readers of the fixture table find each of its ${count} rows by its file and "
  "device tree, name the same board, and refuse the tables that break its rules")
