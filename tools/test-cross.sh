#!/bin/sh
# Builds the model, the console program, the number library (number_text/)
# and their unit tests for Debian's release architectures other than this
# machine's, with Debian's cross compilers; runs the tests under qemu-user,
# and compares each build's results (portability/) and piped console
# dialogue byte for byte with a build for this machine. The window program
# is not built for them.
#   tools/test-cross.sh [ARCH...]
#   default: every architecture of cmake/architectures.txt
#
# Each architecture is built with every core; its tests then run under
# qemu-user in the background while the next one builds, so that the
# emulated runs fill the time the build leaves a core idle (configuring,
# linking, the long compilations). A test log per architecture is kept in
# build/cross-<arch>/tests.log.
set -eu
cd "$(dirname "$0")/.."
. tools/architectures.sh
tools/install-deps.sh cross
jobs=$(nproc)
archs=${*:-$(architectures)}

# The build machine's programs to compare with: no Qt, no tests needed.
host=$PWD/build/cross-host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Release -DSLOPER_BUILD_TESTS=OFF -DSLOPER_BUILD_WINDOW=OFF
cmake --build "$host" -j"$jobs" --target sloperconsole sloper_portable_results write_dialogue_screens

failed=""
running=""    # the architecture whose tests run in the background
running_pid=""
# A build that stops the script lets the tests in the background end first.
trap '[ -z "$running_pid" ] || wait "$running_pid" 2>/dev/null || true' EXIT

# Waits for the tests in the background, if any, and reports them.
finish_tests() {
  [ -n "$running" ] || return 0
  log=build/cross-$running/tests.log
  if wait "$running_pid"; then
    echo "=== $running: $(grep -E '^[0-9]+% tests passed' "$log")"
  else
    cat "$log"
    echo "=== $running: FAILED"
    failed="$failed $running"
  fi
  running=""
  running_pid=""
}

for arch in $archs; do
  echo "=== $arch: building"
  [ -n "$(architecture_field "$arch" 2)" ] || { echo "test-cross: no $arch in cmake/architectures.txt" >&2; exit 2; }
  export SLOPER_CROSS_ARCH="$arch"
  set -- --preset cross -DSLOPER_HOST_BUILD_DIR="$host" -DSLOPER_HOST_CONSOLE="$host/console/sloperconsole"
  # Once more from scratch where an earlier run made the folder otherwise.
  cmake "$@" || cmake --fresh "$@"
  cmake --build --preset cross -j"$jobs"
  finish_tests
  echo "=== $arch: tests under qemu-user"
  ctest --preset cross -j"$jobs" >"build/cross-$arch/tests.log" 2>&1 &
  running=$arch
  running_pid=$!
done
finish_tests

if [ -n "$failed" ]; then
  echo "Failed on:$failed" >&2
  exit 1
fi
echo "Same results as this machine on: $archs"
