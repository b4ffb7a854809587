#!/usr/bin/env python3
"""Runs two commands in turn, RUNS times each, with the same standard input,
so that a drift of the machine's speed touches both alike. Prints each
one's median wall time, median processor time (user and system, of the
command and the processes it waited for) and peak resident memory (of one
more run, under GNU time), and the ratios (times: the medians of the
per-pair ratios).

usage: in_turn.py RUNS INPUT NAME_A NAME_B -- COMMAND_A... -- COMMAND_B...

With REPEATS=n in the environment the whole measure is taken n times in a
row, and a last line gives the median of the n ratios and their spread
around it, in per cent: "ratio over 5 repeats: wall 1.21 (-2.1 % to
+3.0 %), processor 1.20 (-1.8 % to +2.5 %)". The first and the last line
give the date and the load average (of one minute) when the measure began
and ended: "started 2027-01-03 09:40 UTC, load average 0.31".
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


# A run that has not ended after RUN_SECONDS is stopped and taken again, up
# to TRIES runs in all: Qt's Wayland client, 6.4's and 6.8's alike
# (docs/qt-wayland-exit-hang/README.md), now and then does not end at exit (the bare window as
# often as the program; with 6.4 about one run in a hundred on a busy
# machine), and such a run tells nothing of the start. The
# figures say how many runs were stopped.
RUN_SECONDS = 30.0
TRIES = 3
stopped = {}  # by the name of the command


def stop(session):
    try:
        os.killpg(session, signal.SIGKILL)
    except ProcessLookupError:
        pass


def watched(name, command, input_path):
    """The wall time and resource usage of one run of `command` that ended
    with status 0, taken again when a run is stopped."""
    for _ in range(TRIES):
        with open(input_path, "rb") as stdin:
            start = time.perf_counter()
            # A session of its own, so that the whole run can be stopped.
            process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
            watchdog = threading.Timer(RUN_SECONDS, stop, (process.pid,))
            watchdog.start()
            _, status, usage = os.wait4(process.pid, 0)
            wall = time.perf_counter() - start
            watchdog.cancel()
            process.returncode = os.waitstatus_to_exitcode(status)
        if wall >= RUN_SECONDS:
            stopped[name] = stopped.get(name, 0) + 1
            continue
        if process.returncode != 0:
            raise subprocess.CalledProcessError(process.returncode, command)
        return wall, usage
    raise subprocess.TimeoutExpired(command, RUN_SECONDS)


def once(name, command, input_path):
    """The wall time and the processor time of one run, in seconds."""
    wall, usage = watched(name, command, input_path)
    return wall, usage.ru_utime + usage.ru_stime


def peak_kib(name, command, input_path):
    # GNU time reports the command's own peak, not that of this forked Python.
    with tempfile.NamedTemporaryFile("r") as out:
        watched(name, ["/usr/bin/time", "-f", "%M", "-o", out.name] + command, input_path)
        return int(out.read().split()[-1])


def measure(runs, input_path, name_a, name_b, command_a, command_b):
    """One measure: RUNS pairs in turn; prints it, returns the two ratios."""
    a, b = [], []
    stopped.clear()
    for _ in range(runs):
        a.append(once(name_a, command_a, input_path))
        b.append(once(name_b, command_b, input_path))
    peak_a, peak_b = peak_kib(name_a, command_a, input_path), peak_kib(name_b, command_b, input_path)
    for name, runs_of, peak in ((name_a, a, peak_a), (name_b, b, peak_b)):
        wall = statistics.median(w for w, _ in runs_of) * 1e3
        cpu = statistics.median(c for _, c in runs_of) * 1e3
        note = f"   ({stopped[name]} runs stopped after {RUN_SECONDS:.0f} s, taken again)" if name in stopped else ""
        print(f"  {name:<14} {wall:10.1f} ms   processor {cpu:8.2f} ms   peak {peak} KiB{note}")
    wall_ratio = statistics.median(x[0] / y[0] for x, y in zip(a, b))
    cpu_ratio = statistics.median(x[1] / y[1] for x, y in zip(a, b) if y[1] > 0)
    print(f"  {'ratio':<14} {wall_ratio:10.2f}      processor {cpu_ratio:8.2f}      memory {peak_a / peak_b:.2f}",
          flush=True)
    return wall_ratio, cpu_ratio


def spread(values):
    """The median, and the lowest and highest value around it in per cent."""
    middle = statistics.median(values)
    return f"{middle:.2f} ({(min(values) / middle - 1) * 100:+.1f} % to {(max(values) / middle - 1) * 100:+.1f} %)"


def moment(what):
    """One line: the date and time (UTC) and the load average of one minute."""
    when = time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime())
    return f"  {what} {when}, load average {os.getloadavg()[0]:.2f}"


def main():
    runs, input_path, name_a, name_b = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    rest = sys.argv[5:]
    split = rest.index("--", 1)
    command_a, command_b = rest[1:split], rest[split + 1:]
    repeats = int(os.environ.get("REPEATS", "1"))
    print(moment("started"), flush=True)
    ratios = [measure(runs, input_path, name_a, name_b, command_a, command_b) for _ in range(repeats)]
    if repeats > 1:
        print(f"  ratio over {repeats} repeats: wall {spread([w for w, _ in ratios])}, "
              f"processor {spread([c for _, c in ratios])}")
    print(moment("ended"), flush=True)


main()
