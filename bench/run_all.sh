#!/bin/sh
# Every whole-program figure of bench/README.md on this machine's Debian
# release, one command: the console beside its floor programs
# (run_console_bench.sh); the window beside a bare Qt window, offscreen, on
# X and under Wayland (run_window_bench.sh); and on the release that builds
# the Windows programs (tools/releases.sh) both programs for Windows under
# Wine (run_windows_bench.sh), and on the one that builds the web page its
# figures (run_web_bench.sh). Each figure is taken five times in a row,
# with the date and the load average beside it (bench/in_turn.py); the
# output goes to the terminal and to build/bench-<release>-<date>.txt.
#   bench/run_all.sh
#   REPEATS=n: another number of repeats; RUNS, DISPLAY_RUNS, WINE_RUNS: pairs
#   per measure offscreen, on a display and under Wine (the scripts' own defaults)
# Wants the machine to itself: other work beside it moves the figures.
set -eu
cd "$(dirname "$0")/.."
. tools/releases.sh
export REPEATS="${REPEATS:-5}"
mkdir -p build
log=build/bench-$this_release-$(date -u +%Y%m%dT%H%M%SZ).txt

all() {
  start=$(date +%s)
  echo "Debian $(cat /etc/debian_version) ($this_release), Qt $(dpkg-query -W -f '${Version}' qt6-base-dev 2>/dev/null)," \
    "$(nproc) processors; $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  echo "== The console program"
  bench/run_console_bench.sh
  echo
  echo "== The window program"
  bench/run_window_bench.sh
  case " $(release_stages "$this_release") " in
    *" windows "*)
      echo
      echo "== Both programs for Windows, under Wine"
      bench/run_windows_bench.sh
      ;;
    *) echo "(The Windows programs are built and measured on another release: tools/releases.sh.)" ;;
  esac
  if [ "$this_release" = "$web_release" ]; then
    echo
    echo "== The web page, in headless Chromium"
    bench/run_web_bench.sh
  else
    echo "(The web page is built and measured on another release: tools/releases.sh.)"
  fi
  echo
  echo "All figures in $(($(date +%s) - start)) s; ended $(date -u '+%Y-%m-%d %H:%M UTC')," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# The status is that of the figures, not of tee.
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT
{ all; echo $? >"$status_file"; } 2>&1 | tee "$log"
status=$(cat "$status_file")
echo "Written to $log"
exit "${status:-1}"
