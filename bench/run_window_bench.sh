#!/bin/sh
# Start-up figures of the windowed program on Qt's offscreen platform, beside
# a bare Qt window with the same controls built in code.
#   bench/run_window_bench.sh [build-dir]     (default: build/perf)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/perf}
if [ ! -x "$build/bench/window_startup" ]; then
  cmake --preset perf >/dev/null
  cmake --build --preset perf -j"$(nproc)" --target window_startup window_baseline
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
program="$build/bench/window_startup"
baseline="$build/bench/window_baseline"

# The two run in turn, so that a drift of the machine's speed touches both.
echo "Start to window shown (offscreen), medians of 40 runs each, in turn:"
python3 - "$program" "$baseline" <<'PY'
import statistics, subprocess, sys, time
def once(path):
    t = time.perf_counter()
    subprocess.run([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t
a, b = [], []
for _ in range(40):
    a.append(once(sys.argv[1]))
    b.append(once(sys.argv[2]))
print(f"  sloperwin      {statistics.median(a) * 1e3:.1f} ms")
print(f"  bare window    {statistics.median(b) * 1e3:.1f} ms")
print(f"  ratio          {statistics.median(x / y for x, y in zip(a, b)):.2f} (median of the pairs)")
PY

peak_kib() {
  out=$(mktemp)
  /usr/bin/env time -f '%M' -o "$out" "$@" >/dev/null 2>&1
  cat "$out"
  rm -f "$out"
}
m_prog=$(peak_kib "$program")
m_base=$(peak_kib "$baseline")
echo "Peak resident memory:"
echo "  sloperwin      ${m_prog} KiB"
echo "  bare window    ${m_base} KiB"
python3 -c "print(f'  ratio          {$m_prog / $m_base:.2f}')"
