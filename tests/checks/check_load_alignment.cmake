# Fails unless every LOAD segment of BINARY is aligned to at least MIN_ALIGN
# bytes: a kernel with larger pages (the Pi 5's 16 KiB) cannot map it
# otherwise.
#
# Expects READELF, BINARY, MIN_ALIGN.
execute_process(COMMAND ${READELF} -lW ${BINARY} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} -lW ${BINARY} failed")
endif()
string(REGEX MATCHALL "\n *LOAD [^\n]*" loads "${headers}")
if(NOT loads)
  message(FATAL_ERROR "${BINARY} has no LOAD segment")
endif()
foreach(load IN LISTS loads)
  string(REGEX MATCH "0x[0-9a-f]+$" align "${load}")
  math(EXPR align "${align}")
  if(align LESS MIN_ALIGN)
    message(FATAL_ERROR "${BINARY}: LOAD aligned to ${align} bytes, needs ${MIN_ALIGN}:${load}")
  endif()
endforeach()
