# The Pi 1 and Zero (ARM1176, ARMv6) and every later Pi in 32-bit mode: the
# whole test suite, library and tool, built with Debian's armel glibc
# toolchain (g++-arm-linux-gnueabi: ARMv5TE, ARM state) and run by
# tests/vm/run on the kernels of an ARM1176, a Cortex-A7 and an arm64 board.
# This is where a 32-bit long shows.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PIUID_CROSS_TRIPLET arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/glibc-cross.cmake)

# Aligned for 16 and 64 KiB pages, as the static tool is.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,max-page-size=0x10000")
