#!/bin/sh
# Builds both programs for 64-bit Windows with MinGW-w64 (the `windows-qt`
# preset, against Qt built from Debian's source by tools/qt-windows.sh, which
# takes a while the first time) and the download
# build/windows-qt/sloper-<version>-windows-x86_64.zip, and prints its path.
#   tools/windows-zip.sh            the zip
#   tools/windows-zip.sh msi        the installer, build/windows-qt/sloper-<version>-windows-x86_64.msi
# The download is the Windows release's build (tools/releases.sh), the one
# the test command tests: on that release it is built here; on any other,
# in that release's root (tools/test-debian.sh, which needs root: through
# sudo when not run as root), brought up to date the way the test command
# does, and the file is copied out into this tree's build/windows-qt. The
# same bytes either way. The standard output is the path alone.
# Environment: SLOPER_CACHE_DIR (default ~/.cache/sloper, root's through
# sudo) and JOBS (Qt's build), as for tools/test-debian.sh.
set -eu
cd "$(dirname "$0")/.."
. tools/releases.sh
case "${1:-zip}" in
  zip) target=windows_zip ;;
  msi) target=windows_msi ;;
  *) echo "usage: $0 [zip|msi]" >&2; exit 2 ;;
esac
kind=${1:-zip}

if [ "$this_release" != "$windows_release" ]; then
  . tools/lib.sh
  echo "windows-zip: the download is Debian $windows_release's build: building it in the $windows_release root" >&2
  in_windows_root() {
    # Passed on through sudo, empty when unset (which they then count as).
    as_root env SLOPER_CACHE_DIR="${SLOPER_CACHE_DIR:-}" JOBS="${JOBS:-}" tools/test-debian.sh "$windows_release" "$@"
  }
  in_windows_root prepare windows >&2
  inside=$(in_windows_root shell tools/windows-zip.sh "$kind")
  case $inside in
    /root/sloper/build/windows-qt/sloper-*."$kind") ;;
    *) echo "windows-zip: the $windows_release root named no download but: $inside" >&2; exit 1 ;;
  esac
  file=$PWD/build/windows-qt/${inside##*/}
  mkdir -p build/windows-qt
  in_windows_root shell cat "$inside" >"$file.part" || { rm -f "$file.part"; exit 1; }
  mv "$file.part" "$file"
  echo "$file"
  exit 0
fi

tools/install-deps.sh windows >&2
SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
export SLOPER_WINDOWS_QT
cmake --preset windows-qt >/dev/null
cmake --build --preset windows-qt -j"$(nproc)" --target "$target" >/dev/null
# The one of this version, not those of others built in this folder before.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-qt/CMakeCache.txt)
ls -1 "$PWD"/build/windows-qt/sloper-"$version"-windows-*."$kind"
