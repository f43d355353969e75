# Fails unless BINARY needs libc.so.6 and no other shared library, or, with
# STATIC set, needs none at all. The dynamic loader is mapped into every
# dynamically linked program anyway; on arm64 the stack protector's guard
# lives there, so naming it costs nothing.
execute_process(COMMAND ${READELF} -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} -d ${BINARY} failed")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
list(FILTER needed EXCLUDE REGEX "\\[ld-linux[^]]*\\.so\\.[0-9]+\\]")
if(STATIC)
  set(allowed "")
else()
  set(allowed "Shared library: [libc.so.6]")
endif()
if(NOT needed STREQUAL allowed)
  message(FATAL_ERROR "${BINARY} needs '${needed}'; allowed is '${allowed}'")
endif()
