# Prints the fenced block after the line holding MARKER in README.md (or in
# FILE, a document of the project's), for the scripts in .ci/ that run what
# the documents show.
# Usage: cmake -DMARKER=TEXT [-DFILE=HACKING.md] -P tests/scripts/print_readme_block.cmake
cmake_minimum_required(VERSION 3.25)
set(FIXTURE_DIR ${CMAKE_CURRENT_LIST_DIR}/../fixtures)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)
if(NOT FILE)
  set(FILE README.md)
endif()
readme_block(${CMAKE_CURRENT_LIST_DIR}/../../${FILE} "${MARKER}" block)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${block}")
