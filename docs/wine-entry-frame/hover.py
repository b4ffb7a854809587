#!/usr/bin/env python3
"""Moves the pointer onto the entry field of entry_frame.exe and off it,
ROUNDS times each, and reads the middle of the field's top edge from the
screen (xwd): at once after each move, and 0.5 s after it, by which time the
style's transition has long ended (when it is missing then, 3 s later once
more). Prints how often the edge was missing (the frame drawn as its corners
only) at each time; for each time it stayed missing, what the window's
backing store held there and whether the field was repainted after its
transition ended (from what the program prints). Needs DISPLAY, xdotool and
xwd; the field at 56, 40 in the window, 161 x 22.

    hover.py ROUNDS COMMAND...    (COMMAND starts entry_frame.exe)
"""
import struct
import subprocess
import sys
import tempfile
import time

FIELD = (56, 40, 161, 22)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def pixel(x, y):
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    header = struct.unpack(">25I", data[:100])
    at = header[0] + 12 * header[19] + y * header[12] + header[11] // 8 * x
    if header[7] == 0:  # least significant byte first: B G R
        return data[at + 2], data[at + 1], data[at]
    return tuple(data[at + header[11] // 8 - 3:at + header[11] // 8])


def main():
    rounds = int(sys.argv[1])
    output = tempfile.TemporaryFile("w+")
    program = subprocess.Popen(sys.argv[2:], stdout=output)
    try:
        until = time.monotonic() + 60
        while not xdotool("search", "--onlyvisible", "--name", "^entry frame$"):
            if time.monotonic() > until or program.poll() is not None:
                sys.exit("no window")
            time.sleep(0.1)
        window = xdotool("search", "--onlyvisible", "--name", "^entry frame$")[0]
        time.sleep(1)
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window))
        left, top = int(geometry["X"]), int(geometry["Y"])
        x, y, w, h = FIELD
        edge = (left + x + w // 2, top + y)
        settled = pixel(*edge)
        print("the top edge at rest:", "%02x%02x%02x" % settled)
        early = late = 0
        stuck_at = []
        for _ in range(rounds):
            for target in ((left + x + w // 2, top + y + h // 2), (left + 5, top + 5)):
                xdotool("mousemove", str(target[0]), str(target[1]))
                early += pixel(*edge) == (255, 255, 255)
                time.sleep(0.5)
                if pixel(*edge) == (255, 255, 255):
                    late += 1
                    time.sleep(3)
                    if pixel(*edge) == (255, 255, 255):
                        stuck_at.append(time.time())
    finally:
        program.terminate()
        program.wait()
    output.seek(0)
    events = [(int(line.split()[-1]) / 1000, line.split()[:-1]) for line in output.read().splitlines()
              if line.split()[:1] in (["started"], ["ended"], ["painted"], ["stored"])]
    # For each time the edge stayed missing: what the backing store held
    # then, and whether the field was repainted after the transition ended.
    judged = []
    for at in stuck_at:
        before = [(t, what) for t, what in events if t <= at]
        stored = next((what[1] for t, what in reversed(before) if what[0] == "stored"), "?")
        started = max((t for t, what in before if what[0] == "started"), default=None)
        ended = max((t for t, what in before if what[0] == "ended"), default=None)
        if started is None or ended is None or ended < started:
            judged.append(stored + "/transition not ended")
            continue
        repainted = any(what[0] == "painted" and t >= ended for t, what in before)
        judged.append("%s/%s" % (stored, "repainted" if repainted else "not repainted"))
    print("of %d moves, the edge missing at once after the move: %d; 0.5 s after it: %d; 3.5 s after it: %d"
          % (2 * rounds, early, late, len(stuck_at)))
    if judged:
        print("  each of these: the backing store's pixel / the field after its transition's end:", ", ".join(judged))


if __name__ == "__main__":
    main()
