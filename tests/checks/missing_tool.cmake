# Runs in place of a test whose tools are not installed: a skip that names
# them, or, under CI, where every check must run, a failure.
#
# Expects TOOLS.
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "not installed: ${TOOLS}; under CI every check must run")
endif()
message("SKIPPED: not installed: ${TOOLS}")
