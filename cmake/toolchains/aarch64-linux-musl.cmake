# Pi 3, 4, 5, Zero 2 W and CM3/CM4/CM5 running a 64-bit OS: a static arm64
# tool linked with musl (g++-aarch64-linux-gnu, musl-dev:arm64). The linker
# aligns segments to 64 KiB, so it also runs under the Pi 5's 16 KiB pages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PIUID_MUSL_TRIPLET aarch64-linux-musl)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
include(${CMAKE_CURRENT_LIST_DIR}/musl-static.cmake)
