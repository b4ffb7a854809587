#!/bin/sh
# Builds presets a second time with the other generator than the presets'
# own (Ninja), Unix Makefiles, into build/<preset>-make: a build rule that
# only one of them accepts (two rules that make one file, which Ninja
# refuses, say) stops it. Builds only; the preset's own build runs the tests.
# The test command builds every preset with Ninja, the development build
# of the older release with Makefiles (tools/releases.sh), and Debian's
# package build uses Makefiles.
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
  dir=build/$preset-make
  echo "== $preset with Unix Makefiles, in $dir"
  cmake --preset "$preset" -G "Unix Makefiles" -B "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
done
echo "built with Unix Makefiles:$presets"
