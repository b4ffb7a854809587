#!/bin/sh
# Runs a selection of tests RUNS times in a row beside BUSY processes that
# keep a core busy each, and prints the failures out of the runs, those of
# each failing test, and the load average at the start and at the end.
# Each run's output is kept in DIR/run-N.log.
#
#   bench/under_load.sh RUNS BUSY DIR CTEST-ARGUMENT...
#
# Example (the X window tests, 20 runs beside two busy processes):
#   bench/under_load.sh 20 2 build/load-x11 --test-dir build/dev -L '^display$' -LE '^wayland$'
# prints, say, "20 runs, 0 failed" and, for each test that failed, "NAME: 1 of 20".
set -eu
[ $# -ge 4 ] || { echo "usage: $0 RUNS BUSY DIR CTEST-ARGUMENT..." >&2; exit 2; }
runs=$1 busy=$2 dir=$3
shift 3
mkdir -p "$dir"
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done' EXIT
i=0
while [ "$i" -lt "$busy" ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
failed=0
: >"$dir/failed-tests"
i=1
while [ "$i" -le "$runs" ]; do
  if ctest --output-on-failure "$@" >"$dir/run-$i.log" 2>&1; then
    echo "run $i: passed"
  else
    failed=$((failed + 1))
    # ctest's summary names each failed test: "  84 - NAME (Failed)".
    sed -n '/tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$dir/run-$i.log" | tee -a "$dir/failed-tests" |
      sed "s/^/run $i: FAILED /"
    grep -q "tests FAILED:" "$dir/run-$i.log" || echo "run $i: FAILED, no test named (see $dir/run-$i.log)"
  fi
  i=$((i + 1))
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$runs runs, $failed failed"
sort "$dir/failed-tests" | uniq -c | while read -r count name; do echo "$name: $count of $runs"; done
[ "$failed" -eq 0 ]
