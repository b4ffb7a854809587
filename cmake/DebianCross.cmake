# Cross-building for Linux with Debian's cross compilers (g++-<triplet>);
# the toolchain files of this directory set SLOPER_CROSS_TRIPLET,
# CMAKE_SYSTEM_PROCESSOR and SLOPER_CROSS_QEMU, then include this file.
# Test programs run on the build machine under qemu-user (package
# qemu-user), with the target's libraries from /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_CXX_COMPILER NAMES ${SLOPER_CROSS_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${SLOPER_CROSS_TRIPLET}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${SLOPER_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SLOPER_CROSS_QEMU_PROGRAM ${SLOPER_CROSS_QEMU})
if(SLOPER_CROSS_QEMU_PROGRAM AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SLOPER_CROSS_QEMU_PROGRAM} -L /usr/${SLOPER_CROSS_TRIPLET})
endif()
