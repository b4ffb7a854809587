#!/usr/bin/env python3
"""The built sloperwin.exe under Wine as a Windows user meets it, on an X display.

    wine_user_test.py WHAT WINE PROGRAM.exe

WHAT is one of:
  close-by-manager  with openbox as the window manager, the window closed
                    through it (wmctrl -c, as the title bar's close button):
                    the program ends with status 0 and shows no box;
  close-by-alt-f4   Alt+F4 typed to the window (openbox binds no key here,
                    so Windows' own shortcut is what closes it): the same;
  startup-error     started with Qt's argument -platform no-such-platform,
                    first on the bare display, then with openbox: exactly
                    one window appears, a box titled "Error"; Enter closes
                    it and the program ends with status 0.

Every visible window is watched while the program runs: its name, in the
order of appearance. Needs DISPLAY (on_display.py), xdotool, wmctrl and openbox.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit"))
from ui_layout import frame  # noqa: E402
from waiting import ProgramEnded, TimedOut, end  # noqa: E402
from x_display import visible_windows, wait_for, xdotool  # noqa: E402

TITLE = frame().title
DEADLINE = 60.0
# openbox with no key bindings and no menus, so that a key reaches the window.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard/>
  <mouse/>
  <desktops><number>1</number></desktops>
</openbox_config>
"""


class Failure(RuntimeError):
    pass


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


class Watcher:
    """Names of the visible windows in the order they first appeared."""

    def __init__(self, ignored=()):
        self.ignored = set(ignored)
        self.seen = []

    def poll(self):
        shown = visible_windows()
        for window, name in shown:
            if window not in self.ignored and (window, name) not in self.seen:
                self.seen.append((window, name))
        return shown

    def names(self):
        return [name for _, name in self.seen]


class WindowManager:
    """openbox on the display, up once `wmctrl -m` finds it. Started again
    (at most three times in all) when it ends or is not up within 20 s
    under a busy machine; what it printed is kept for the failure."""

    def __init__(self):
        self.config = tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False)
        self.config.write(OPENBOX_RC)
        self.config.close()
        self.log = tempfile.TemporaryFile("w+")
        self.process = None
        for attempt in range(3):
            self.process = subprocess.Popen(["openbox", "--config-file", self.config.name],
                                            stdout=self.log, stderr=subprocess.STDOUT)
            try:
                wait_for("openbox", lambda: self.process.poll() is not None or
                         run("wmctrl", "-m").returncode == 0, 20.0)
            except TimedOut:
                pass
            if self.process.poll() is None and run("wmctrl", "-m").returncode == 0:
                return
            self.end_process()
            print("openbox not up (attempt %d, status %s)" % (attempt + 1, self.process.returncode),
                  file=sys.stderr)
        self.stop()
        self.log.seek(0)
        raise Failure("openbox did not start; it printed: %r" % self.log.read()[-2000:])

    def end_process(self):
        end(self.process)

    def stop(self):
        self.end_process()
        os.unlink(self.config.name)


def start(wine, program, *arguments):
    return subprocess.Popen([wine, program, *arguments], stdin=subprocess.DEVNULL)


def ends(process, watcher):
    """The exit status, watching the windows until the program ends."""
    end = time.monotonic() + DEADLINE
    while process.poll() is None:
        if time.monotonic() > end:
            raise Failure("the program did not end; windows seen: %s" % watcher.names())
        watcher.poll()
        time.sleep(0.05)
    return process.returncode


def close(wine, program, how):
    manager = WindowManager()
    watcher = Watcher(ignored=[w for w, _ in visible_windows()])
    process = start(wine, program)
    try:
        window = wait_for("the window", lambda: [w for w, n in watcher.poll() if n == TITLE], DEADLINE, process)[0]
        time.sleep(0.5)  # settled under the manager
        if how == "manager":
            if run("wmctrl", "-c", TITLE).returncode != 0:
                raise Failure("wmctrl found no window titled " + TITLE)
        else:
            xdotool("windowactivate", "--sync", window, check=False)
            xdotool("key", "--clearmodifiers", "alt+F4", check=False)
        status = ends(process, watcher)
    finally:
        if process.poll() is None:
            process.kill()
        manager.stop()
    names = watcher.names()
    if names != [TITLE]:
        raise Failure("windows seen: %s, not the main window alone" % names)
    if status != 0:
        raise Failure("exit status %d" % status)
    print("closed %s: status 0, no other window" % (
        "through the window manager (wmctrl -c)" if how == "manager" else "with Alt+F4"))


def startup_error(wine, program, with_manager):
    manager = WindowManager() if with_manager else None
    watcher = Watcher(ignored=[w for w, _ in visible_windows()])
    process = start(wine, program, "-platform", "no-such-platform")
    try:
        box = wait_for("a window", lambda: watcher.poll() and watcher.seen[0], DEADLINE, process)
        # Whatever else comes within a second comes too.
        end = time.monotonic() + 1.0
        while time.monotonic() < end:
            watcher.poll()
            time.sleep(0.05)
        if watcher.names() != ["Error"]:
            raise Failure("windows seen at start-up: %s, not one box titled Error" % watcher.names())
        xdotool("windowactivate", "--sync", box[0], check=False)
        xdotool("key", "Return", check=False)
        status = ends(process, watcher)
    finally:
        if process.poll() is None:
            process.kill()
        if manager:
            manager.stop()
    if watcher.names() != ["Error"]:
        raise Failure("windows seen: %s, not one box titled Error" % watcher.names())
    if status != 0:
        raise Failure("exit status %d after the box" % status)
    print("start-up error %s: one box titled Error, Enter, status 0" % (
        "with openbox" if with_manager else "on the bare display"))


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    what, wine, program = sys.argv[1:]
    if what == "close-by-manager":
        close(wine, program, "manager")
    elif what == "close-by-alt-f4":
        close(wine, program, "alt-f4")
    elif what == "startup-error":
        startup_error(wine, program, with_manager=False)
        startup_error(wine, program, with_manager=True)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, ProgramEnded, TimedOut) as error:
        print("FAIL:", error, file=sys.stderr)
        sys.exit(1)
