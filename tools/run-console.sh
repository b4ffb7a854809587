#!/bin/sh
# Installs what is missing, builds the console program and starts it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh console
cmake --preset console >/dev/null
cmake --build --preset console -j"$(nproc)"
exec build/console/console/sloperconsole
