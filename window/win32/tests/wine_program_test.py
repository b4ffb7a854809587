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
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit"))
from ui_layout import controls, frame  # noqa: E402
from x_display import (click, crop, find_window, geometry, read_ppm, screenshot,  # noqa: E402
                       type_text, wait_for, write_png, xdotool)

TITLE = frame().title
DEADLINE = 60.0


def client_area(window, scale):
    """The window's client area on the screen: the X window Wine made for it."""
    left, top, width, height = geometry(window)
    described = frame()
    if (width, height) != (described.width * scale, described.height * scale):
        raise RuntimeError("the window is %d x %d, not %d x %d" %
                           (width, height, described.width * scale, described.height * scale))
    return left, top


def run(wine, program, reference, scale, shot):
    process = subprocess.Popen([wine, program], stdin=subprocess.DEVNULL)
    try:
        window = wait_for("the window", lambda: find_window(TITLE), DEADLINE, process)[0]
        left, top = wait_for("the window's size", lambda: client_area(window, scale), DEADLINE, process)
        # The entry field, the number, Calculate; the pointer then leaves the window.
        click(window, "Edit1", scale)
        type_text("7050")
        click(window, "Button1", scale)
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
            shown = wait_for("the results", results_shown, deadline=30)
        except RuntimeError:
            write_png(shot, crop(screenshot(), left, top, *size))
            raise RuntimeError("after Calculate: " + "; ".join(problems) + "; the screen is in " + shot)
        write_png(shot, shown)
        print("the results shown%s; the screen is in %s" % (
            ", every control as in the reference" if expected else "", shot))

        # Not a number: the error box, closed with Enter; the window stays.
        click(window, "Edit1", scale)
        xdotool("key", "ctrl+a")
        type_text("abc")
        click(window, "Button1", scale)
        box = wait_for("the error box", lambda: find_window("Error"), DEADLINE, process)[0]
        xdotool("windowactivate", "--sync", box, check=False)
        xdotool("key", "Return")
        wait_for("the error box to close", lambda: not find_window("Error"), DEADLINE)
        if process.poll() is not None:
            raise RuntimeError("the program ended with the error box")
        print("the error box came and went with Enter")

        click(window, "Button2", scale)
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
