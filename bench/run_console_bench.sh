#!/bin/sh
# Whole-run figures of the console program, printed beside floor programs
# that read the same lines and write the same bytes: console_floor_buffered
# (C: 64 KiB block reads, the ready reply copied into a 64 KiB output
# buffer for each rejected line) and startup_floor (C: the start-up screen
# in one write), each also built as C++ (..._cxx: loading the shared C++
# run-time library, as sloperconsole does). Their texts are the console
# test kit's, built into them. The programs are built first; the script
# stops with a non-zero status when a floor writes other bytes than
# sloperconsole. Each row is measured five times in a row (REPEATS,
# bench/in_turn.py), so that its spread shows.
#   bench/run_console_bench.sh [build-dir]     (default: build/perf)
set -eu
export REPEATS="${REPEATS:-5}"
cd "$(dirname "$0")/.."
build=${1:-build/perf}
if [ "$build" = build/perf ]; then
  cmake --preset perf >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target sloperconsole console_floor_buffered \
  console_floor_buffered_cxx startup_floor startup_floor_cxx >/dev/null
program="$build/console/sloperconsole"
cfloor="$build/bench/console_floor_buffered"
cxxfloor="$build/bench/console_floor_buffered_cxx"
onewrite="$build/bench/startup_floor"
onewritecxx="$build/bench/startup_floor_cxx"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs run without a controlling terminal, so neither waits for a
# key; their outputs must be the same bytes, else the figures mean nothing.
#   same_bytes INPUT FLOOR
same_bytes() {
  setsid -w "$program" <"$1" >"$work/a"
  setsid -w "$2" <"$1" >"$work/b"
  if ! cmp -s "$work/a" "$work/b"; then
    echo "OUTPUT DIFFERS: $program and $2 on $1: $(cmp "$work/a" "$work/b" 2>&1)" >&2
    exit 1
  fi
  echo "same bytes, $(wc -c <"$work/a") of them"
}

python3 - "$work/rejections" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"not a number\n999.5\n" * 5000000 + b"7050\n")
PY
checked=$(same_bytes "$work/rejections" "$cxxfloor")
checked=$(same_bytes "$work/rejections" "$cfloor")
echo "10,000,000 rejected lines, then one accepted, beside the C++ floor, 21 runs each, $REPEATS times ($checked):"
bench/in_turn.py 21 "$work/rejections" sloperconsole c++-floor \
  -- setsid -w "$program" -- setsid -w "$cxxfloor"
echo "The same beside the C floor:"
bench/in_turn.py 21 "$work/rejections" sloperconsole c-floor \
  -- setsid -w "$program" -- setsid -w "$cfloor"

# From start to the first prompt: with no input each program writes the
# opening screen and the prompt, finishes the line and ends.
checked=$(same_bytes /dev/null "$onewritecxx")
checked=$(same_bytes /dev/null "$onewrite")
echo "Start to first prompt, beside the one-write C++ program, 300 runs each, $REPEATS times ($checked):"
bench/in_turn.py 300 /dev/null sloperconsole one-write-c++ -- "$program" -- "$onewritecxx"
echo "The same, beside the one-write C program, 300 runs each, $REPEATS times:"
bench/in_turn.py 300 /dev/null sloperconsole one-write-c -- "$program" -- "$onewrite"
# Peak memory on one line of 1 GiB of digits, then the end of the input.
python3 - "$work/long" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    chunk = b"7" * (1 << 20)
    for _ in range(1024):
        f.write(chunk)
    f.write(b"\n")
PY
printf '7050\n' >"$work/short"
peak_kib() {
  /usr/bin/env time -f '%M' -o "$work/peak" setsid -w "$program" <"$1" >/dev/null
  cat "$work/peak"
}
echo "Peak resident memory of sloperconsole:"
echo "  one line of 1 GiB   $(peak_kib "$work/long") KiB"
echo "  one line '7050'     $(peak_kib "$work/short") KiB"
