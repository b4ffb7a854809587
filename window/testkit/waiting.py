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
program drew nothing or something else. Between two calls of the probe it
calls pause(POLL_SECONDS), time.sleep unless given: the AT-SPI tests let
the accessibility bus's events arrive there (atspi_helpers.pump).
"""
import os
import subprocess
import time

POLL_SECONDS = 0.05


class TimedOut(RuntimeError):
    pass


class ProgramEnded(RuntimeError):
    pass


def end(process, seconds=10):
    """Ends a subprocess.Popen that may still run: SIGTERM, and SIGKILL
    when it has not ended `seconds` later."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(what, probe, deadline, program=None, pause=time.sleep):
    until = time.monotonic() + deadline
    while time.monotonic() < until:
        found = probe()
        if found:
            return found
        if program is not None and program.poll() is not None:
            raise ProgramEnded("the program ended with status %d while waiting for %s"
                               % (program.returncode, what))
        pause(POLL_SECONDS)
    message = "timed out waiting for " + what
    if os.environ.get("DISPLAY"):
        from x_display import visible_windows
        message += "; the display %s shows %r" % (os.environ["DISPLAY"], [n for _, n in visible_windows()])
    if program is not None:
        message += "; the program is still running"
    raise TimedOut(message)
