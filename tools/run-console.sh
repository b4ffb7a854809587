#!/bin/sh
# Installs what is missing, builds the console program and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh console
cmake --preset release -DSLOPER_BUILD_WINDOW=OFF >/dev/null
cmake --build --preset release --target sloperconsole -j"$(nproc)"
exec build/release/console/sloperconsole
