#!/bin/sh
# Builds the model, the console program, the number library (number_text/)
# and their unit tests for arm64, armhf, i386 and s390x with Debian's cross
# compilers, runs the tests under qemu-user, and compares each build's
# results (portability/) and piped console dialogue byte for byte with a
# build for this machine.
#   tools/test-cross.sh [ARCH...]   default: arm64 armhf i386 s390x
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh cross
jobs=$(nproc)
archs=${*:-arm64 armhf i386 s390x}

# The build machine's programs to compare with: no Qt, no tests needed.
host=$PWD/build/cross-host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DSLOPER_BUILD_TESTS=OFF -DSLOPER_BUILD_WINDOW=OFF
cmake --build "$host" -j"$jobs" --target sloperconsole sloper_portable_results write_dialogue_screens

for arch in $archs; do
  echo "=== $arch"
  cmake --preset "cross-$arch" -DSLOPER_HOST_BUILD_DIR="$host" \
    -DSLOPER_HOST_CONSOLE="$host/console/sloperconsole"
  cmake --build --preset "cross-$arch" -j"$jobs"
  ctest --preset "cross-$arch" -j"$jobs"
done
