# Fails unless the emulator really runs the CPU model it is given: a build
# made for ARMv7 (Thumb-2) must die of an illegal instruction on the ARM1176
# of the Pi 1 and Zero, and run on the Cortex-A7 of the Pi 2. Otherwise a
# green run on "arm1176" could come from an emulator that accepts anything.
#
# Expects EMULATOR (a list) and PROBE, the tool built for ARMv7.
execute_process(COMMAND ${EMULATOR} -cpu arm1176 ${PROBE}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "an ARMv7 build ran under -cpu arm1176 (status ${status})")
endif()
message("under -cpu arm1176: ${status}")
execute_process(COMMAND ${EMULATOR} -cpu cortex-a7 ${PROBE}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "an ARMv7 build died under -cpu cortex-a7: ${status}")
endif()

# The test presets choose the board through QEMU_CPU: under arm1176 the
# emulator must have taken it, or the suite ran on some other CPU.
if("$ENV{QEMU_CPU}" STREQUAL "arm1176")
  execute_process(COMMAND ${EMULATOR} ${PROBE} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "QEMU_CPU=arm1176 is set, yet an ARMv7 build ran (status ${status})")
  endif()
endif()
