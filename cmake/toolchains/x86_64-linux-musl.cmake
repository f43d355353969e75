# No board: the static tool for x86-64 PCs, linked with musl (musl-tools),
# for measuring start-up against the glibc build.
set(PIUID_MUSL_TRIPLET x86_64-linux-musl)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
include(${CMAKE_CURRENT_LIST_DIR}/musl-static.cmake)
