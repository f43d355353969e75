# Prints the fenced block after the line holding MARKER in README.md, for the
# scripts in .ci/ that run what the README shows.
# Usage: cmake -DMARKER=TEXT -P tests/scripts/print_readme_block.cmake
cmake_minimum_required(VERSION 3.25)
set(FIXTURE_DIR ${CMAKE_CURRENT_LIST_DIR}/../fixtures)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)
readme_block(${CMAKE_CURRENT_LIST_DIR}/../../README.md "${MARKER}" block)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${block}")
