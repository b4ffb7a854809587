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

python3 - "$work/rejections" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"not a number\n999.5\n" * 500000 + b"7050\n")
PY

# Best of five wall-clock runs, in seconds.
best() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
args, stdin = sys.argv[2:], sys.argv[1]
times = []
for _ in range(5):
    with open(stdin, "rb") as f:
        t = time.perf_counter()
        subprocess.run(["setsid", "-w"] + args, stdin=f, stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - t)
print(f"{min(times):.4f}")
PY
}

cmp_out() {
  setsid -w "$program" <"$work/rejections" >"$work/a"
  setsid -w "$floor" <"$work/rejections" >"$work/b"
  cmp -s "$work/a" "$work/b" && echo "same bytes" || echo "OUTPUT DIFFERS"
}

t_prog=$(best "$work/rejections" "$program")
t_floor=$(best "$work/rejections" "$floor")
echo "1,000,000 rejected lines, then one accepted ($(cmp_out)):"
echo "  sloperconsole  ${t_prog} s"
echo "  floor          ${t_floor} s"
python3 -c "print(f'  ratio          {$t_prog / $t_floor:.2f}')"

# From start to the first prompt: the input is empty, so each program
# writes the opening screen and the prompt and ends. The two run in turn,
# so that a drift of the machine's speed touches both alike.
setsid -w "$program" </dev/null >"$work/a"
setsid -w "$floor" </dev/null >"$work/b"
same=$(cmp -s "$work/a" "$work/b" && echo "same bytes" || echo "OUTPUT DIFFERS")
echo "Start to first prompt, medians of 300 runs each, in turn ($same):"
python3 - "$program" "$floor" <<'PY'
import statistics, subprocess, sys, time
def once(path):
    t = time.perf_counter()
    subprocess.run(["setsid", "-w", path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t
a, b = [], []
for _ in range(300):
    a.append(once(sys.argv[1]))
    b.append(once(sys.argv[2]))
print(f"  sloperconsole  {statistics.median(a) * 1e3:.3f} ms")
print(f"  floor          {statistics.median(b) * 1e3:.3f} ms")
print(f"  ratio          {statistics.median(x / y for x, y in zip(a, b)):.2f} (median of the pairs)")
PY
m_prog=$( { /usr/bin/env time -f '%M' setsid -w "$program" </dev/null >/dev/null; } 2>&1 | tail -n 1)
m_floor=$( { /usr/bin/env time -f '%M' setsid -w "$floor" </dev/null >/dev/null; } 2>&1 | tail -n 1)
echo "Peak resident memory at start:"
echo "  sloperconsole  ${m_prog} KiB"
echo "  floor          ${m_floor} KiB"
python3 -c "print(f'  ratio          {$m_prog / $m_floor:.2f}')"

# Peak memory on one line of 1 GiB of digits, then end of input.
python3 - "$work/long" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    chunk = b"7" * (1 << 20)
    for _ in range(1024):
        f.write(chunk)
    f.write(b"\n")
PY
rss=$( { /usr/bin/env time -f '%M' setsid -w "$program" <"$work/long" >/dev/null; } 2>&1 | tail -n 1)
rss_small=$( { printf '7050\n' | /usr/bin/env time -f '%M' setsid -w "$program" >/dev/null; } 2>&1 | tail -n 1)
echo "Peak resident memory:"
echo "  one line of 1 GiB   ${rss} KiB"
echo "  one line '7050'     ${rss_small} KiB"
