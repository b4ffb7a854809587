#!/bin/sh
# Builds both programs for 64-bit Windows with MinGW-w64 (the `windows-qt`
# preset, against Qt built from Debian's source by tools/qt-windows.sh, which
# takes a while the first time) and the download
# build/windows-qt/sloper-<version>-windows-x86_64.zip, and prints its path.
#   tools/windows-zip.sh            the zip
#   tools/windows-zip.sh msi        the installer, build/windows-qt/sloper-<version>-windows-x86_64.msi
set -eu
cd "$(dirname "$0")/.."
case "${1:-zip}" in
  zip) target=windows_zip ;;
  msi) target=windows_msi ;;
  *) echo "usage: $0 [zip|msi]" >&2; exit 2 ;;
esac
tools/install-deps.sh windows
SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
export SLOPER_WINDOWS_QT
cmake --preset windows-qt >/dev/null
cmake --build --preset windows-qt -j"$(nproc)" --target "$target" >/dev/null
ls -1 "$PWD"/build/windows-qt/sloper-*-windows-*."${1:-zip}"
