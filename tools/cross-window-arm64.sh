#!/bin/sh
# Cross-builds everything, the window program included, for arm64 against
# Debian's arm64 Qt packages (multiarch), and runs the unit tests and the
# window's offscreen tests under qemu-user.
#
# Multiarch needs the arm64 packages at exactly the versions of the amd64
# ones; rather than upgrade this machine's packages to the current point
# release, the build runs in a throw-away Debian 12 chroot made with
# mmdebstrap, which is removed at the end (KEEP_CHROOT=1 keeps it, and a
# kept chroot is used again). Needs root, mmdebstrap and Debian's mirror.
#   tools/cross-window-arm64.sh [CHROOT]   default: /tmp/sloper-arm64-chroot
# Builds the committed sources (git archive HEAD) with 2 jobs unless JOBS says.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-/tmp/sloper-arm64-chroot}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${JOBS:-2}

command -v mmdebstrap >/dev/null || { apt-get update && apt-get install -y --no-install-recommends mmdebstrap; }

mounted=""
cleanup() {
  for m in $mounted; do umount "$root$m" || true; done
  if [ "${KEEP_CHROOT:-0}" != 1 ]; then rm -rf "$root"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

if [ ! -x "$root/usr/bin/cmake" ]; then
  rm -rf "$root"
  # The compiler, CMake and Qt's build tools run natively (amd64); the
  # libraries the programs link and run with are arm64.
  mmdebstrap --architectures=amd64,arm64 --variant=apt \
    --include=build-essential,cmake,g++-aarch64-linux-gnu,qemu-user,googletest,qt6-base-dev-tools,qt6-base-dev:arm64,qt6-svg-dev:arm64,libqt6svg6:arm64,libgl-dev:arm64,fonts-dejavu-core,fontconfig,locales-all \
    bookworm "$root" "$mirror"
fi

# The committed sources, into a fresh folder.
rm -rf "$root/src" "$root/build"
mkdir "$root/src"
git -C "$src" archive HEAD | tar -x -C "$root/src"

for m in /proc /dev; do
  mount --bind "$m" "$root$m"
  mounted="$m $mounted"
done

chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 sh -euc '
  jobs=$1
  cmake -S /src -B /build \
    -DCMAKE_TOOLCHAIN_FILE=/src/cmake/aarch64-linux-gnu-multiarch.cmake \
    -DCMAKE_BUILD_TYPE=Release -DSLOPER_WARNINGS_AS_ERRORS=ON \
    -DSLOPER_BUILD_WINDOW=ON -DSLOPER_BUILD_BENCHMARKS=OFF -DSLOPER_BUILD_FUZZERS=OFF \
    -DSLOPER_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DQt6_DIR=/usr/lib/aarch64-linux-gnu/cmake/Qt6 \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build /build -j"$jobs"
  # The programs are arm64.
  for program in /build/window/sloperwin /build/console/sloperconsole; do
    machine=$(readelf -h "$program" | sed -n "s/^ *Machine: *//p")
    echo "$program: $machine"
    [ "$machine" = AArch64 ] || { echo "FAIL: $program is not built for arm64" >&2; exit 1; }
  done
  cd /build
  ctest -LE "^display$" -j"$jobs" --output-on-failure
' sh "$jobs"
