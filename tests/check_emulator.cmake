# Fails unless a file bound over /proc/cpuinfo reads back unchanged through
# the emulator. qemu-user 8.2 and later answer an emulated program's open of
# /proc/cpuinfo with a text of their own, whatever is bound over it; every
# fixture test would then fail, or pass on a plausible but wrong UID.
#
# Expects COMMAND (a list: with_cpuinfo behind its emulator, if any), MARKER,
# READER (a list: read_cpuinfo behind the tool's emulator).
execute_process(COMMAND ${COMMAND} ${MARKER} ${READER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 77)
  message("${err}")
  return()
endif()
file(READ ${MARKER} expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "The emulator does not pass a file bound over /proc/cpuinfo through to "
    "the emulated program (qemu-user 8.2 and later serve a text of their own; Debian 12's "
    "qemu-user 7.2 passes it through), so no fixture test can run under it.\n"
    "Command: ${READER}\nStatus: ${status}\nRead:\n${out}${err}")
endif()
