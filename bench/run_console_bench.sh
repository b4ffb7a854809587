#!/bin/sh
# Whole-run figures of the console program, printed beside floor programs
# that read the same lines and write the same bytes: console_floor (C++,
# a write at every line end, as the console program once did), and the C
# floors console_floor_buffered (64 KiB block reads, fully buffered
# writes) and startup_floor (one write).
#   bench/run_console_bench.sh [build-dir]     (default: build/perf)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/perf}
if [ ! -x "$build/bench/startup_floor" ]; then
  cmake --preset perf >/dev/null
  cmake --build --preset perf -j"$(nproc)" --target sloperconsole console_floor \
    console_floor_buffered startup_floor sloper_bench
fi
program="$build/console/sloperconsole"
floor="$build/bench/console_floor"
cfloor="$build/bench/console_floor_buffered"
onewrite="$build/bench/startup_floor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs run without a controlling terminal, so neither waits for a key.
#   same_bytes INPUT FLOOR
same_bytes() {
  setsid -w "$program" <"$1" >"$work/a"
  setsid -w "$2" <"$1" >"$work/b"
  cmp -s "$work/a" "$work/b" && echo "same bytes" || echo "OUTPUT DIFFERS"
}

python3 - "$work/rejections" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"not a number\n999.5\n" * 500000 + b"7050\n")
PY
echo "1,000,000 rejected lines, then one accepted, 5 runs each ($(same_bytes "$work/rejections" "$floor")):"
bench/in_turn.py 5 "$work/rejections" sloperconsole floor \
  -- setsid -w "$program" -- setsid -w "$floor"
echo "The same, beside the C floor, 9 runs each ($(same_bytes "$work/rejections" "$cfloor")):"
bench/in_turn.py 9 "$work/rejections" sloperconsole c-floor \
  -- setsid -w "$program" -- setsid -w "$cfloor"

# From start to the first prompt: with no input each program writes the
# opening screen and the prompt, finishes the line and ends.
echo "Start to first prompt, 300 runs each ($(same_bytes /dev/null "$floor")):"
bench/in_turn.py 300 /dev/null sloperconsole floor \
  -- setsid -w "$program" -- setsid -w "$floor"
echo "The same, beside the one-write C floor, 300 runs each ($(same_bytes /dev/null "$onewrite")):"
bench/in_turn.py 300 /dev/null sloperconsole one-write \
  -- "$program" -- "$onewrite"
# The processor time alone, which a busy machine disturbs less.
command -v perf >/dev/null && echo "Processor time (perf stat, 300 runs each):"
command -v perf >/dev/null && for p in "$program" "$onewrite"; do
  printf '  %-14s %s ms task-clock\n' "$(basename "$p")" \
    "$(perf stat -r 300 -x, -e task-clock "$p" </dev/null 2>&1 >/dev/null | tail -1 | cut -d, -f1)"
done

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
