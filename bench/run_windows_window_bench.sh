#!/bin/sh
# Start-up of the window program for Windows under Wine, on a virtual X
# display, beside a bare Qt window cross-built the same way against the same
# Qt: to the window shown. Prints the medians and their ratio, the sizes of
# the download and the installer, and the time the cached Qt took to build.
#   bench/run_windows_window_bench.sh [runs]       (default 60)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-60}
SLOPER_WINDOWS_QT=$(tools/qt-windows.sh)
export SLOPER_WINDOWS_QT
qt=$SLOPER_WINDOWS_QT
cmake --preset windows-qt >/dev/null
cmake --build --preset windows-qt -j"$(nproc)" >/dev/null
build=$PWD/build/windows-qt
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
. cmake/wine-env.sh
export WINEPREFIX="$build/wine-prefix-96dpi"
export WINEPATH="Z:$build/qt-runtime/bin" LC_ALL=en_US.UTF-8
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# One Wine server for all runs, as on a desktop where Wine is running.
xvfb-run -a -s "-screen 0 2560x1600x24" sh -c "
  $server -p
  $wine $build/bench/window_baseline.exe >/dev/null 2>&1
  echo 'Start to window shown under Wine (windows platform, Xvfb), $runs runs each:'
  bench/in_turn.py $runs /dev/null sloperwin 'bare window' \
    -- $wine $build/bench/window_startup.exe -- $wine $build/bench/window_baseline.exe
  $server -k"
echo "Sizes:"
ls -l "$build"/sloper-*-windows-*.zip "$build"/sloper-*-windows-*.msi | awk '{printf "  %s: %.1f MB (%d bytes)\n", $NF, $5 / 1e6, $5}'
echo "Qt for Windows: $(cat "$qt/.complete") on this machine ($qt)"
