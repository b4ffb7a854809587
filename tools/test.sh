#!/bin/sh
# Installs what is missing, builds everything and runs every test:
# the development build, then the same suite under Address and
# UndefinedBehavior sanitizers.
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
ctest --preset fuzz
