# The fixture table, tests/fixtures/cases.tsv, for scripts run with cmake -P.
# Expects FIXTURE_DIR.

# fixture_rows(VAR): every row as "FILE|DEVICE_TREE|UID", DEVICE_TREE being
# - where there is none and UID - where neither gives a usable serial.
function(fixture_rows var)
  file(STRINGS ${FIXTURE_DIR}/cases.tsv lines REGEX "^[^#]")
  set(rows "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^\t]+)\t([^\t]+)\t([0-9A-F]+|-)\t[^\t]+$")
      message(FATAL_ERROR "${FIXTURE_DIR}/cases.tsv: a malformed row: ${line}")
    endif()
    list(APPEND rows "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
  endforeach()
  if(NOT rows)
    message(FATAL_ERROR "${FIXTURE_DIR}/cases.tsv has no rows")
  endif()
  set(${var} "${rows}" PARENT_SCOPE)
endfunction()

# fixture_uid(FIXTURE VAR): the UID text of FIXTURE's first row.
function(fixture_uid fixture var)
  fixture_rows(rows)
  foreach(row IN LISTS rows)
    if(row MATCHES "^([^|]+)\\|[^|]+\\|(.*)$" AND CMAKE_MATCH_1 STREQUAL fixture)
      set(${var} ${CMAKE_MATCH_2} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${FIXTURE_DIR}/cases.tsv has no row for ${fixture}")
endfunction()

# fixture_board(FILE_VAR UID_VAR): the board that the table's one line
# "# board: FILE" names, and the UID text of FILE's first row.
function(fixture_board file_var uid_var)
  file(STRINGS ${FIXTURE_DIR}/cases.tsv board REGEX "^# board: ")
  if(NOT board MATCHES "^# board: ([^;]+)$")
    message(FATAL_ERROR "${FIXTURE_DIR}/cases.tsv has no one line '# board: FILE'")
  endif()
  set(${file_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  fixture_uid(${CMAKE_MATCH_1} uid)
  set(${uid_var} ${uid} PARENT_SCOPE)
endfunction()
