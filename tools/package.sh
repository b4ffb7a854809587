#!/bin/sh
# Installs what is missing, builds both programs optimised and makes the
# Debian package: build/release/sloper_<version>_<arch>.deb
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh all
cmake --preset release -DSLOPER_BUILD_WINDOW=ON
cmake --build --preset release -j"$(nproc)"
cd build/release
cpack -G DEB
ls -1 "$PWD"/*.deb
