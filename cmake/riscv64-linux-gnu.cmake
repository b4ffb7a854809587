# Debian riscv64: 64-bit RISC-V; long double is IEEE binary128, in software,
# and fused multiply-add is an instruction of the base set.
set(SLOPER_CROSS_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(SLOPER_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
