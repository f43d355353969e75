# Included by the glibc cross toolchain files, which set CMAKE_SYSTEM_PROCESSOR,
# PIUID_CROSS_TRIPLET and PIUID_QEMU first: Debian's cross compiler for the
# triplet, its sysroot in /usr/<triplet>, and qemu-user running the target's
# programs against that sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${PIUID_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${PIUID_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PIUID_CROSS_TRIPLET}-g++)

set(PIUID_CROSS_SYSROOT /usr/${PIUID_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${PIUID_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# LD_LIBRARY_PATH keeps the loader on the sysroot's libraries even when the
# build machine has the target's libc of its own (libc6:arm64, say) in
# /etc/ld.so.cache.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PIUID_QEMU} -L ${PIUID_CROSS_SYSROOT} -E LD_LIBRARY_PATH=${PIUID_CROSS_SYSROOT}/lib)
