#!/usr/bin/env python3
"""Reads sloperwin.exe under Wine through UI Automation, as a Windows screen
reader does, from another process: the project's own client (uia_client.exe,
IUIAutomation) prints the window's elements, and the table CASES says which
control type and name a user hears for each control, at the start and after
a calculation driven with keys.

    wine_uia_test.py WINE PROGRAM.exe CLIENT.exe

After the calculation, the announcement of the frequency and the results:
Qt raises it as a notification event (UiaRaiseNotificationEvent), which
Wine 10 takes and drops (its function is a stub, and its client has no
AddNotificationEventHandler), so no client can hear it; what Wine's trace
of that stub prints (WINEDEBUG=fixme+uiautomation, the program's standard
error) shows what the program raised.

Each run of the client is stopped after CLIENT_SECONDS. Needs DISPLAY
(on_display.py) and xdotool; the decimal separator of the results is the one of
LC_ALL's language (the comma for Russian, else the full stop).
"""
import os
import re
import subprocess
import tempfile
from collections import Counter
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit"))
from ui_layout import controls, text_of  # noqa: E402
from x_display import click, find_window, type_text, wait_for, xdotool  # noqa: E402

TITLE = "Антенна SLOPER"
DEADLINE = 60.0
CLIENT_SECONDS = 60
POINT = "," if os.environ.get("LC_ALL", "").startswith("ru") else "."

# (moment, control, UI Automation control type, name that a user hears).
# The buttons are named as their captions are spoken, the entry field by
# what it asks for; the labels by their texts; a result label, empty at
# the start, by its result after 7050.
CASES = [
    ("start", "TForm1", "Window", TITLE),
    ("start", "Label1", "Text", "РАСЧЕТ АНТЕННЫ ВОЛНОВОЙ SLOPER"),
    ("start", "Label2", "Text", "Введите рабочую частоту (кГц)"),
    ("start", "Label5", "Text", text_of("Label5")),  # the credit line: any text
    ("start", "Button1", "Button", "Рассчитать"),
    ("start", "Button2", "Button", "Закрыть"),
    ("start", "Edit1", "Edit", "Рабочая частота, кГц"),
    ("start", "Image1", "Image", "Схема антенны SLOPER"),
    ("start", "Label3", "Text", ""),
    ("start", "Label4", "Text", ""),
    ("start", "Label6", "Text", ""),
    ("start", "Label7", "Text", ""),
    ("after 7050", "Label3", "Text", "L: 40%s49 m." % POINT),
    ("after 7050", "Label4", "Text", "A: 30%s37 m." % POINT),
    ("after 7050", "Label6", "Text", "B: 10%s12 m." % POINT),
    ("after 7050", "Label7", "Text", "R = 75 Om."),
    ("after 7050", "Edit1", "Edit", "Рабочая частота, кГц"),
    ("after 7050", "Button1", "Button", "Рассчитать"),
]


# The announcement after 7050: the frequency as typed, then the results.
ANNOUNCED = "Частота 7050 кГц: L: 40%s49 m. A: 30%s37 m. B: 10%s12 m. R = 75 Om." % (POINT, POINT, POINT)
# Wine's trace of a call of its stub: the kind (4, Other), the processing
# (2, All: a polite announcement), the text and the activity, each text as
# Wine prints it (L"...", a character beyond ASCII as \NNNN, its code).
NOTIFICATION = re.compile(r'UiaRaiseNotificationEvent \(\w+, (\d+), (\d+), L"((?:[^"\\]|\\.)*)", L"[^"]*"\)')


def unescaped(text):
    """A text as Wine's debugstr_w printed it, back as it was: \\NNNN and
    \\xNN a character by its code, \\n, \\r, \\t, \\\\ and \\" themselves."""
    def character(match):
        code = match.group(1)
        if len(code) == 4 or len(code) == 3:
            return chr(int(code.lstrip("x"), 16))
        return {"n": "\n", "t": "\t", "r": "\r"}.get(code, code)
    return re.sub(r"\\([0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|.)", character, text)


def notifications(trace):
    """(kind, processing, text) of each notification the program raised."""
    trace.seek(0)
    found = [NOTIFICATION.search(line) for line in trace.read().decode("utf-8", "replace").splitlines()]
    return [(int(m.group(1)), int(m.group(2)), unescaped(m.group(3))) for m in found if m]


class Element:
    def __init__(self, fields):
        self.type, name, box = fields
        self.name = re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n"}.get(m.group(1), m.group(1)), name)
        self.box = tuple(int(v) for v in box.split(","))
        self.control = None  # the name of the control at the element's place

    def __repr__(self):
        return "%s %r at %s (%s)" % (self.type, self.name, self.box, self.control)


class Reading:
    """One reading of the window: its elements, the window first, each
    named after the control of the window description (Unit1.ui) at its
    top-left corner, and the element with the keyboard focus."""

    def __init__(self, output):
        self.elements = []
        self.focus = None
        for line in output.splitlines():
            depth, *fields = line.split("\t")
            if depth == "focus":
                self.focus = Element(fields)
            else:
                self.elements.append(Element(fields))
        if not self.elements:
            raise RuntimeError("the UI Automation client read no element")
        window = self.elements[0]
        window.control = "TForm1"
        # The client area's corner on the screen: where most elements meet
        # the place of a control (the window's own box may or may not take
        # in its frame).
        places = {(x, y): name for name, (x, y, _, _) in controls() if name != "TForm1"}
        corners = Counter((e.box[0] - x, e.box[1] - y) for e in self.elements[1:] for x, y in places)
        left, top = corners.most_common(1)[0][0] if corners else (window.box[0], window.box[1])
        # A control of no size (Label3 while empty) has no box: it is told
        # by its place in the order in which the window creates its
        # controls, which is the elements' order.
        order = [name for name, _ in controls() if name != "TForm1"]
        for i, element in enumerate(self.elements[1:]):
            element.control = places.get((element.box[0] - left, element.box[1] - top))
            if element.control is None and element.box[2:] == (0, 0) and len(self.elements) - 1 == len(order):
                element.control = order[i]


def read_window(wine, client):
    """The window as the client reads it."""
    try:
        done = subprocess.run([wine, client, TITLE, str(CLIENT_SECONDS // 2)], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=CLIENT_SECONDS)
    except subprocess.TimeoutExpired:
        raise RuntimeError("the UI Automation client did not end within %d s" % CLIENT_SECONDS)
    if done.returncode != 0:
        raise RuntimeError("the UI Automation client ended with status %d: %s" % (
            done.returncode, done.stderr.decode("utf-8", "replace").strip()))
    return Reading(done.stdout.decode("utf-8"))


def check(moment, reading):
    """What the table says for `moment` but the reading does not show."""
    problems = []
    for when, control, type_, name in CASES:
        if when != moment:
            continue
        found = [e for e in reading.elements if e.control == control]
        if len(found) != 1:
            problems.append("%s: %d elements at its place" % (control, len(found)))
        elif (found[0].type, found[0].name) != (type_, name):
            problems.append("%s: %s %r expected, UI Automation offers %r" % (control, type_, name, found[0]))
    return problems


def run(wine, program, client):
    trace = tempfile.TemporaryFile()
    process = subprocess.Popen([wine, program], stdin=subprocess.DEVNULL, stderr=trace,
                               env=dict(os.environ, WINEDEBUG="-all,fixme+uiautomation"))
    try:
        window = wait_for("the window", lambda: find_window(TITLE), DEADLINE, process)[0]
        reading = read_window(wine, client)
        for element in reading.elements:
            print("start:", element)
        print("start: the focus, as Wine's client tells it:", reading.focus)
        problems = check("start", reading)

        # The entry field gets the focus with a click (at its middle); then
        # keys only: 7050, Shift+Tab twice back to Calculate (the Tab order
        # is Button1, Button2, Edit1) and the space bar. (Wine's client
        # answers GetFocusedElement with the desktop, so the focus is not
        # read here.)
        click(window, "Edit1")
        type_text("7050")
        xdotool("key", "--delay", "100", "shift+Tab", "shift+Tab")
        xdotool("key", "space")

        def results_read():
            nonlocal reading
            reading = read_window(wine, client)
            return not check("after 7050", reading)
        try:
            wait_for("the results", results_read, 20)
        except RuntimeError:
            pass
        for element in reading.elements:
            print("after 7050:", element)
        problems += check("after 7050", reading)
        if problems:
            raise RuntimeError("; ".join(problems))
        print("every case of the table holds: %d at the start, %d after 7050" % (
            sum(1 for c in CASES if c[0] == "start"), sum(1 for c in CASES if c[0] == "after 7050")))
        raised = wait_for("the announcement", lambda: notifications(trace), 20, process)
        print("notifications raised (kind, processing, text):", raised)
        if raised != [(4, 2, ANNOUNCED)]:
            raise RuntimeError("one notification (4, 2, %r) expected, the program raised %r" % (ANNOUNCED, raised))

        xdotool("key", "Tab", "space")  # Close, which has the focus after Calculate
        status = process.wait(timeout=DEADLINE)
        print("Close: the program ended with status", status)
        return status
    finally:
        if process.poll() is None:
            process.kill()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: wine_uia_test.py WINE PROGRAM.exe CLIENT.exe")
    return run(*sys.argv[1:])


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print("wine_uia_test:", error, file=sys.stderr)
        sys.exit(1)
