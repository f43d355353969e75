# Installs the build into a scratch prefix, builds a C program against it
# through pkg-config and a C++ program through find_package(piuid), and runs
# both with a fixture as /proc/cpuinfo.
#
# Expects BUILD_DIR, SCRATCH, SOURCE_DIR, C_COMPILER, TOOLCHAIN_FILE (may be
# empty), WITH_CPUINFO (empty in a cross build, whose consumers are only
# built: tests/vm/run's guests run one of their own) and FIXTURE_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/fixture_table.cmake)
fixture_board(board EXPECTED)
set(FIXTURE ${FIXTURE_DIR}/${board})
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "${ARGV}\nfailed (${failed}):\n${out}${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The header is plain C: the exported target must not ask its consumers for
# a C++ standard.
file(GLOB_RECURSE targets_files ${prefix}/*/piuidTargets.cmake)
file(READ "${targets_files}" targets)
if(targets MATCHES "INTERFACE_COMPILE_FEATURES")
  message(FATAL_ERROR "the installed piuid::piuid asks for compile features:\n${targets}")
endif()

file(GLOB_RECURSE pc_files ${prefix}/*/piuid.pc)
if(NOT pc_files)
  message(FATAL_ERROR "no piuid.pc under ${prefix}")
endif()
get_filename_component(pc_dir "${pc_files}" DIRECTORY)
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
execute_process(COMMAND pkg-config --cflags --libs piuid
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "pkg-config cannot find piuid in ${pc_dir}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${C_COMPILER} -std=c99 -Wall -Werror ${SOURCE_DIR}/consumer.c ${flags}
    -o ${SCRATCH}/c-consumer)

set(toolchain_args "")
if(TOOLCHAIN_FILE)
  # A cross build finds packages only under its sysroot or the staging prefix.
  set(toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DCMAKE_STAGING_PREFIX=${prefix})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH}/cxx-build -DCMAKE_PREFIX_PATH=${prefix}
    ${toolchain_args})
run(${CMAKE_COMMAND} --build ${SCRATCH}/cxx-build)
if(NOT WITH_CPUINFO)
  return()
endif()

foreach(consumer ${SCRATCH}/c-consumer ${SCRATCH}/cxx-build/consumer)
  execute_process(COMMAND ${WITH_CPUINFO} ${FIXTURE} ${consumer}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 77)
    message("${err}")
    return()
  endif()
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "${consumer}: status ${status}, output '${out}', expected '${EXPECTED}'\n${err}")
  endif()
endforeach()
