"""Waiting for something on a display, for the tests that drive a real program.

    wait_for("the window", lambda: find_window(TITLE), deadline=60.0)

calls the probe every 50 ms until it returns something true, and returns
that; after `deadline` seconds it raises TimedOut("timed out waiting for
the window").

    wait_for("the window", probe, 60.0, program=process)

also watches the program (a subprocess.Popen): should it end first, it
raises ProgramEnded("the program ended with status 3 while waiting for
the window") at once. On an X display (DISPLAY set) a timeout also names
the windows that the display shows, so that a failure tells whether the
program drew nothing or something else.
"""
import os
import subprocess
import time

POLL_SECONDS = 0.05


class TimedOut(RuntimeError):
    pass


class ProgramEnded(RuntimeError):
    pass


def shown_windows():
    """The names of the visible windows of the X display, as xdotool finds
    them; empty without DISPLAY or xdotool."""
    if not os.environ.get("DISPLAY"):
        return []
    try:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                             capture_output=True, text=True, timeout=10).stdout.split()
        names = (subprocess.run(["xdotool", "getwindowname", window],
                                capture_output=True, text=True, timeout=10).stdout.strip() for window in ids)
        return [name for name in names if name]
    except (OSError, subprocess.TimeoutExpired):
        return []


def wait_for(what, probe, deadline, program=None):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        if program is not None and program.poll() is not None:
            raise ProgramEnded("the program ended with status %d while waiting for %s"
                               % (program.returncode, what))
        time.sleep(POLL_SECONDS)
    message = "timed out waiting for " + what
    if os.environ.get("DISPLAY"):
        message += "; the display %s shows %r" % (os.environ["DISPLAY"], shown_windows())
    if program is not None:
        message += "; the program is still running"
    raise TimedOut(message)
