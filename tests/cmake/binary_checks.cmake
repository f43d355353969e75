# Checks of the tool's binary, ${tool}, that need no machine of its target.
# Sanitizers bring runtimes of their own.
if(NOT PIUID_SANITIZE)
  # The tool needs no shared library but libc, and none when linked statically.
  add_test(NAME piuid.linkage
    COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DBINARY=${tool}
            -DSTATIC=${PIUID_STATIC} -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/check_linkage.cmake)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm)$")
  # Pi 5 kernels often run with 16 KiB pages, 32-bit programs too.
  add_test(NAME piuid.load_alignment
    COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DBINARY=${tool} -DMIN_ALIGN=16384
            -P ${CMAKE_CURRENT_SOURCE_DIR}/checks/check_load_alignment.cmake)
endif()
