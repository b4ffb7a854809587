# Debian mips64el: 64-bit MIPS, little-endian; long double is IEEE binary128,
# in software.
set(SLOPER_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(SLOPER_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
