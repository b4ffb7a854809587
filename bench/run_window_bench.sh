#!/bin/sh
# Start-up figures of the windowed program beside a bare Qt window with the
# same controls built in code (which keeps all of Qt's defaults): to the
# window shown, and to its first frame painted; on Qt's offscreen platform,
# on X (Xvfb) and natively under Wayland (a headless weston, as the tests
# run it).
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
cmake --build "$build" -j"$(nproc)" --target window_startup window_baseline
export LC_ALL=C.UTF-8

# pairs runs moment: both programs in turn, ended at the moment named.
pairs() {
  bench/in_turn.py "$1" /dev/null sloperwin "bare window" \
    -- "$build/bench/window_startup" $2 -- "$build/bench/window_baseline" $2
}

export QT_QPA_PLATFORM=offscreen
echo "Start to window shown (offscreen), $runs runs each:"
pairs "$runs" ""
echo "Start to first frame painted (offscreen), $runs runs each:"
pairs "$runs" painted

if command -v xvfb-run >/dev/null; then
  export QT_QPA_PLATFORM=xcb
  echo "Start to first frame painted (X, Xvfb), $display_runs runs each:"
  xvfb-run -a -s "-screen 0 1280x1024x24" bench/in_turn.py "$display_runs" /dev/null sloperwin "bare window" \
    -- "$build/bench/window_startup" painted -- "$build/bench/window_baseline" painted
else
  echo "X rows left out: xvfb-run not found"
fi

if command -v weston >/dev/null; then
  # One headless compositor for all runs; no input method (none is there).
  # Only the first frame: ended at the window shown (before the compositor
  # has configured it), the runs did not end under the headless compositor.
  export QT_QPA_PLATFORM=wayland QT_IM_MODULE=none
  unset QT_WAYLAND_CLIENT_BUFFER_INTEGRATION
  echo "Start to first frame painted (Wayland, headless weston), $display_runs runs each:"
  python3 window/testkit/weston.py bench/in_turn.py "$display_runs" /dev/null sloperwin "bare window" \
    -- "$PWD/$build/bench/window_startup" painted -- "$PWD/$build/bench/window_baseline" painted
else
  echo "Wayland rows left out: weston not found"
fi
