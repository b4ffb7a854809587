#!/bin/sh
# Drives the built program on an X display (DISPLAY, e.g. from xvfb-run)
# as a user would: types a frequency, clicks Calculate, then Close, and
# passes the program's exit status on.
#   run_real_program.sh <path to sloperwin>
set -eu
program=$1

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Антенна SLOPER' | head -n 1)
if [ -z "$window" ]; then
  echo "no window titled 'Антенна SLOPER' appeared" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
# Places inside the window: the entry field, then the two buttons.
xdotool mousemove --window "$window" 130 251 click 1
xdotool type --delay 20 7050
xdotool mousemove --window "$window" 72 360 click 1
sleep 0.3
xdotool mousemove --window "$window" 200 360 click 1

status=0
wait "$pid" || status=$?
echo "sloperwin ended with $status"
exit "$status"
