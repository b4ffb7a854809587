#!/usr/bin/env python3
"""Moves the pointer onto the entry field of entry_frame.exe and off it,
ROUNDS times each, and reads the middle of the field's top edge from the
screen (xwd): at once after each move, and 0.5 s after it, by which time the
style's transition has long ended. Prints how often the edge was missing
(the frame drawn as its corners only) at each time. Needs DISPLAY, xdotool
and xwd; the field at 56, 40 in the window, 161 x 22.

    hover.py ROUNDS COMMAND...    (COMMAND starts entry_frame.exe)
"""
import struct
import subprocess
import sys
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
    program = subprocess.Popen(sys.argv[2:])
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
        for _ in range(rounds):
            for target in ((left + x + w // 2, top + y + h // 2), (left + 5, top + 5)):
                xdotool("mousemove", str(target[0]), str(target[1]))
                early += pixel(*edge) == (255, 255, 255)
                time.sleep(0.5)
                late += pixel(*edge) == (255, 255, 255)
        print("edge missing at once after a move: %d of %d; 0.5 s after it: %d of %d"
              % (early, 2 * rounds, late, 2 * rounds))
    finally:
        program.terminate()
        program.wait()


if __name__ == "__main__":
    main()
