#!/usr/bin/env python3
"""Drives the built program on an X display (DISPLAY, e.g. from
window/testkit/on_display.py) as a user would: types a frequency and clicks
Calculate, checks the results the window then shows (read through AT-SPI,
so inside a D-Bus session), clicks Close, and passes the program's exit
status on.

    run_real_program.py <path to sloperwin>
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "testkit"))
from ui_layout import frame  # noqa: E402
from x_display import click, find_window, type_text, wait_for  # noqa: E402

# What the window shows for 7050 kHz.
RESULTS = ["L: 40.49 m.", "A: 30.37 m.", "B: 10.12 m.", "R = 75 Om."]


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        window = wait_for("the window", lambda: find_window(frame().title), 20.0, process)[0]
        click(window, "Edit1")
        type_text("7050")
        click(window, "Button1")
        shown = subprocess.run([sys.executable, os.path.join(here, "shown_results.py"), str(process.pid)],
                               capture_output=True, text=True)
        if shown.returncode != 0:
            raise RuntimeError("no results shown after Calculate: " + shown.stdout + shown.stderr)
        lines = shown.stdout.splitlines()
        missing = [line for line in RESULTS if line not in lines]
        if missing:
            raise RuntimeError("the window shows no %r; it shows %r" % (missing, lines))
        print("the window shows the results for 7050 kHz")
        click(window, "Button2")
        status = process.wait(timeout=20)
        print("sloperwin ended with", status)
        return status
    finally:
        if process.poll() is None:
            process.kill()


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print("run_real_program:", error, file=sys.stderr)
        sys.exit(1)
