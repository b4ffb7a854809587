# Debian arm64 with the target's libraries installed through multiarch
# (dpkg --add-architecture arm64; qt6-base-dev:arm64 and the like, in
# /usr/lib/aarch64-linux-gnu) beside the cross compiler's own C and C++
# libraries: both are searched, and test programs run under qemu-user with
# / as the root of the target's files. Qt's build tools are the build
# machine's: configure with -DQT_HOST_PATH=/usr
# -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(SLOPER_CROSS_QEMU_PROGRAM qemu-aarch64)
  if(SLOPER_CROSS_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SLOPER_CROSS_QEMU_PROGRAM} -L /)
  endif()
endif()
set(SLOPER_CROSS_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH /)
