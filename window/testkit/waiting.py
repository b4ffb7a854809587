"""Waiting for something on a display, for the tests that drive a real program.

    wait_for("the window", lambda: find_window(TITLE), deadline=60.0)

calls the probe every 50 ms until it returns something true, and returns
that; after `deadline` seconds it raises TimedOut("timed out waiting for
the window").
"""
import time

POLL_SECONDS = 0.05


class TimedOut(RuntimeError):
    pass


def wait_for(what, probe, deadline):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(POLL_SECONDS)
    raise TimedOut("timed out waiting for " + what)
