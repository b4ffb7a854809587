"""Helpers of the tests that read the window program through AT-SPI
(a11y_test.py, shown_results.py): letting AT-SPI's events arrive, and
finding the program and its objects on the accessibility bus. They wait
through the test kit's wait_for (window/testkit/waiting.py) with pump as
its pause."""
import time

import pyatspi
from gi.repository import GLib


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def settle(condition, seconds=5):
    """Lets events arrive until `condition` holds, at most `seconds`."""
    end = time.monotonic() + seconds
    while not condition() and time.monotonic() < end:
        pump(0.05)
    return condition()


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            pass
    return None


def child_with_role(parent, role):
    for i in range(parent.childCount):
        try:
            child = parent.getChildAtIndex(i)
            if child is not None and child.getRole() == role:
                return child
        except GLib.GError:
            pass  # a window that went away while it was asked
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)
