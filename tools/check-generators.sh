#!/bin/sh
# Builds presets a second time with Ninja, the generator most CMake users
# and some Debian builds choose, into build/<preset>-ninja beside the
# preset's own Makefiles build: a build rule that only Make accepts (two
# rules that make one file, say) stops it. Builds only; the preset's own
# build runs the tests.
#   tools/check-generators.sh [PRESET...] [-- CMAKE_ARGUMENT...]
# With no preset, dev. Arguments after "--" go to each configure, e.g.
# -DSLOPER_HOST_CONSOLE=... for windows-qt. JOBS sets the build's jobs
# (all cores when unset).
# Example: tools/check-generators.sh dev release
set -eu
cd "$(dirname "$0")/.."
presets=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  presets="$presets $1"
  shift
done
[ $# -gt 0 ] && shift
[ -n "$presets" ] || presets=dev
jobs=${JOBS:-$(nproc)}
for preset in $presets; do
  dir=build/$preset-ninja
  echo "== $preset with Ninja, in $dir"
  cmake --preset "$preset" -G Ninja -B "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
done
echo "built with Ninja:$presets"
