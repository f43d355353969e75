# No board: the static tool for x86-64 PCs, linked with musl (musl-tools).
# Debian's amd64 build makes the piuid-static package's tool with it, which
# the linux-x86_64 tarball holds too (debian/rules); the release-static
# preset's tool measures start-up against the glibc build.
set(PIUID_MUSL_TRIPLET x86_64-linux-musl)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
include(${CMAKE_CURRENT_LIST_DIR}/musl-static.cmake)
