# The Pi 1 and Zero (ARM1176, ARMv6) and every later Pi in 32-bit mode: the
# whole test suite, library and tool, built with Debian's armel glibc
# toolchain (g++-arm-linux-gnueabi: ARMv5TE, ARM state) and run under
# qemu-arm with each board's CPU model (QEMU_CPU, set by the test presets).
# This is where a 32-bit long shows. Nothing is packaged from it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

# Aligned for 16 and 64 KiB pages, as the static tool is.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,max-page-size=0x10000")

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# LD_LIBRARY_PATH keeps the loader on the cross sysroot's libraries even when
# the build machine has armel libraries of its own in /etc/ld.so.cache.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabi/lib)
