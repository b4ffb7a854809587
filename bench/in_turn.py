#!/usr/bin/env python3
"""Runs two commands in turn, RUNS times each, with the same standard input,
so that a drift of the machine's speed touches both alike. Prints each
one's median wall time and peak resident memory (of one more run, under
GNU time), and the ratios (time: the median of the per-pair ratios).

usage: in_turn.py RUNS INPUT NAME_A NAME_B -- COMMAND_A... -- COMMAND_B...
"""
import statistics
import subprocess
import sys
import tempfile
import time


def once(command, input_path):
    with open(input_path, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def peak_kib(command, input_path):
    # GNU time reports the command's own peak, not that of this forked Python.
    with tempfile.NamedTemporaryFile("r") as out, open(input_path, "rb") as stdin:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + command, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return int(out.read().split()[-1])


def main():
    runs, input_path, name_a, name_b = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    rest = sys.argv[5:]
    split = rest.index("--", 1)
    command_a, command_b = rest[1:split], rest[split + 1:]
    a, b = [], []
    for _ in range(runs):
        a.append(once(command_a, input_path))
        b.append(once(command_b, input_path))
    peak_a, peak_b = peak_kib(command_a, input_path), peak_kib(command_b, input_path)
    for name, times, peak in ((name_a, a, peak_a), (name_b, b, peak_b)):
        print(f"  {name:<14} {statistics.median(times) * 1e3:10.1f} ms   peak {peak} KiB")
    time_ratio = statistics.median(x / y for x, y in zip(a, b))
    print(f"  {'ratio':<14} {time_ratio:10.2f}      memory {peak_a / peak_b:.2f}")


main()
