# Every Raspberry Pi, from the Pi 1 and Zero (ARM1176, ARMv6) up, under any
# 32-bit or 64-bit kernel: a static 32-bit tool linked with musl
# (g++-arm-linux-gnueabi, musl-dev:armel). Debian's armel compiler emits
# ARMv5TE code in ARM state with soft-float calls, which every Pi runs; a
# static binary does not care about the system's float ABI, so it runs on
# 32-bit Raspberry Pi OS (armhf) too: it is the tool of the armhf piuid
# package (debian/rules). Debian's armhf libraries are ARMv7 Thumb-2 and
# would die on ARMv6.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PIUID_MUSL_TRIPLET arm-linux-musleabi)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
include(${CMAKE_CURRENT_LIST_DIR}/musl-static.cmake)
# The linker's 4 KiB default would put code and data in one 16 KiB page of
# a Pi 5 kernel, which then cannot map the tool: align as arm64 does.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-z,max-page-size=0x10000")
