#!/usr/bin/env python3
"""Runs a command on a virtual X display of its own, and passes its exit
status on:

    on_display.py [--screen 2560x1600x24] COMMAND...

The display server (Xvfb) picks a free display number itself and names it
once it answers (-displayfd), so that runs side by side never race for a
number; the command gets DISPLAY for it. Should the server end while the
command runs, which no command of the tests asks for, the run fails
(status 1, or the command's own when it failed) and what the server printed
is shown; the command is never run again. Example:

    on_display.py wine64 sloperwin.exe    # the window on :N, then status 0

Needs Xvfb and xdotool.
"""
import argparse
import os
import select
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from waiting import end  # noqa: E402

START_SECONDS = 60.0


class Display:
    """An Xvfb server on a display number of its own choosing."""

    def __init__(self, screen):
        self.log = tempfile.TemporaryFile("w+")
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            # -noreset: by default the server resets when its last client
            # leaves (as the check below, or a probe, does), and a program
            # that connects during the reset cannot reach the display.
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-screen", "0", screen],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        end = time.monotonic() + START_SECONDS
        while not number.endswith(b"\n") and time.monotonic() < end:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            raise RuntimeError("Xvfb named no display within %.0f s; it printed: %r"
                               % (START_SECONDS, self.printed()))
        self.name = ":" + number.strip().decode()
        answered = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.environment(),
                                  capture_output=True, timeout=30)
        if answered.returncode != 0:
            self.stop()
            raise RuntimeError("the display %s does not answer: %r" % (self.name, answered.stderr))

    def environment(self):
        return dict(os.environ, DISPLAY=self.name)

    def printed(self):
        self.log.seek(0)
        return self.log.read()[-2000:]

    def stop(self):
        end(self.server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screen", default="2560x1600x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no command")
    display = Display(args.screen)
    try:
        status = subprocess.run(args.command, env=display.environment()).returncode
        lost = display.server.poll()
    finally:
        display.stop()
    if lost is None:
        return status
    ended = "signal %d" % -lost if lost < 0 else "status %d" % lost
    print("on_display: FAIL: the display server %s ended (%s) while the command ran, whose status was %d;"
          " it printed:\n%s" % (display.name, ended, status, display.printed()), file=sys.stderr)
    return status or 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print("on_display:", error, file=sys.stderr)
        sys.exit(1)
