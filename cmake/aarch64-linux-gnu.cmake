# Toolchain file for 64-bit ARM Linux: Debian's aarch64-linux-gnu cross compiler, tests run
# under qemu's user-mode emulator.
#   cmake --preset arm64    (or -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(KELVORN_AARCH64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${KELVORN_AARCH64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELVORN_AARCH64_TRIPLET}-g++)
# objcopy, which puts the version record into the program, comes with the compiler's prefix.

set(KELVORN_AARCH64_SYSROOT /usr/${KELVORN_AARCH64_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${KELVORN_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every aarch64 program that the build runs (the version-record maker, the tests) runs under
# qemu. The static kelvorn needs nothing more; the dynamic programs find the aarch64 loader
# and libraries under the cross compiler's root.
find_program(KELVORN_QEMU_AARCH64 qemu-aarch64 DOC "qemu's user-mode emulator that runs the aarch64 programs")
if(NOT KELVORN_QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64 is needed to run what the build makes (tools/install-deps arm64)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVORN_QEMU_AARCH64} -L ${KELVORN_AARCH64_SYSROOT})

# A Debian package of this build is for arm64; CPack would ask dpkg, which answers for the
# machine that builds it.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
