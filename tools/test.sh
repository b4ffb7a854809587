#!/bin/sh
# Installs what is missing, builds everything and runs every test:
# the development build, then the same suite under Address and
# UndefinedBehavior sanitizers, the fuzz targets, both programs built for
# Windows under Wine with the download and the installer, the builds for
# other processors under qemu-user, and the Debian packages.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh all
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

# Fuzz targets (clang, libFuzzer): a short run of each on its kept corpus.
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
ctest --preset fuzz -j"$jobs"

# Both programs for Windows, cross-built with MinGW-w64 against Qt built
# from Debian's source (cached outside the tree; the first run builds it):
# their tests under Wine, the console's piped dialogue byte for byte against
# the dev build's, the download and the installer.
SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
export SLOPER_WINDOWS_QT
cmake --preset windows-qt -DSLOPER_HOST_CONSOLE="$PWD/build/dev/console/sloperconsole"
cmake --build --preset windows-qt -j"$jobs"
ctest --preset windows-qt -j"$jobs"

# arm64, armhf, i386 and s390x: unit tests under qemu-user, results and
# piped dialogue byte for byte against this machine's.
tools/test-cross.sh

# The Debian packages built twice: Debian's checks and reproducibility.
packaging/tests/check_packages.sh
