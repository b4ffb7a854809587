#!/usr/bin/env python3
"""Reads sloperwin.exe under Wine through UI Automation, as a Windows screen
reader does, from another process: the project's own client (uia_client.exe,
IUIAutomation) prints the window's elements, and the table CASES says which
control type and name a user hears for each control, at the start and after
a calculation driven with keys. The entry field's value is read through the
Value pattern, where the client can.

What a screen reader is told after Calculate: the client listens to the
window's notification events, and the announcement that follows Calculate
must be the text of window/tests/expected_results.txt: the frequency and
the four results. Wine 10 delivers no notification event
(docs/wine-ui-automation/README.md): there, the client
says so and the test reads the announcement from the program's
call of UiaRaiseNotificationEvent, which Wine's trace (fixme:uiautomation)
shows with its arguments. Then "abc" and Calculate, the Error box closed
with Enter: nothing told after it, neither an announcement nor the Calculate
button's description, presents the results without naming 7050, the
frequency they belong to. Close by keys ends the program.

    wine_uia_test.py WINE PROGRAM.exe CLIENT.exe

Each run of the client is stopped after CLIENT_SECONDS. Needs DISPLAY
(on_display.py) and xdotool; the decimal separator of the results is the one of
LC_ALL's language (the comma for Russian, else the full stop).
"""
import os
import re
import subprocess
import tempfile
import threading
from collections import Counter
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit"))
import expected  # noqa: E402
from ui_layout import controls, text_of  # noqa: E402
from x_display import click, find_window, type_text, wait_for, xdotool  # noqa: E402
import waiting  # noqa: E402

TITLE = expected.window().title
DEADLINE = 60.0
CLIENT_SECONDS = 60
FREQUENCY = "7050"
RESULTS = expected.results(FREQUENCY, expected.separator())
ANNOUNCEMENT = expected.announcement(FREQUENCY, expected.separator())
# What a client that cannot read a property gets from Wine 10: E_NOTIMPL.
NOT_IMPLEMENTED = "0x80004001"


def heard(name):
    """The name that a user hears for control `name` (expected_window.txt),
    the credit line's text whatever it is."""
    found = expected.control(name).accessible_name
    return text_of(name) if found is None else found


# (moment, control, UI Automation control type, name that a user hears).
# The buttons are named as their captions are spoken, the entry field by
# what it asks for; the labels by their texts; a result label, empty at
# the start, by its result after 7050.
CASES = [
    ("start", "TForm1", "Window", TITLE),
    ("start", "Label1", "Text", heard("Label1")),
    ("start", "Label2", "Text", heard("Label2")),
    ("start", "Label5", "Text", heard("Label5")),  # the credit line: any text
    ("start", "Button1", "Button", heard("Button1")),
    ("start", "Button2", "Button", heard("Button2")),
    ("start", "Edit1", "Edit", heard("Edit1")),
    ("start", "Image1", "Image", heard("Image1")),
    ("start", "Label3", "Text", heard("Label3")),
    ("start", "Label4", "Text", heard("Label4")),
    ("start", "Label6", "Text", heard("Label6")),
    ("start", "Label7", "Text", heard("Label7")),
    ("after 7050", "Label3", "Text", RESULTS[0]),
    ("after 7050", "Label4", "Text", RESULTS[1]),
    ("after 7050", "Label6", "Text", RESULTS[2]),
    ("after 7050", "Label7", "Text", RESULTS[3]),
    ("after 7050", "Edit1", "Edit", heard("Edit1")),
    ("after 7050", "Button1", "Button", heard("Button1")),
    # The labels do not change when a calculation fails.
    ("after abc", "Label3", "Text", RESULTS[0]),
    ("after abc", "Label4", "Text", RESULTS[1]),
    ("after abc", "Label6", "Text", RESULTS[2]),
    ("after abc", "Label7", "Text", RESULTS[3]),
    ("after abc", "Button1", "Button", heard("Button1")),
]


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n"}.get(m.group(1), m.group(1)), text)


def field(text):
    """A description or value of the client's line: (True, text) when read,
    (True, None) when the element has none, (False, HRESULT) when UI
    Automation could not read it."""
    if text.startswith("="):
        return True, unescape(text[1:])
    if text == "-":
        return True, None
    if text.startswith("!"):
        return False, text[1:]
    raise RuntimeError("the UI Automation client printed a field of no known form: %r" % text)


class Element:
    def __init__(self, fields):
        self.type, name, box, *rest = fields
        self.name = unescape(name)
        self.box = tuple(int(v) for v in box.split(","))
        # The focus line has no description and value.
        self.description, self.value = (field(rest[0]), field(rest[1])) if rest else (None, None)
        self.control = None  # the name of the control at the element's place

    def __repr__(self):
        return "%s %r at %s (%s), description %s, value %s" % (
            self.type, self.name, self.box, self.control, self.description, self.value)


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


class Listener:
    """The client listening to the window's notification events, from its
    start to the end of the test (or CLIENT_SECONDS)."""

    def __init__(self, wine, client):
        self.process = subprocess.Popen([wine, client, "--notifications", TITLE, str(CLIENT_SECONDS)],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

        def answered():
            return [line for line in self.lines if line == "listening" or line.startswith("unavailable\t")]
        try:
            first = wait_for("the client to listen", answered, DEADLINE, self.process)[0]
        except waiting.ProgramEnded:
            # It may have printed its answer just before it ended.
            self.reader.join()
            if not answered():
                raise RuntimeError("the listening client ended with status %d: %s" % (
                    self.process.returncode, self.process.stderr.read().decode("utf-8", "replace").strip()))
            first = answered()[0]
        # Why the client could not listen (what failed and its HRESULT), when it could not.
        self.unavailable = None if first == "listening" else " ".join(first.split("\t")[1:])

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.decode("utf-8").rstrip("\n"))

    def notifications(self):
        """The texts of the notifications received so far."""
        return [unescape(line.split("\t", 3)[3]) for line in self.lines if line.startswith("notification\t")]

    def stop(self):
        waiting.end(self.process)


def wine_trace_string(text):
    """A string as Wine's trace prints it (L"..."), as text."""
    escapes = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r'\\([nrt"\\]|[0-9a-f]{4})',
                  lambda m: escapes.get(m.group(1)) or chr(int(m.group(1), 16)), text)


def raised_notifications(trace):
    """The texts that the program raised as notification events, in order,
    from Wine's trace of UiaRaiseNotificationEvent (a stub in Wine 10)."""
    with open(trace, encoding="utf-8", errors="replace") as log:
        calls = re.findall(r'fixme:uiautomation:UiaRaiseNotificationEvent \([^,]*, -?\d+, -?\d+, '
                           r'L"((?:[^"\\]|\\.)*)"(\.\.\.)?', log.read())
    # A text cut short by the trace ends in "...": kept as cut.
    return [wine_trace_string(text) + cut for text, cut in calls]


def stale(texts):
    """The texts that present results without the frequency they are for."""
    return [t for t in texts if any(r in t for r in RESULTS) and FREQUENCY not in t]


class Announcements:
    """What the program announced: as the listening client got it, or,
    where the client could not listen, as Wine's trace shows it raised."""

    def __init__(self, listener, trace):
        self.listener = listener
        self.trace = trace

    def texts(self):
        if self.listener.unavailable is None:
            return self.listener.notifications()
        return raised_notifications(self.trace)

    def where(self):
        return ("as the client received them" if self.listener.unavailable is None else
                "as raised by the program (Wine's trace: the client could not listen, %s)"
                % self.listener.unavailable)


def check_value(reading, control, expected):
    """The control's value through the Value pattern: `expected`, or Wine
    10's E_NOTIMPL (its client has no GetCurrentPattern); a problem or None."""
    found = [e for e in reading.elements if e.control == control]
    if len(found) != 1:
        return "%s: %d elements at its place" % (control, len(found))
    if found[0].value == (True, expected):
        return None
    if found[0].value == (False, NOT_IMPLEMENTED):
        print("%s's value: not readable, the client's Value pattern is not implemented (%s)" % (
            control, NOT_IMPLEMENTED))
        return None
    return "%s: value %r expected, UI Automation offers %s" % (control, expected, found[0].value)


def run(wine, program, client):
    trace = tempfile.NamedTemporaryFile(suffix=".log", delete=False)
    # The window quiet but for the stubs of Wine's UI Automation.
    environment = dict(os.environ, WINEDEBUG="-all,fixme+uiautomation")
    process = subprocess.Popen([wine, program], stdin=subprocess.DEVNULL, stderr=trace, env=environment)
    listener = None
    try:
        window = wait_for("the window", lambda: find_window(TITLE), DEADLINE, process)[0]
        reading = read_window(wine, client)
        for element in reading.elements:
            print("start:", element)
        print("start: the focus, as Wine's client tells it:", reading.focus)
        problems = check("start", reading)

        listener = Listener(wine, client)
        announcements = Announcements(listener, trace.name)
        print("the client", "listens to notification events" if listener.unavailable is None
              else "cannot listen to notification events: " + listener.unavailable)

        # The entry field gets the focus with a click (at its middle); then
        # keys only: 7050, Shift+Tab twice back to Calculate (the Tab order
        # is Button1, Button2, Edit1) and the space bar. (Wine's client
        # answers GetFocusedElement with the desktop, so the focus is not
        # read here.)
        click(window, "Edit1")
        type_text(FREQUENCY)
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
        problem = check_value(reading, "Edit1", FREQUENCY)
        problems += [problem] if problem else []

        # The announcement: the frequency and the four results in one text.
        def announced():
            return [t for t in announcements.texts() if t == ANNOUNCEMENT]
        try:
            wait_for("the announcement", announced, 20)
        except RuntimeError:
            pass
        print("after 7050: announced, %s: %r" % (announcements.where(), announcements.texts()))
        if not announced():
            problems.append("no announcement %r after Calculate" % ANNOUNCEMENT)
        told = len(announcements.texts())

        # A failed calculation: Tab twice to the entry field, "abc" for its
        # text, Shift+Tab twice to Calculate, the space bar; the Error box
        # closed with Enter.
        xdotool("key", "--delay", "100", "Tab", "Tab", "ctrl+a")
        type_text("abc")
        xdotool("key", "--delay", "100", "shift+Tab", "shift+Tab")
        xdotool("key", "space")
        wait_for("the Error box", lambda: find_window("Error"), DEADLINE, process)
        xdotool("key", "Return")
        wait_for("the Error box to go", lambda: not find_window("Error"), DEADLINE, process)
        reading = read_window(wine, client)
        for element in reading.elements:
            print("after abc:", element)
        problems += check("after abc", reading)
        after = announcements.texts()[told:]
        print("after abc: announced, %s: %r" % (announcements.where(), after))
        problems += ["after abc, announced without %s: %r" % (FREQUENCY, t) for t in stale(after)]
        for button in (e for e in reading.elements if e.control == "Button1"):
            read, description = button.description
            if not read:
                problems.append("after abc, Button1's description not read (%s)" % description)
            elif description and stale([description]):
                problems.append("after abc, Button1's description without %s: %r" % (FREQUENCY, description))
        if problems:
            raise RuntimeError("; ".join(problems))
        print("every case holds: %d of the table at the start, %d after 7050, %d after abc; the "
              "announcement after Calculate, nothing stale after abc" % tuple(
                  sum(1 for c in CASES if c[0] == m) for m in ("start", "after 7050", "after abc")))

        # Close: the focus is back on Calculate once the box has gone.
        xdotool("key", "Tab", "space")
        status = process.wait(timeout=DEADLINE)
        print("Close: the program ended with status", status)
        return status
    finally:
        if listener:
            listener.stop()
        if process.poll() is None:
            process.kill()
        trace.close()
        os.unlink(trace.name)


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
