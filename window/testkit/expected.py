#!/usr/bin/env python3
"""The tests' hand-written expectations of the window, read from their one
home: window/tests/expected_results.txt (the results and what assistive
technology is told of them) and window/tests/expected_window.txt (title,
size, place, and each control's box, text and accessible name). The C++
tests read the same files through the test kit (qt_testkit.h).

    results("7050", ",")  -> ["L: 40,49 m.", "A: 30,37 m.", "B: 10,12 m.", "R = 75 Om."]
    announcement("7050", ",") -> "Частота 7050 кГц: L: 40,49 m. ... R = 75 Om."
    window().title, window().width, control("Button1").name
"""
import collections
import os

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
RESULTS_FILE = os.path.join(TESTS, "expected_results.txt")
WINDOW_FILE = os.path.join(TESTS, "expected_window.txt")


def separator():
    """The decimal separator of the regional settings the test runs under
    (LC_ALL): the comma for Russian, else the full stop."""
    return "," if os.environ.get("LC_ALL", "").startswith("ru") else "."


def _lines(path):
    """Each line of `path` that is no comment, as its TAB-separated fields."""
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def _one(path, key):
    found = [fields[1:] for fields in _lines(path) if fields[0] == key]
    if len(found) != 1:
        raise KeyError("%s: %d lines %r, one expected" % (path, len(found), key))
    return found[0]


def frequencies():
    """The frequencies (kHz, as typed) whose results the file holds, in its order, each once."""
    seen = []
    for fields in _lines(RESULTS_FILE):
        if fields[0] == "results" and fields[1] not in seen:
            seen.append(fields[1])
    return seen


def results(frequency, separator):
    """The texts of Label3, Label4, Label6 and Label7 after Calculate of
    `frequency` (kHz, as typed) under the decimal `separator`; KeyError
    when the file has no such line."""
    found = [f[3:] for f in _lines(RESULTS_FILE) if f[0] == "results" and f[1:3] == [frequency, separator]]
    if len(found) != 1 or len(found[0]) != 4:
        raise KeyError("%s: no one line of four results for %s kHz with %r" % (RESULTS_FILE, frequency, separator))
    return found[0]


def announcement(frequency, separator, typed=None):
    """What assistive technology is told after Calculate of `frequency`
    under `separator`; `typed`, the frequency as typed without its blanks,
    when it differs from `frequency` ("14100,0")."""
    (form,) = _one(RESULTS_FILE, "announcement")
    return form.replace("{typed}", frequency if typed is None else typed).replace(
        "{results}", " ".join(results(frequency, separator)))


def announcement_parts():
    """The announcement's own words around the frequency and around the
    results: (before the frequency, between it and the results)."""
    (form,) = _one(RESULTS_FILE, "announcement")
    before, rest = form.split("{typed}")
    between, _ = rest.split("{results}")
    return before, between


Window = collections.namedtuple("Window", "title width height left top")
Control = collections.namedtuple("Control", "name box text accessible_name")


def window():
    """The window's title, size and place."""
    (title,) = _one(WINDOW_FILE, "title")
    width, height = (int(v) for v in _one(WINDOW_FILE, "size"))
    left, top = (int(v) for v in _one(WINDOW_FILE, "place"))
    return Window(title, width, height, left, top)


def controls():
    """Every control in the order of the window's children: its name, box
    (x, y, width, height; width None where the label fits it to its text), its text
    at the start (None: any, or it has none) and its accessible name."""
    found = []
    for fields in _lines(WINDOW_FILE):
        if fields[0] != "control":
            continue
        name, box, text, accessible = fields[1:5]
        text = None if text in ("*", "-") else text
        found.append(Control(name, tuple(None if v == "-" else int(v) for v in box.split()),
                             text, text if accessible == "=" else accessible))
    return found


def control(name):
    """The control `name` as controls() gives it; KeyError when there is none."""
    for c in controls():
        if c.name == name:
            return c
    raise KeyError(name)
