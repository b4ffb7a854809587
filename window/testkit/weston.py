#!/usr/bin/env python3
"""Runs a command inside a headless Wayland compositor (weston's headless
back end), and passes its exit status on:

    weston.py [--scale N] [--xwayland] [--seconds S] COMMAND...

The command gets WAYLAND_DISPLAY for the compositor, a private
XDG_RUNTIME_DIR, and with --xwayland DISPLAY for weston's XWayland server
(else no DISPLAY). When the command fails, weston's log is shown; when it
has not ended after S seconds (default COMMAND_SECONDS), also where each of
its threads waits (with gdb, where the machine has it), and it is ended.
Example:

    weston.py --scale 2 sloperwin_platform_tests    # on an output of scale 2

Needs weston (and its XWayland module for --xwayland).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from waiting import end, wait_for  # noqa: E402

# A compositor (and XWayland) starts in well under a second on a quiet
# machine; a loaded two-processor one is given far more.
START_SECONDS = 60.0
# Below the tests' own limit (120 s), so that a hang is reported from here.
COMMAND_SECONDS = 90.0
SOCKET = "wayland-sloper"


class Weston:
    """weston on an output of 1280 x 1024 at `scale`, up once its socket is
    there (and its X display named in its log, with `xwayland`)."""

    def __init__(self, scale=1, xwayland=False):
        # weston's XWayland listens in /tmp/.X11-unix, which it does not make
        # itself: on a machine where no X server has run yet there is none.
        if xwayland and not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.runtime = tempfile.TemporaryDirectory()
        os.chmod(self.runtime.name, 0o700)
        self.log = os.path.join(self.runtime.name, "weston.log")
        self.server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + SOCKET, "--width=1280", "--height=1024",
             "--scale=%d" % scale, "--idle-time=0", "--log=" + self.log, *(["--xwayland"] if xwayland else [])],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime.name), stdin=subprocess.DEVNULL)
        self.display = None
        try:
            wait_for("weston", lambda: os.path.exists(os.path.join(self.runtime.name, SOCKET)),
                     START_SECONDS, self.server)
            if xwayland:
                self.display = wait_for("XWayland", self.x_display, START_SECONDS, self.server)
        except RuntimeError as error:
            self.stop()
            raise RuntimeError("%s; weston's log:\n%s" % (error, self.printed()))

    def x_display(self):
        """The X display that weston names in its log, once it listens."""
        found = re.findall(r"xserver listening on display (:[0-9]+)", self.printed())
        return found[-1] if found else None

    def environment(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime.name, WAYLAND_DISPLAY=SOCKET)
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def printed(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def stop(self):
        end(self.server)
        self.runtime.cleanup()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--xwayland", action="store_true")
    parser.add_argument("--seconds", type=float, default=COMMAND_SECONDS)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no command")
    compositor = Weston(args.scale, args.xwayland)
    try:
        command = subprocess.Popen(args.command, env=compositor.environment())
        try:
            status = command.wait(timeout=args.seconds)
        except subprocess.TimeoutExpired:
            print("weston: the command has not ended after %d s; its threads wait in:\n%s"
                  % (args.seconds, threads_of(command.pid)), file=sys.stderr)
            end(command)
            status = 1
        if status != 0:
            print("weston's log:\n" + compositor.printed(), file=sys.stderr)
        return status
    finally:
        compositor.stop()


def threads_of(pid):
    """Where each thread of process `pid` waits: gdb's backtraces where gdb
    is installed, else the kernel's wait channel of each thread."""
    if shutil.which("gdb"):
        traced = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, errors="replace", timeout=60)
        return traced.stdout
    lines = []
    for task in sorted(os.listdir("/proc/%d/task" % pid)):
        with open("/proc/%d/task/%s/wchan" % (pid, task)) as f:
            lines.append("thread %s: %s" % (task, f.read() or "running"))
    return "\n".join(lines)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:  # TimedOut among them
        print("weston:", error, file=sys.stderr)
        sys.exit(1)
