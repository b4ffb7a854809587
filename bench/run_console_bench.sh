#!/bin/sh
# Whole-run figures of the console program, printed beside a floor program
# that reads the same lines and writes the same bytes.
#   bench/run_console_bench.sh [build-dir]     (default: build/perf)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/perf}
if [ ! -x "$build/bench/console_floor" ]; then
  cmake --preset perf >/dev/null
  cmake --build --preset perf -j"$(nproc)" --target sloperconsole console_floor sloper_bench
fi
program="$build/console/sloperconsole"
floor="$build/bench/console_floor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs run without a controlling terminal, so neither waits for a key.
same_bytes() {
  setsid -w "$program" <"$1" >"$work/a"
  setsid -w "$floor" <"$1" >"$work/b"
  cmp -s "$work/a" "$work/b" && echo "same bytes" || echo "OUTPUT DIFFERS"
}

python3 - "$work/rejections" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"not a number\n999.5\n" * 500000 + b"7050\n")
PY
echo "1,000,000 rejected lines, then one accepted, 5 runs each ($(same_bytes "$work/rejections")):"
bench/in_turn.py 5 "$work/rejections" sloperconsole floor \
  -- setsid -w "$program" -- setsid -w "$floor"

# From start to the first prompt: with no input each program writes the
# opening screen and the prompt, finishes the line and ends.
echo "Start to first prompt, 300 runs each ($(same_bytes /dev/null)):"
bench/in_turn.py 300 /dev/null sloperconsole floor \
  -- setsid -w "$program" -- setsid -w "$floor"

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
