#!/bin/sh
# Runs a Qt program RUNS times (default 300) in one headless weston, beside
# two busy processes (one per core of a two-core machine). Without
# PROGRAM it builds and runs qt-wayland-exit-hang.cpp (beside it), a bare Qt
# window that quits at its first paint; with PROGRAM (the window program's
# start-up benchmark, say: build/dev/bench/window_startup painted) it runs
# that. A run still going after 20 s counts as hung: the threads of the
# first such run are printed with gdb, and every hung run is killed. Prints
# how many runs hung, ended with a status other than 0, and ended by
# themselves once their clean-up was stuck (the window program's bounded
# wait, which says so on its error stream); exits 1 when any hung or
# failed.
# Needs g++, qt6-base-dev, qt6-wayland, weston and gdb.
#   docs/qt-wayland-exit-hang/qt-wayland-exit-hang.sh [RUNS [PROGRAM [ARGUMENT...]]]
set -eu
runs=${1:-300}
[ $# -eq 0 ] || shift
work=$(mktemp -d)
chmod 700 "$work"
if [ $# -eq 0 ]; then
  g++ -std=c++17 -fPIC "$(dirname "$0")/qt-wayland-exit-hang.cpp" -o "$work/exit-hang" \
    $(pkg-config --cflags --libs Qt6Gui)
  set -- "$work/exit-hang"
fi
export XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-exit-hang QT_QPA_PLATFORM=wayland
weston --backend=headless-backend.so --socket=$WAYLAND_DISPLAY --idle-time=0 --log="$work/weston.log" &
weston=$!
while [ ! -e "$work/$WAYLAND_DISPLAY" ]; do sleep 0.1; done
yes >/dev/null & busy1=$!
yes >/dev/null & busy2=$!
hung=0
failed=0
bounded=0
for i in $(seq "$runs"); do
  "$@" 2>"$work/stderr" & program=$!
  tenths=0
  while kill -0 $program 2>/dev/null && [ $tenths -lt 200 ]; do sleep 0.1; tenths=$((tenths + 1)); done
  if kill -0 $program 2>/dev/null; then
    hung=$((hung + 1))
    echo "run $i: hung"
    [ $hung -gt 1 ] || gdb -p $program -batch -nx -ex "thread apply all bt" 2>/dev/null | grep -E '^(Thread|#)'
    kill -9 $program
    wait $program 2>/dev/null || true
    continue
  fi
  status=0
  wait $program || status=$?
  if [ $status -ne 0 ]; then
    failed=$((failed + 1))
    echo "run $i: status $status"
  fi
  if grep -q "clean-up did not end in time" "$work/stderr"; then
    bounded=$((bounded + 1))
    echo "run $i: ended by itself after $((tenths / 10)) s, its clean-up stuck"
  fi
done
kill $busy1 $busy2 $weston
rm -rf "$work"
echo "$hung of $runs runs hung, $failed ended with a status other than 0, $bounded ended by themselves with their clean-up stuck"
[ $hung -eq 0 ] && [ $failed -eq 0 ]
