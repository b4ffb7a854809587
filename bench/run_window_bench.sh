#!/bin/sh
# Start-up figures of the windowed program beside a bare Qt window with the
# same controls built in code (which keeps all of Qt's defaults): to the
# window shown, and to its first frame painted; on Qt's offscreen platform,
# on X (Xvfb) and natively under Wayland (a headless weston, as the tests
# run it). Each row also gives both programs' peak resident memory.
#   bench/run_window_bench.sh [build-dir]     (default: build/perf)
#   RUNS=n, DISPLAY_RUNS=n: pairs per row offscreen (150) and on a display (40)
#   REPEATS=n: each row measured n times in a row, with the spread of its
#   ratios (bench/in_turn.py)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/perf}
runs=${RUNS:-150}
display_runs=${DISPLAY_RUNS:-40}
# Built first, so that the figures are never those of a stale program.
[ -f "$build/CMakeCache.txt" ] || [ -n "${1:-}" ] || cmake --preset perf >/dev/null
cmake --build "$build" -j"$(nproc)" --target window_startup window_baseline >/dev/null
export LC_ALL=C.UTF-8
startup=$PWD/$build/bench/window_startup
baseline=$PWD/$build/bench/window_baseline

# pairs RUNS MOMENT [WRAPPER...]: both programs in turn, ended at the
# moment named ("" for the window shown, "painted" for the first frame),
# inside WRAPPER (the display's server) if one is given.
pairs() {
  n=$1 moment=$2
  shift 2
  "$@" bench/in_turn.py "$n" /dev/null sloperwin "bare window" -- "$startup" $moment -- "$baseline" $moment
}

export QT_QPA_PLATFORM=offscreen
echo "Start to window shown (offscreen), $runs runs each:"
pairs "$runs" ""
echo "Start to first frame painted (offscreen), $runs runs each:"
pairs "$runs" painted

if command -v xvfb-run >/dev/null; then
  export QT_QPA_PLATFORM=xcb
  echo "Start to window shown (X, Xvfb), $display_runs runs each:"
  pairs "$display_runs" "" xvfb-run -a -s "-screen 0 1280x1024x24"
  echo "Start to first frame painted (X, Xvfb), $display_runs runs each:"
  pairs "$display_runs" painted xvfb-run -a -s "-screen 0 1280x1024x24"
else
  echo "X rows left out: xvfb-run not found"
fi

if command -v weston >/dev/null; then
  # One headless compositor for all runs; no input method (none is there).
  # Only the first frame: ended at the window shown (before the compositor
  # has configured it), the runs did not end under the headless compositor.
  # Both programs with Qt's own client-buffer integration, the one Qt
  # chooses by default.
  export QT_QPA_PLATFORM=wayland QT_IM_MODULE=none QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl
  echo "Start to first frame painted (Wayland, headless weston, Qt's own integration), $display_runs runs each:"
  pairs "$display_runs" painted python3 window/testkit/weston.py --seconds 3600
else
  echo "Wayland rows left out: weston not found"
fi
