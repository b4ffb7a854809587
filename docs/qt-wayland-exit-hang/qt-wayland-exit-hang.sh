#!/bin/sh
# Builds qt-wayland-exit-hang.cpp (beside it) and runs it RUNS times (default 300)
# in one headless weston, beside two busy processes (one per core of a
# two-core machine). A run still going after 20 s counts as hung: the
# threads of the first such run are printed with gdb, and every hung run is
# killed. Prints "H of RUNS runs hung" and exits 1 when H > 0.
# Needs g++, qt6-base-dev, qt6-wayland, weston and gdb.
#   docs/qt-wayland-exit-hang/qt-wayland-exit-hang.sh [RUNS]
set -eu
runs=${1:-300}
work=$(mktemp -d)
chmod 700 "$work"
g++ -std=c++17 -fPIC "$(dirname "$0")/qt-wayland-exit-hang.cpp" -o "$work/exit-hang" \
  $(pkg-config --cflags --libs Qt6Gui)
export XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-exit-hang QT_QPA_PLATFORM=wayland
weston --backend=headless-backend.so --socket=$WAYLAND_DISPLAY --idle-time=0 --log="$work/weston.log" &
weston=$!
while [ ! -e "$work/$WAYLAND_DISPLAY" ]; do sleep 0.1; done
yes >/dev/null & busy1=$!
yes >/dev/null & busy2=$!
hung=0
for i in $(seq "$runs"); do
  "$work/exit-hang" & program=$!
  tenths=0
  while kill -0 $program 2>/dev/null && [ $tenths -lt 200 ]; do sleep 0.1; tenths=$((tenths + 1)); done
  if kill -0 $program 2>/dev/null; then
    hung=$((hung + 1))
    echo "run $i: hung"
    [ $hung -gt 1 ] || gdb -p $program -batch -nx -ex "thread apply all bt" 2>/dev/null | grep -E '^(Thread|#)'
    kill -9 $program
  fi
  wait $program 2>/dev/null || true
done
kill $busy1 $busy2 $weston
rm -rf "$work"
echo "$hung of $runs runs hung"
[ $hung -eq 0 ]
