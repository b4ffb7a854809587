#!/bin/sh
# Builds the console program for 64-bit Windows with MinGW-w64 (the
# `windows` preset) and the download build/windows/sloper-<version>-windows-x86_64.zip,
# and prints its path.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target windows_zip >/dev/null
ls -1 "$PWD"/build/windows/sloper-*-windows-*.zip
