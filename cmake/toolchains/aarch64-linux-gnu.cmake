# Pi 3, 4, 5, Zero 2 W and CM3/CM4/CM5 running 64-bit Raspberry Pi OS or
# Debian: the tool linked with glibc, built by Debian's cross compiler
# (g++-aarch64-linux-gnu). Its test programs run on arm64 kernels in
# tests/vm/run's guests.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PIUID_CROSS_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/glibc-cross.cmake)
