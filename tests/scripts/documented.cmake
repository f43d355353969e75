# Helpers of the tests that run what the documents and the man pages show.

include(${CMAKE_CURRENT_LIST_DIR}/../checks/fixture_table.cmake)
# The board that every documented example is shown on.
fixture_board(board_fixture board_uid)

# Sets out_var to the text of file from marker on.
function(text_from_marker file marker out_var)
  file(READ ${file} text)
  string(FIND "${text}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file}: no \"${marker}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Sets out_var to the text of the fenced block that the marker of id
# introduces in file (a path in the source tree, or an absolute one),
# without its fences, as .ci/doc-block cuts it out for every script that
# runs what the documents show.
function(doc_block file id out_var)
  set(source_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../..)
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${source_dir})
  execute_process(COMMAND ${source_dir}/.ci/doc-block ${file} "${id}"
    RESULT_VARIABLE status OUTPUT_VARIABLE block ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${err}")
  endif()
  set(${out_var} "${block}" PARENT_SCOPE)
endfunction()

# Sets out_var to the text of the first literal block after the line holding
# marker in the mdoc page file, as a reader copies it from the rendered page.
function(man_literal_block file marker out_var)
  text_from_marker(${file} "${marker}" text)
  string(FIND "${text}" "\n.Bd -literal" start)
  string(FIND "${text}" "\n.Ed\n" end)
  if(start EQUAL -1 OR end LESS start)
    message(FATAL_ERROR "${file}: no literal block after \"${marker}\"")
  endif()
  string(SUBSTRING "${text}" 0 ${end} text)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(REGEX REPLACE "^\n[^\n]*\n" "" text "${text}\n")
  # The escapes such a block needs; any other would render as something
  # this cannot see.
  string(REPLACE "\\(aq" "'" text "${text}")
  string(REPLACE "\\(dq" "\"" text "${text}")
  string(REPLACE "\\-" "-" text "${text}")
  string(REPLACE "\\&" "" text "${text}")
  if(text MATCHES "\\\\[^e]")
    message(FATAL_ERROR "${file}: an escape this test does not know in\n${text}")
  endif()
  string(REPLACE "\\e" "\\" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Writes an executable sh script at path that runs the words of command with
# the script's arguments, and redirection (may be empty) appended.
function(write_stand_in path command redirection)
  set(words "")
  foreach(word IN LISTS command)
    if(NOT word STREQUAL "")
      string(APPEND words " '${word}'")
    endif()
  endforeach()
  file(WRITE ${path} "#!/bin/sh\nexec${words} \"$@\"${redirection}\n")
  file(CHMOD ${path} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)
endfunction()

# Puts stand-ins for piuid and with_cpuinfo into dir and dir first on PATH.
# Expects TOOL and WITH_CPUINFO.
function(put_stand_ins_on_path dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  write_stand_in(${dir}/piuid "${TOOL}" "")
  write_stand_in(${dir}/with_cpuinfo "${WITH_CPUINFO}" "")
  set(ENV{PATH} "${dir}:$ENV{PATH}")
endfunction()

# Returns from the calling script, with with_cpuinfo's reason, where mount
# namespaces are refused; under CI=true with_cpuinfo reports that as a
# failure instead, without the word that makes CTest see a skip, and so does
# this.
macro(skip_without_namespaces)
  execute_process(COMMAND with_cpuinfo --unopenable true
    RESULT_VARIABLE namespace_status ERROR_VARIABLE namespace_error)
  if(namespace_status EQUAL 77)
    message("${namespace_error}")
    return()
  elseif(NOT namespace_status EQUAL 0)
    message(FATAL_ERROR "with_cpuinfo failed (${namespace_status}): ${namespace_error}")
  endif()
endmacro()
