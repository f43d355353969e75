# Gathers share/piuid.fact, filled in as installing fills it in, with Ansible's setup module on localhost, over
# the local connection, with a fixture as /proc/cpuinfo: the fact must hold
# the UID, or the reason and status and no UID where the board has none of
# its own. Also checks the syntax of
# the play that docs/fleet.md shows for deploying it.
#
# Expects ANSIBLE, ANSIBLE_PLAYBOOK, SOURCE_DIR, TOOL, WITH_CPUINFO,
# FIXTURE_DIR and SCRATCH.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/documented.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/FillIn.cmake)

put_stand_ins_on_path(${SCRATCH}/bin)
skip_without_namespaces()

# Ansible writes under HOME and its temporary folders, and reads
# ansible.cfg from the working directory, HOME or /etc: keep all of it here.
file(MAKE_DIRECTORY ${SCRATCH}/home)
file(WRITE ${SCRATCH}/ansible.cfg "")
set(ENV{HOME} ${SCRATCH}/home)
set(ENV{ANSIBLE_CONFIG} ${SCRATCH}/ansible.cfg)
set(ENV{ANSIBLE_LOCAL_TEMP} ${SCRATCH}/tmp)
set(ENV{ANSIBLE_REMOTE_TEMP} ${SCRATCH}/remote-tmp)
set(ENV{ANSIBLE_PYTHON_INTERPRETER} auto_silent)
set(ENV{ANSIBLE_NOCOLOR} 1)
set(ENV{ANSIBLE_RETRY_FILES_ENABLED} 0)
set(ENV{ANSIBLE_LOCALHOST_WARNING} 0)

# The boards get the fact as a link to the installed file; so does this.
piuid_fill_in(${SOURCE_DIR} ${SCRATCH}/share ${TOOL} ${SCRATCH}/share/board-uid)
set(FACT ${SCRATCH}/share/piuid.fact)
set(fact_path ${SCRATCH}/facts.d)
file(REMOVE_RECURSE ${fact_path})
file(MAKE_DIRECTORY ${fact_path})
file(CREATE_LINK ${FACT} ${fact_path}/piuid.fact SYMBOLIC)

# fixture | ansible_local.piuid.uid, or - for none | error | status
set(cases
  "${board_fixture}\;${board_uid}\;-\;-"
  "cpuinfo/pi3-arm64-nopatch-1.txt\;-\;NO SERIAL NUMBER IN /proc/cpuinfo!\;255"
  "serial-all-zeros.txt\;-\;the board has no UID of its own: piuid printed B43E1E0F9E0B00000000, whose serial part is zero, as on every board whose device tree holds no serial\;1"
  "--unopenable\;-\;FAILED TO OPEN /proc/cpuinfo!\;255")
foreach(case IN LISTS cases)
  list(GET case 0 fixture)
  if(NOT fixture STREQUAL "--unopenable")
    set(fixture ${FIXTURE_DIR}/${fixture})
  endif()
  execute_process(
    COMMAND with_cpuinfo ${fixture} ${ANSIBLE} localhost -c local -i localhost,
            -m ansible.builtin.setup -a "fact_path=${fact_path} gather_subset=!all,!min,local"
    WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^localhost \\| SUCCESS => ({.*})")
    message(FATAL_ERROR "${fixture}: ansible failed (${status})\n${out}${err}")
  endif()
  set(result "${CMAKE_MATCH_1}")
  set(column 0)
  foreach(key uid error status)
    math(EXPR column "${column} + 1")
    list(GET case ${column} expected)
    string(JSON got ERROR_VARIABLE missing GET "${result}" ansible_facts ansible_local piuid ${key})
    if(missing)
      set(got -)
    endif()
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "${fixture}: ansible_local.piuid.${key} is '${got}', expected '${expected}'\n${out}${err}")
    endif()
  endforeach()
endforeach()

doc_block(docs/fleet.md ansible-play play)
file(WRITE ${SCRATCH}/fleet.yml "${play}")
execute_process(COMMAND ${ANSIBLE_PLAYBOOK} --syntax-check -i localhost, ${SCRATCH}/fleet.yml
  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the play in docs/fleet.md does not pass ansible-playbook --syntax-check\n${out}${err}")
endif()
message("Ansible gathers the UID, or why there is none, from piuid.fact")
