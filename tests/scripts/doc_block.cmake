# The one extractor of the documents' fenced blocks, .ci/doc-block, which the
# scripts in .ci/ and, through doc_block, these tests use: a block comes
# out byte for byte, backticks and lines that start with them included, and
# a marker without a block right after it, or a block never closed, is an
# error.
#
# Expects FIXTURE_DIR and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)

set(fence "```")
# A shell block with command substitution in backticks, a line that starts
# with backticks, and a fence with a word after it, which closes nothing.
set(shell_block "echo \"built `date`\"\n``echo`` is not a fence\n${fence}sh\n\tindented\n\n")
# A block of Markdown that shows a block: its fence is longer than the fence
# inside it.
set(markdown_block "${fence}sh\npiuid\n${fence}\n")
file(MAKE_DIRECTORY ${SCRATCH})
set(document ${SCRATCH}/document.md)
file(WRITE ${document} "# A document\n\n<!-- ci-block shell: the shell block -->\n"
  "${fence}sh\n${shell_block}${fence}\n\n<!-- ci-block markdown -->\n"
  "${fence}`markdown\n${markdown_block}${fence}`\n\n"
  "<!-- ci-block text-first: a block after a line of text -->\nSome text first.\n\n"
  "${fence}sh\necho\n${fence}\n\n<!-- ci-block never-closed -->\n${fence}\nno end\n")

# id | the block that must come out of it, or - where there must be none
set(cases
  "shell|${shell_block}"
  "markdown|${markdown_block}"
  "text-first|-"
  "never-closed|-"
  "not-in-it|-"
  "shel|-")
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} marker)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 expected)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../.ci/doc-block ${document} "${marker}"
    RESULT_VARIABLE status OUTPUT_VARIABLE block ERROR_VARIABLE err)
  if(expected STREQUAL "-")
    if(status EQUAL 0 OR NOT err MATCHES "no fenced block right after the marker of \"${marker}\"")
      message(FATAL_ERROR "${marker}: status ${status}, expected a failure\n${block}${err}")
    endif()
  elseif(NOT status EQUAL 0 OR NOT block STREQUAL expected)
    message(FATAL_ERROR "${marker}: status ${status}, expected\n[${expected}]\ngot\n[${block}]${err}")
  else()
    doc_block(${document} "${marker}" through_cmake)
    if(NOT through_cmake STREQUAL expected)
      message(FATAL_ERROR "${marker}: doc_block gives\n[${through_cmake}]")
    endif()
  endif()
endforeach()
message(".ci/doc-block cuts out blocks with backticks in them, for the shell and CMake alike")
