# Debian armhf: 32-bit ARM with hardware floating point (Raspberry Pi OS 32-bit).
set(SLOPER_CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(SLOPER_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
