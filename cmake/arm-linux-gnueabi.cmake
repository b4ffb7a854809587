# Debian armel: 32-bit ARM (ARMv5T) with floating point in software: every
# double and single operation is a call into the compiler's run-time library.
set(SLOPER_CROSS_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(SLOPER_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
