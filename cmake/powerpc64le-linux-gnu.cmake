# Debian ppc64el: 64-bit POWER, little-endian; long double is IBM's
# double-double (a pair of doubles), and the compilers may fuse a product and
# a sum unless told not to.
set(SLOPER_CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(SLOPER_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
