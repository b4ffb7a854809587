#!/bin/sh
# Builds both programs for 64-bit Windows with MinGW-w64 (the `windows`
# preset, against Qt built from Debian's source by tools/qt-windows.sh, which
# takes a while the first time) and the download
# build/windows/sloper-<version>-windows-x86_64.zip, and prints its path.
#   tools/windows-zip.sh            the zip
#   tools/windows-zip.sh msi        the installer, build/windows/sloper-<version>-windows-x86_64.msi
set -eu
cd "$(dirname "$0")/.."
case "${1:-zip}" in
  zip) target=windows_zip ;;
  msi) target=windows_msi ;;
  *) echo "usage: $0 [zip|msi]" >&2; exit 2 ;;
esac
tools/install-deps.sh windows
qt=$(tools/qt-windows.sh)
cmake --preset windows -DSLOPER_BUILD_WINDOW=ON -DSLOPER_WINDOWS_QT="$qt" >/dev/null
cmake --build --preset windows -j"$(nproc)" --target "$target" >/dev/null
ls -1 "$PWD"/build/windows/sloper-*-windows-*."${1:-zip}"
