# Cross-building for Linux with Debian's cross compilers (g++-<triplet>),
# for the architecture that SLOPER_CROSS_ARCH names (a cache variable, else
# the environment variable of that name, as the `cross` preset passes it):
# its line of architectures.txt gives the triplet, qemu-user's name and
# CMAKE_SYSTEM_PROCESSOR. Example:
#   SLOPER_CROSS_ARCH=armhf cmake --preset cross
# Test programs run on the build machine under qemu-user (package
# qemu-user), with the target's libraries from /usr/<triplet>.
#
# The cross compiler's C and C++ libraries are in /usr/<triplet>/lib,
# which qemu's -L makes the target's /lib. Without more, the target's
# loader would also look them up in the build machine's /etc/ld.so.cache,
# which lists the libraries that multiarch installs for the target
# (libc6:<arch> in /lib/<triplet>, often a newer release): a program would
# then run the cross compiler's loader with multiarch's C library, which
# may crash. LD_LIBRARY_PATH=/lib keeps every program on the cross
# compiler's libraries.
set(CMAKE_SYSTEM_NAME Linux)

if(NOT SLOPER_CROSS_ARCH AND DEFINED ENV{SLOPER_CROSS_ARCH})
  set(SLOPER_CROSS_ARCH $ENV{SLOPER_CROSS_ARCH})
endif()
# The checks that configure compiles see the same architecture.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SLOPER_CROSS_ARCH)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/architectures.txt _sloper_arch_line
  REGEX "^${SLOPER_CROSS_ARCH}[ \t]")
if(NOT SLOPER_CROSS_ARCH OR NOT _sloper_arch_line)
  message(FATAL_ERROR "SLOPER_CROSS_ARCH='${SLOPER_CROSS_ARCH}' names no architecture of "
    "cmake/architectures.txt: SLOPER_CROSS_ARCH=<name> cmake --preset cross")
endif()
string(REGEX REPLACE "[ \t]+" ";" _sloper_arch_fields "${_sloper_arch_line}")
list(GET _sloper_arch_fields 1 SLOPER_CROSS_TRIPLET)
list(GET _sloper_arch_fields 2 _sloper_qemu)
list(GET _sloper_arch_fields 3 CMAKE_SYSTEM_PROCESSOR)
set(SLOPER_CROSS_QEMU qemu-${_sloper_qemu})

find_program(CMAKE_CXX_COMPILER NAMES ${SLOPER_CROSS_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${SLOPER_CROSS_TRIPLET}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${SLOPER_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SLOPER_CROSS_QEMU_PROGRAM ${SLOPER_CROSS_QEMU})
if(SLOPER_CROSS_QEMU_PROGRAM AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SLOPER_CROSS_QEMU_PROGRAM} -L /usr/${SLOPER_CROSS_TRIPLET}
    -E LD_LIBRARY_PATH=/lib)
  set(SLOPER_CROSS_EMULATOR_LIBRARY_DIR /lib)
endif()
# Qt's build tools (moc and the like) are the build machine's.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
