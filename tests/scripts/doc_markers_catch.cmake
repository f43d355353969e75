# The check of the documents' block markers, doc_markers.cmake, on trees of
# one document and one checker: it passes the sound tree, and fails each
# fault with its own reason.
#
# Expects SCRATCH.
cmake_minimum_required(VERSION 3.25)

set(fence "```")
set(block "${fence}sh\necho run\n${fence}\n")
set(good_document "# A document\n\n<!-- ci-block good: the checker runs it -->\n${block}")
set(good_checker "#!/bin/sh\nout=$(.ci/doc-block README.md good)\necho \"$out\"\n")

# case | document | checker (no | in either) | the reason it must fail with,
# or - to pass | the blocks named ahead of their checker, if any
set(cases
  "sound|${good_document}|${good_checker}|-"
  "a marker shown in a block|${good_document}\n${fence}`markdown\n<!-- ci-block shown -->\n${block}${fence}`\n|${good_checker}|-"
  "marker reworded|# A document\n\n<!-- ci-block good-block: the checker runs it -->\n${block}|${good_checker}|README.md has no marker of good, the block this runs"
  "marker in the old form|# A document\n\n<!-- .ci/check runs this block -->\n${block}|${good_checker}|README.md has no marker of good"
  "marker not of the form|# A document\n\n<!-- ci-block Good Block -->\n${block}|${good_checker}|README.md:3: a marker not of the form"
  "text between marker and block|# A document\n\n<!-- ci-block good -->\nRun it:\n\n${block}|${good_checker}|README.md:3: the marker of good names no block"
  "marker twice|${good_document}\n<!-- ci-block good -->\n${block}|${good_checker}|README.md:8: a second marker of good"
  "a block no checker runs|${good_document}\n<!-- ci-block spare -->\n${block}|${good_checker}|README.md:spare: a marker of a block that no checker runs"
  "checker names the id through a variable|${good_document}|#!/bin/sh\nid=good\n.ci/doc-block README.md \"$id\"\n|.ci/check:3: names a block by what this test cannot read"
  "checker names no document of the tree|${good_document}|#!/bin/sh\n.ci/doc-block NOTES.md good\n|.ci/check:2: names a block by what this test cannot read"
  "a block ahead of its checker|${good_document}\n<!-- ci-block spare -->\n${block}|${good_checker}|-|README.md spare"
  "a block ahead of a checker that has come|${good_document}|${good_checker}|README.md:good: its checker has come|README.md good"
  "a block ahead of its checker that is not there|${good_document}|${good_checker}|README.md:spare: named ahead of its checker, but no such marker|README.md spare")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 document)
  list(GET fields 2 checker)
  list(GET fields 3 expected)
  set(ahead "")
  list(LENGTH fields count)
  if(count GREATER 4)
    list(GET fields 4 ahead)
  endif()
  string(MAKE_C_IDENTIFIER "${name}" dir)
  set(tree ${SCRATCH}/${dir})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/README.md "${document}")
  file(WRITE ${tree}/.ci/check "${checker}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DAHEAD_OF_CHECKER=${ahead}"
    -P ${CMAKE_CURRENT_LIST_DIR}/doc_markers.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps the message of a failure: undo it before matching.
  string(REGEX REPLACE "\n +" " " err "${err}")
  if(expected STREQUAL "-")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: failed, where it must pass\n${out}${err}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "${name}: passed, where it must fail with \"${expected}\"\n${out}${err}")
  else()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: failed without \"${expected}\"\n${err}")
    endif()
  endif()
endforeach()
message("doc_markers.cmake passes a sound tree and fails each fault with its reason")
