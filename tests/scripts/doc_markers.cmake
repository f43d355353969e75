# Holds the documents' block markers and the checkers that run those blocks
# to each other, so that a reworded or misplaced marker fails here, in the
# dev build, rather than in a CI step that needs root:
# - a marker is a line "<!-- ci-block ID -->" or "<!-- ci-block ID: words -->"
#   outside any block, right above the opening fence of its block, ID
#   lower-case letters, digits and dashes, once in its document;
# - a checker (a file of .ci/ or a cmake script of tests/) names a block by
#   a literal document and ID: ".ci/doc-block FILE ID" or
#   "doc_block(FILE ID VAR)", FILE a document's path in the tree;
# - every block a checker names has its marker, and every marker names a
#   block that a checker runs.
# It prints every marker with the checkers that run its block.
#
# Expects SOURCE_DIR, the tree to check; AHEAD_OF_CHECKER is optional.
cmake_minimum_required(VERSION 3.25)

# Blocks that the documents show ahead of their checker, "FILE ID" each:
# none stays here once its checker has come. A test of this check sets its
# own.
if(NOT DEFINED AHEAD_OF_CHECKER)
  set(AHEAD_OF_CHECKER "")
endif()
set(ahead_of_checker ${AHEAD_OF_CHECKER})

# The lines of file in out_var, as a list whose ";" stand for semicolons.
function(read_lines file out_var)
  file(READ ${file} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB documents RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.md ${SOURCE_DIR}/docs/*.md)
set(markers "")
foreach(document IN LISTS documents)
  read_lines(${SOURCE_DIR}/${document} lines)
  list(LENGTH lines count)
  set(number 0)
  # The length of the fence of the block the line is in, 0 outside any: a
  # marker shown in a block is text, not a marker.
  set(fence 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(fence EQUAL 0 AND line MATCHES "^(```+)")
      string(LENGTH "${CMAKE_MATCH_1}" fence)
      continue()
    elseif(fence GREATER 0)
      if(line MATCHES "^(```+)[ \t]*$")
        string(LENGTH "${CMAKE_MATCH_1}" length)
        if(length GREATER_EQUAL fence)
          set(fence 0)
        endif()
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^<!-- *ci-block")
      continue()
    endif()
    if(NOT line MATCHES "^<!-- ci-block ([a-z0-9-]+)(: .*)? -->$")
      list(APPEND faults "${document}:${number}: a marker not of the form \"<!-- ci-block ID: words -->\": ${line}")
      continue()
    endif()
    set(id ${CMAKE_MATCH_1})
    if(" ${markers} " MATCHES " ${document}:${id} ")
      list(APPEND faults "${document}:${number}: a second marker of ${id}")
    endif()
    list(APPEND markers "${document}:${id}")
    set(next "")
    if(number LESS count)
      list(GET lines ${number} next)
    endif()
    if(NOT next MATCHES "^```")
      list(APPEND faults "${document}:${number}: the marker of ${id} names no block: the next line is no opening fence")
    endif()
  endforeach()
endforeach()

# The extractor, its own test, the helper that calls it, and this test name
# no document's block.
file(GLOB checkers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/.ci/* ${SOURCE_DIR}/tests/*/*.cmake)
list(REMOVE_ITEM checkers .ci/doc-block tests/scripts/doc_block.cmake
  tests/scripts/documented.cmake tests/scripts/doc_markers.cmake
  tests/scripts/doc_markers_catch.cmake)
set(requests "")
foreach(checker IN LISTS checkers)
  read_lines(${SOURCE_DIR}/${checker} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#" OR NOT line MATCHES "\\.ci/doc-block|doc_block\\(")
      continue()
    endif()
    string(REGEX MATCHALL "(\\.ci/doc-block +|doc_block\\()[^ )]*( +[^ )]*)?" calls "${line}")
    foreach(call IN LISTS calls)
      set(document "")
      if(call MATCHES "^(\\.ci/doc-block +|doc_block\\()([^ ]+) +([a-z0-9-]+)$")
        set(document ${CMAKE_MATCH_2})
        set(id ${CMAKE_MATCH_3})
      endif()
      if(NOT document IN_LIST documents)
        list(APPEND faults "${checker}:${number}: names a block by what this test cannot read (a document of the tree and an id, both written out): ${line}")
        continue()
      endif()
      list(APPEND requests "${document}:${id}")
      list(APPEND "checkers_of_${document}:${id}" ${checker})
      if(NOT "${document}:${id}" IN_LIST markers)
        list(APPEND faults "${checker}:${number}: ${document} has no marker of ${id}, the block this runs")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(ahead IN LISTS ahead_of_checker)
  string(REPLACE " " ":" marker "${ahead}")
  if(NOT marker IN_LIST markers)
    list(APPEND faults "${marker}: named ahead of its checker, but no such marker")
  elseif(marker IN_LIST requests)
    list(APPEND faults "${marker}: its checker has come, so it is ahead of none")
  endif()
endforeach()
foreach(marker IN LISTS markers)
  string(REPLACE ":" " " ahead "${marker}")
  if(marker IN_LIST requests)
    set(by ${checkers_of_${marker}})
    list(REMOVE_DUPLICATES by)
    list(JOIN by ", " by)
    message("${marker} run by ${by}")
  elseif(ahead IN_LIST ahead_of_checker)
    message("${marker} run by no checker yet")
  else()
    list(APPEND faults "${marker}: a marker of a block that no checker runs")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" faults)
  string(REPLACE "<semicolon>" ";" faults "${faults}")
  message(FATAL_ERROR "The documents' block markers and their checkers disagree:\n${faults}")
endif()
message("the markers and their checkers agree")
