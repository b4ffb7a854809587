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

median_ms() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
times = []
for _ in range(40):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - t)
print(f"{statistics.median(times) * 1e3:.1f}")
PY
}
t_prog=$(median_ms "$program")
t_base=$(median_ms "$baseline")
peak_kib() {
  out=$(mktemp)
  /usr/bin/env time -f '%M' -o "$out" "$@" >/dev/null 2>&1
  cat "$out"
  rm -f "$out"
}
m_prog=$(peak_kib "$program")
m_base=$(peak_kib "$baseline")
echo "Start to window shown (offscreen), median of 40 runs:"
echo "  sloperwin      ${t_prog} ms"
echo "  bare window    ${t_base} ms"
python3 -c "print(f'  ratio          {$t_prog / $t_base:.2f}')"
echo "Peak resident memory:"
echo "  sloperwin      ${m_prog} KiB"
echo "  bare window    ${m_base} KiB"
python3 -c "print(f'  ratio          {$m_prog / $m_base:.2f}')"
