# Included by the musl toolchain files, which set PIUID_MUSL_TRIPLET and the
# compilers first: Debian's gcc for the target, pointed at musl's headers and
# start files by the specs file that musl-dev installs. Programs link
# statically (PIUID_STATIC): musl's dynamic loader is not on the system.
#
# Debian's libstdc++ is built for glibc, so none of it may be linked: C++
# objects link through the C driver, and the tool and library use only the
# C headers. GoogleTest cannot be built here either (PIUID_TESTS_ON_HOST):
# a test runner built for the build machine drives an x86-64 tool, and the
# glibc build's test programs drive an Arm one in tests/vm/run's guests.
set(PIUID_MUSL_SPECS /usr/lib/${PIUID_MUSL_TRIPLET}/musl-gcc.specs)
if(NOT EXISTS ${PIUID_MUSL_SPECS})
  message(FATAL_ERROR "${PIUID_MUSL_SPECS} is missing: install musl-dev for ${PIUID_MUSL_TRIPLET}")
endif()
set(CMAKE_C_FLAGS_INIT "-specs=${PIUID_MUSL_SPECS}")
set(CMAKE_CXX_FLAGS_INIT "-specs=${PIUID_MUSL_SPECS}")
# musl's static start-up never write-protects a RELRO region, so one would
# only pad the file to the segment alignment (64 KiB on Arm).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,norelro")
set(PIUID_STATIC ON CACHE BOOL "Link the programs statically")
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(PIUID_TESTS_ON_HOST ON)
