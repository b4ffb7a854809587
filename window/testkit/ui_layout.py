#!/usr/bin/env python3
"""Where the window's controls are, read from its description (window/Unit1.ui),
for the tests that click them on a real display: rectangles in window pixels
at scale 1 (multiply by the display's scale).

    ui_layout.py frame    prints the window's title, its size ("width, height")
                          and its place ("left, top"), one a line, as UTF-8.
                          The build reads them so (sloperwin_described_frame
                          in window/CMakeLists.txt).

What the tests expect of the description is written by hand in
window/tests/expected_window.txt (expected.py), not here: this module
follows Unit1.ui wherever it goes.
"""
import collections
import os
import sys
import xml.etree.ElementTree as ET

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Unit1.ui")


def controls():
    """Name and rectangle (x, y, width, height) of each control, in window pixels."""
    found = []
    for widget in ET.parse(UI).getroot().iter("widget"):
        rect = widget.find("./property[@name='geometry']/rect")
        if rect is not None and widget.get("name") != "Form1":
            found.append((widget.get("name"), tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))))
    return found


Frame = collections.namedtuple("Frame", "title width height left top")


def frame():
    """The window itself: its title, its size in window pixels at scale 1, and
    the place of its frame's top-left corner on the screen (the form's
    "Left" and "Top")."""
    form = ET.parse(UI).getroot().find("widget")
    rect = form.find("./property[@name='geometry']/rect")
    return Frame(form.find("./property[@name='windowTitle']/string").text,
                 int(rect.find("width").text), int(rect.find("height").text),
                 int(form.find("./property[@name='Left']/number").text),
                 int(form.find("./property[@name='Top']/number").text))


def text_of(name):
    """The text that control `name` starts with ("" when it has none); KeyError when there is none."""
    for widget in ET.parse(UI).getroot().iter("widget"):
        if widget.get("name") == name:
            text = widget.find("./property[@name='text']/string")
            return (text.text or "") if text is not None else ""
    raise KeyError(name)


def centre(name):
    """The middle (x, y) of control `name`, rounded down; KeyError when there is none."""
    x, y, width, height = dict(controls())[name]
    return x + width // 2, y + height // 2


def main():
    if sys.argv[1:] != ["frame"]:
        sys.exit("usage: ui_layout.py frame")
    described = frame()
    text = "%s\n%d, %d\n%d, %d\n" % (described.title, described.width, described.height,
                                      described.left, described.top)
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
