#!/bin/sh
# Start-up figures of the windowed program on Qt's offscreen platform, beside
# a bare Qt window with the same controls built in code: to the window shown,
# and to its first frame painted.
#   bench/run_window_bench.sh [build-dir]     (default: build/perf)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/perf}
# Built first, so that the figures are never those of a stale program.
[ -f "$build/CMakeCache.txt" ] || [ -n "${1:-}" ] || cmake --preset perf >/dev/null
cmake --build "$build" -j"$(nproc)" --target window_startup window_baseline
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

echo "Start to window shown (offscreen), 150 runs each:"
bench/in_turn.py 150 /dev/null sloperwin "bare window" \
  -- "$build/bench/window_startup" -- "$build/bench/window_baseline"
echo "Start to first frame painted (offscreen), 150 runs each:"
bench/in_turn.py 150 /dev/null sloperwin "bare window" \
  -- "$build/bench/window_startup" painted -- "$build/bench/window_baseline" painted
