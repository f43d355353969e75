# The files that piuid.service leaves in /run/piuid, as three places name
# them: the unit's own head, the FILES of piuid(1), where Debian users look,
# and the table of docs/containers.md. A file that one of them leaves out
# fails here.
#
# Expects SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)

# place ! file ! the regular expression of a line naming a file
set(places
  "the unit!cmake/piuid.service.in!^#   (/run/piuid/[^ ]+) "
  "piuid(1)!man/piuid.1.in!^\\.It Pa (/run/piuid/[^ ]+)$"
  "docs/containers.md!docs/containers.md!^\\| `(/run/piuid/[^`]+)` \\|")
set(first "")
foreach(place IN LISTS places)
  string(REPLACE "!" ";" fields "${place}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 pattern)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${pattern}")
  set(named "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${pattern}" line "${line}")
    list(APPEND named ${CMAKE_MATCH_1})
  endforeach()
  list(SORT named)
  list(JOIN named ", " named)
  if(NOT named)
    message(FATAL_ERROR "${name} (${file}) names no file of /run/piuid")
  elseif(NOT first)
    set(first "${named}")
    set(first_name "${name}")
  elseif(NOT named STREQUAL first)
    message(FATAL_ERROR "${name} names ${named}, ${first_name} ${first}")
  endif()
endforeach()
message("the unit, piuid(1) and docs/containers.md name the same files: ${first}")
