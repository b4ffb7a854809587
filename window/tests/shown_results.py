#!/usr/bin/env python3
"""Prints the texts that the running window program shows in its labels,
read through AT-SPI, one a line, once a result ("L: ...") is among them;
fails when none is within 10 s.

Run on the program's display inside its D-Bus session, the program started
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
    shown_results.py <process id of sloperwin>
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testkit"))
import pyatspi  # noqa: E402
from atspi_helpers import application, child_with_role, pump  # noqa: E402
from waiting import TimedOut, wait_for  # noqa: E402


def label_texts(frame):
    texts = []
    for i in range(frame.childCount):
        child = frame.getChildAtIndex(i)
        if child is not None and child.getRole() == pyatspi.ROLE_LABEL:
            texts.append(child.name)
    return texts


def main():
    pid = int(sys.argv[1])
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(pid), 20, pause=pump)
        frame = wait_for("a frame", lambda: child_with_role(app, pyatspi.ROLE_FRAME), 20, pause=pump)
        texts = wait_for("a result", lambda: (lambda t: t if any(x.startswith("L: ") for x in t) else None)(
            label_texts(frame)), 10, pause=pump)
    except TimedOut as error:
        sys.exit("FAIL: %s" % error)
    print("\n".join(texts))


if __name__ == "__main__":
    main()
