#!/bin/sh
# Start-up of both programs for Windows under Wine, on a virtual X display:
# the window program beside a bare Qt window cross-built the same way
# against the same Qt, to the window shown; sloperconsole.exe beside a
# one-write C++ program linked as it is (startup_floor_cxx.exe), to the
# first prompt, once both are seen to write the same bytes. Then the sizes
# of the download and the installer, and the time the cached Qt took to
# build.
#   bench/run_windows_bench.sh [runs]       (default: WINE_RUNS, else 20 pairs per row)
#   REPEATS=n: each row measured n times in a row (bench/in_turn.py)
# The console program hands two commands to Windows' command interpreter at
# its start ("color F1", "mode con lines=17 cols=70"), which the one-write
# program does not: under Wine most of its start is those two.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-${WINE_RUNS:-20}}
build=$PWD/build/windows-qt
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

if [ "$runs" = --on-display ]; then
  # The rows, run on the display that the script has started.
  runs=$2
  # One Wine server for all runs, as on a desktop where Wine is running.
  "$server" -p
  trap '"$server" -k' EXIT
  "$wine" "$build/bench/window_baseline.exe" >/dev/null 2>&1
  echo "Start to window shown under Wine (windows platform, Xvfb), $runs runs each:"
  bench/in_turn.py "$runs" /dev/null sloperwin "bare window" \
    -- "$wine" "$build/bench/window_startup.exe" -- "$wine" "$build/bench/window_baseline.exe"
  work=$(mktemp -d)
  "$wine" "$build/console/sloperconsole.exe" </dev/null >"$work/console" 2>/dev/null
  "$wine" "$build/bench/startup_floor_cxx.exe" </dev/null >"$work/floor" 2>/dev/null
  if ! cmp -s "$work/console" "$work/floor"; then
    echo "OUTPUT DIFFERS: sloperconsole.exe and startup_floor_cxx.exe: $(cmp "$work/console" "$work/floor" 2>&1)" >&2
    exit 1
  fi
  echo "Start to first prompt under Wine, beside the one-write C++ program, $runs runs each" \
    "(same bytes, $(wc -c <"$work/console") of them):"
  rm -rf "$work"
  bench/in_turn.py "$runs" /dev/null sloperconsole one-write-c++ \
    -- "$wine" "$build/console/sloperconsole.exe" -- "$wine" "$build/bench/startup_floor_cxx.exe"
  exit 0
fi

SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
export SLOPER_WINDOWS_QT
qt=$SLOPER_WINDOWS_QT
cmake --preset windows-qt >/dev/null
cmake --build --preset windows-qt -j"$(nproc)" >/dev/null
. cmake/wine-env.sh
export WINEPREFIX="$build/wine-prefix-96dpi"
export WINEPATH="Z:$build/qt-runtime/bin" LC_ALL=en_US.UTF-8
xvfb-run -a -s "-screen 0 2560x1600x24" "$PWD/bench/run_windows_bench.sh" --on-display "$runs"
echo "Sizes:"
ls -l "$build"/sloper-*-windows-*.zip "$build"/sloper-*-windows-*.msi | awk '{printf "  %s: %.1f MB (%d bytes)\n", $NF, $5 / 1e6, $5}'
echo "Qt for Windows: $(cat "$qt/.complete") on this machine ($qt)"
