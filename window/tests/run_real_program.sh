#!/bin/sh
# Drives the built program on an X display (DISPLAY, e.g. from window/testkit/on_display.py)
# as a user would: types a frequency and clicks Calculate, checks the
# results the window then shows (read through AT-SPI, so inside a D-Bus
# session), clicks Close, and passes the program's exit status on.
#   run_real_program.sh <path to sloperwin> <python3>
set -eu
program=$1
python=$2
here=$(dirname "$0")
# The title and places inside the window, from its description: the
# middles of the entry field and of the two buttons.
title=$("$python" "$here/../testkit/ui_layout.py" title)
at() { "$python" "$here/../testkit/ui_layout.py" centre "$1"; }
entry=$(at Edit1)
calculate=$(at Button1)
close=$(at Button2)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
fail() {
  echo "$*" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
}
window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
[ -n "$window" ] || fail "no window titled '$title' appeared"
# shellcheck disable=SC2086 # each place is two words, x and y
xdotool mousemove --window "$window" $entry click 1
xdotool type --delay 20 7050
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $calculate click 1

# The results for 7050 kHz, once they are shown.
shown=$("$python" "$here/shown_results.py" "$pid") || fail "no results shown after Calculate"
for line in "L: 40.49 m." "A: 30.37 m." "B: 10.12 m." "R = 75 Om."; do
  printf '%s\n' "$shown" | grep -qxF "$line" || fail "the window shows no '$line'; it shows:
$shown"
done
echo "the window shows the results for 7050 kHz"

# shellcheck disable=SC2086
xdotool mousemove --window "$window" $close click 1
status=0
wait "$pid" || status=$?
echo "sloperwin ended with $status"
exit "$status"
