#!/usr/bin/env python3
"""Drives sloperwin.exe under Wine on an X display as a user would.

    wine_program_test.py [--reference REF.ppm] [--scale N] [--shot OUT.png]
                         WINE PROGRAM.exe

Waits for the window, checks its size at the display's scale N, types 7050
and clicks Calculate: the result lines must show in their crimson. With a
reference (the window as the platform tests painted it after the same
calculation, their results checked there), the screen must equal it,
control by control. The screen is kept as OUT.png. Then types "abc", waits
for the "Error" box and closes it with Enter, and clicks Close: the program
must end with status 0.

Needs DISPLAY (on_display.py), xdotool and xwd.
"""
import argparse
import os
import struct
import subprocess
import sys
import time
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit"))
from ui_layout import controls, frame  # noqa: E402
from waiting import wait_for  # noqa: E402

TITLE = "Антенна SLOPER"
DEADLINE = 60.0


def xdotool(*args, check=True):
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout.split()


def visible_window(name):
    return xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)


def geometry(window):
    """Position and size of an X window on the screen."""
    values = dict(line.split("=") for line in
                  xdotool("getwindowgeometry", "--shell", window))
    return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))


def screenshot():
    """The root window as rows of (r, g, b) bytes: (width, height, rows)."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits, stride, ncolors = header[7], header[11], header[12], header[19]
    if bits not in (24, 32):
        raise RuntimeError("xwd gave %d bits per pixel" % bits)
    step = bits // 8
    pixels = data[size + 12 * ncolors:]
    rows = []
    for y in range(height):
        line = pixels[y * stride:y * stride + step * width]
        if byte_order == 0:  # least significant byte first: B G R (x)
            b, g, r = line[0::step], line[1::step], line[2::step]
        else:  # (x) R G B
            r, g, b = line[step - 3::step], line[step - 2::step], line[step - 1::step]
        row = bytearray(3 * width)
        row[0::3], row[1::3], row[2::3] = r, g, b
        rows.append(bytes(row))
    return width, height, rows


def crop(image, left, top, width, height):
    _, _, rows = image
    return width, height, [row[3 * left:3 * (left + width)] for row in rows[top:top + height]]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError(path + " is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    rows = [data[pos + 3 * width * y:pos + 3 * width * (y + 1)] for y in range(height)]
    return width, height, rows


def write_png(path, image):
    width, height, rows = image
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def client_area(window, scale):
    """The window's client area on the screen: the X window Wine made for it."""
    left, top, width, height = geometry(window)
    described = frame()
    if (width, height) != (described.width * scale, described.height * scale):
        raise RuntimeError("the window is %d x %d, not %d x %d" %
                           (width, height, described.width * scale, described.height * scale))
    return left, top


def click(window, x, y, scale):
    xdotool("mousemove", "--window", window, str(x * scale), str(y * scale), "click", "1")


def run(wine, program, reference, scale, shot):
    process = subprocess.Popen([wine, program], stdin=subprocess.DEVNULL)
    try:
        window = wait_for("the window", lambda: visible_window(TITLE), DEADLINE, process)[0]
        left, top = wait_for("the window's size", lambda: client_area(window, scale), DEADLINE, process)
        # The entry field, the number, Calculate; the pointer then leaves the window.
        click(window, 130, 251, scale)
        xdotool("type", "--delay", "20", "7050")
        click(window, 72, 360, scale)
        xdotool("mousemove", "0", "0")
        size = (frame().width * scale, frame().height * scale)
        expected = read_ppm(reference) if reference else None
        if expected and expected[:2] != size:
            raise RuntimeError("the reference is %d x %d" % expected[:2])
        problems = []

        def results_shown():
            shown = crop(screenshot(), left, top, *size)
            problems.clear()
            # The result lines (24, 288) to (265, 337): crimson text.
            crimson = sum(1 for row in crop(shown, 24 * scale, 288 * scale, 241 * scale, 49 * scale)[2]
                          for i in range(0, len(row), 3)
                          if abs(row[i] - 0xDC) < 20 and abs(row[i + 1] - 0x14) < 20 and abs(row[i + 2] - 0x3C) < 20)
            if crimson < 20 * scale * scale:
                problems.append("no crimson results (%d pixels)" % crimson)
            for name, (x, y, w, h) in controls() if expected else []:
                box = (x * scale, y * scale, w * scale, h * scale)
                if crop(shown, *box)[2] != crop(expected, *box)[2]:
                    problems.append(name + " differs from the reference")
            return shown if not problems else None
        try:
            shown = wait_for("the results", results_shown, deadline=10)
        except RuntimeError:
            write_png(shot, crop(screenshot(), left, top, *size))
            raise RuntimeError("after Calculate: " + "; ".join(problems) + "; the screen is in " + shot)
        write_png(shot, shown)
        print("the results shown%s; the screen is in %s" % (
            ", every control as in the reference" if expected else "", shot))

        # Not a number: the error box, closed with Enter; the window stays.
        click(window, 130, 251, scale)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", "abc")
        click(window, 72, 360, scale)
        box = wait_for("the error box", lambda: visible_window("Error"), DEADLINE, process)[0]
        xdotool("windowactivate", "--sync", box, check=False)
        xdotool("key", "Return")
        wait_for("the error box to close", lambda: not visible_window("Error"), DEADLINE)
        if process.poll() is not None:
            raise RuntimeError("the program ended with the error box")
        print("the error box came and went with Enter")

        click(window, 200, 360, scale)
        status = process.wait(timeout=DEADLINE)
        print("Close: the program ended with status", status)
        return status
    finally:
        if process.poll() is None:
            process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--shot", default="sloperwin-wine.png")
    parser.add_argument("wine")
    parser.add_argument("program")
    args = parser.parse_args()
    return run(args.wine, args.program, args.reference, args.scale, args.shot)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print("wine_program_test:", error, file=sys.stderr)
        sys.exit(1)
