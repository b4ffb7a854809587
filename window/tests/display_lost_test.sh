#!/bin/sh
# on_display.py when its display server dies under the command: the run
# fails, what the server printed is shown, and the command ran once only
# (a second run on a new display could pass where the first would not).
# The command crashes its own Xvfb (SIGSEGV, as a crash would) and ends
# with status 0.
#
#   display_lost_test.sh ON_DISPLAY.PY
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
python3 "$1" sh -c 'echo run >>"$0"; pkill -SEGV -P "$PPID" -x Xvfb; sleep 2' "$work/runs" \
  2>"$work/err" || status=$?
cat "$work/err"
fail=0
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; fail=1; }
runs=$(wc -l <"$work/runs")
[ "$runs" -eq 1 ] || { echo "FAIL: the command ran $runs times, not once"; fail=1; }
grep -q "^on_display: FAIL: the display server :[0-9]* ended (" "$work/err" ||
  { echo "FAIL: no report of the display server's end"; fail=1; }
grep -q "Caught signal 11" "$work/err" || { echo "FAIL: what Xvfb printed is not shown"; fail=1; }
exit "$fail"
