#!/usr/bin/env python3
"""The end-to-end checks: a built program started on a real platform and
used as a user would, one row of CHECKS each, one CTest test a row
(cmake/EndToEnd.cmake registers them). A row is

    (name, program, platform, input, expected texts, exit status)

  name      the test's name;
  program   the program's CMake target, then the arguments it gets;
  platform  "x11": on an X display under Linux, in a D-Bus session whose
            accessibility bus reads its texts; "x11 orca": the same with
            the screen reader Orca listening (screen_reader.py);
            "wine@96dpi", "wine@192dpi":
            the Windows build under Wine on an X display, in the Wine prefix
            of that resolution; "wine console": the Windows build in Wine's
            console on a pseudo-terminal; "terminal", "terminal orca": the
            console program in a terminal emulator on an X display, started
            from its shell, Orca listening with the second
            (console/tests/in_terminal.py);
  input     on an X display, the steps below, in order (with Orca, each
            may be a Heard, below); in the console, its
            runs, "CODE_PAGE ANSWER [piped]" (console/win32/tests/console_in_console.py);
            in a terminal, the terminal, then what in_terminal.py checks;
  expected  on an X display, the titles of the program's windows in the
            order they appeared; in the console, the test kit's screens it
            must show (console/testkit/dialogue_screens.cpp);
  status    the program's exit status.

The steps on an X display:
  window [NAME]   waits for a window titled NAME (the title in Unit1.ui
                  when none is given); clicks go to it from then on
  size            waits until the window has its size of Unit1.ui at the
                  display's scale
  click CONTROL   clicks the middle of a control of Unit1.ui
  type TEXT       types TEXT
  key KEY...      presses keys (xdotool's names: Return, ctrl+a, alt+F4)
  focus           activates the window
  pause SECONDS   lets the window settle
  manager         starts a window manager (openbox)
  close           closes the window through the manager, as its title
                  bar's close button does
  gone NAME       waits until the window NAME has gone; the program runs on
  results FREQ    the results for FREQ kHz show: under Linux their texts,
                  read through AT-SPI; under Wine in crimson, and with a
                  reference painting, the screen the same control by control
After the last step the program must end with the row's status.

With Orca a step may be Heard(keys, said, unsaid, handled): the step `keys`, then
each of `said` (regular expressions, each found in one text Orca speaks,
in this order) must be spoken within the deadline; none of `unsaid` may be
found in what Orca speaks from the keys on until the first text of the
next `said` of a later step, or, after the last, until the program has
ended. Orca handles the program's events in order, so what a step makes
it say comes before what the next one makes it say. `handled`, for a step
that need make Orca say nothing: a regular expression that a line of
Orca's debug log must match (an event it has handled) before the next
step.

    end_to_end.py [--reference REF.ppm] [--shot OUT.png] [--screens WRITER.exe] NAME COMMAND...
    end_to_end.py --rows PLATFORM

COMMAND starts the program (the emulator, if any, then the program's file):
    end_to_end.py --shot wine.png sloperwin.windows.program_96dpi wine64 sloperwin.exe
--rows prints the rows of PLATFORM, one a line: name, target, and what the
row needs beyond the platform ("openbox", "reference").
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import expected  # noqa: E402
import x_display as x  # noqa: E402
from ui_layout import controls, frame  # noqa: E402
from waiting import end, wait_for  # noqa: E402

Check = collections.namedtuple("Check", "name program platform input expected status")
Heard = collections.namedtuple("Heard", "keys said unsaid handled", defaults=((), (), None))

TITLE = frame().title
CALCULATE_7050 = ["click Edit1", "type 7050", "click Button1", "results 7050"]
NOT_A_NUMBER = ["click Edit1", "key ctrl+a", "type abc", "click Button1",
                "window Error", "focus", "key Return", "gone Error", "window"]

# With Orca, under Russian settings: the title, the controls' names and
# the error box's English message, as the program offers them. A result
# heard after the error must name its frequency, or it passes for the
# answer to the text that failed. Every text, said or not to be said, is
# built from the one home of the expectations (expected.py), so that a
# stale one fails where it is to be said instead of passing where it is not.
RESULTS_7050_RU = re.escape(expected.announcement("7050", ","))
RESULTS_14100_RU = re.escape(expected.announcement("14100", ","))
RESULT_WITHOUT_FREQUENCY = r"(?<!%s)%s\d" % (
    re.escape(expected.announcement_parts()[1]),
    re.escape(re.match(r"\D*", expected.results("7050", ",")[0]).group(0)))
CALCULATE, CLOSE, FIELD = (re.escape(expected.control(name).accessible_name) for name in ("Button1", "Button2", "Edit1"))


def whole_and_cut(frequency):
    """The field's text heard whole, and heard one character short."""
    return tuple(r"(?<![\d,])%s(?![\d,])" % re.escape(t) for t in (frequency, frequency[:-1]))


WHOLE_7050, CUT_7050 = whole_and_cut("7050")
WHOLE_14100, CUT_14100 = whole_and_cut("14100")
SCREEN_READER = [
    "manager",
    # No control has the focus at the start: the window alone is heard.
    Heard("window", [TITLE], [CALCULATE, CLOSE, FIELD]),
    # Orca 48 may say nothing of the first control that gets the focus
    # (only the key's name), when the window had the focus before.
    Heard("key Tab", [], [CLOSE, FIELD], r"object:state-changed:focused.*Рассчитать"),
    Heard("key Tab", [CLOSE], [CALCULATE, FIELD]),
    Heard("key Tab", [FIELD], [CALCULATE, CLOSE]),
    Heard("key Tab", [CALCULATE], [CLOSE, FIELD]),
    Heard("key shift+Tab", [FIELD], [CALCULATE, CLOSE]),
    Heard("type 7050", ["0"]),
    Heard("key Tab", [CALCULATE]),
    # Space on Calculate: the frequency and the results, no other key.
    Heard("key space", [RESULTS_7050_RU]),
    # The field's text whole when it gets the focus, not "705".
    Heard("key shift+Tab", [FIELD, WHOLE_7050], [CUT_7050]),
    Heard("key ctrl+a"),
    Heard("type 14100", ["0"]),
    Heard("key Tab", [CALCULATE]),
    # Enter on Calculate, as Space.
    Heard("key Return", [RESULTS_14100_RU]),
    Heard("key Tab", [CLOSE]),
    Heard("key Tab", [FIELD, WHOLE_14100], [CUT_14100]),
    Heard("key ctrl+a"),
    Heard("type abc", ["c"]),
    Heard("key Tab", [CALCULATE]),
    # The error; after its OK no result without its frequency, and the
    # last results not announced again.
    Heard("key space", ["Error", r"'abc' is not a valid floating point value\."], [RESULT_WITHOUT_FREQUENCY]),
    "window Error",
    Heard("key space", [], [RESULT_WITHOUT_FREQUENCY, RESULTS_14100_RU]),
    "gone Error",
    "window",
    Heard("key Tab", [CLOSE], [RESULT_WITHOUT_FREQUENCY]),
    Heard("key Tab", [FIELD], [RESULT_WITHOUT_FREQUENCY]),
    Heard("key Tab", [CALCULATE], [RESULT_WITHOUT_FREQUENCY]),
    # A click on Calculate (which takes the focus), as a key.
    Heard("click Edit1", [FIELD]),
    Heard("key ctrl+a"),
    Heard("type 7050", ["0"]),
    Heard("click Button1", [RESULTS_7050_RU]),
    Heard("key Tab", [CLOSE]),
    "key space",
]

CHECKS = [
    Check("sloperwin.ui.real_program", "sloperwin", "x11",
          ["window", *CALCULATE_7050, "click Button2"], [TITLE], 0),
    Check("sloperwin.ui.screen_reader", "sloperwin", "x11 orca", SCREEN_READER, [TITLE, "Error"], 0),
    Check("sloperwin.windows.program_96dpi", "sloperwin", "wine@96dpi",
          ["window", "size", *CALCULATE_7050, *NOT_A_NUMBER, "click Button2"], [TITLE, "Error"], 0),
    Check("sloperwin.windows.program_192dpi", "sloperwin", "wine@192dpi",
          ["window", "size", *CALCULATE_7050, *NOT_A_NUMBER, "click Button2"], [TITLE, "Error"], 0),
    Check("sloperwin.windows.close_by_manager", "sloperwin", "wine@96dpi",
          ["manager", "window", "pause 0.5", "close"], [TITLE], 0),
    # openbox binds no key here: Windows' own shortcut closes the window.
    Check("sloperwin.windows.close_by_alt_f4", "sloperwin", "wine@96dpi",
          ["manager", "window", "pause 0.5", "focus", "key alt+F4"], [TITLE], 0),
    # A start-up error of Qt's: one box, nothing before or beside it.
    Check("sloperwin.windows.startup_error", "sloperwin -platform no-such-platform", "wine@96dpi",
          ["window Error", "pause 1", "focus", "key Return"], ["Error"], 0),
    Check("sloperwin.windows.startup_error_managed", "sloperwin -platform no-such-platform", "wine@96dpi",
          ["manager", "window Error", "pause 1", "focus", "key Return"], ["Error"], 0),
    Check("sloperconsole.windows.console", "sloperconsole", "wine console",
          ["866 y", "1251 n", "65001 y", "65001 y piped"], ["opening", "report-7050"], 0),
    # In terminal emulators, started from their shell (console/tests/in_terminal.py).
    Check("sloperconsole.terminal.xterm", "sloperconsole", "terminal", ["xterm", "size refused"], [], 0),
    Check("sloperconsole.terminal.xfce4_terminal", "sloperconsole", "terminal",
          ["xfce4-terminal", "size taken"], [], 0),
    # Orca speaks the opening screen, then the report after Enter, no other key.
    Check("sloperconsole.terminal.screen_reader", "sloperconsole", "terminal orca",
          ["xfce4-terminal",
           Heard("type PROGRAM"),
           Heard("key Return", [r"ВОЛНОВАЯ АНТЕННА SLOPER", r"Введите расчетную частоту \(кГц\):"]),
           Heard("type 7050"),
           Heard("key Return", [r"Рабочая частота:\s*7\.05 МГц", r"Общая длина полотна антенны:\s*40\.49 метров",
                                r"Короткое плечо \(верхнее\):\s*10\.12 метров",
                                r"Длинное плечо \(нижнее\):\s*30\.37 метров", r"Выполнить расчет еще раз \(Y/n\) \?"]),
           Heard("type n")], [], 0),
]

DEADLINE = 60.0
# The program's first window: under Wine, in a new prefix on a loaded
# two-processor machine, a start takes more than a minute at times.
START_DEADLINE = 180.0


class Failure(RuntimeError):
    pass


class Drive:
    """One row's run on an X display."""

    def __init__(self, row, command, reference, shot):
        self.row = row
        self.wine = row.platform.startswith("wine@")
        self.scale = int(row.platform[len("wine@"):-len("dpi")]) // 96 if self.wine else 1
        self.reference = reference
        self.shot = shot or "sloperwin-shown.png"
        self.manager = None
        self.window = None
        self.corner = None
        self.command = [*command, *row.program.split()[1:]]
        self.process = self.watcher = None
        self.reader = None
        self.unsaid = []  # (patterns, where their step's keys began) to check

    def start(self):
        """Starts the program, once the display has its window manager, if any."""
        self.watcher = x.Watcher()
        env = dict(os.environ)
        if not self.wine:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        if self.row.platform == "x11 orca":
            from screen_reader import ScreenReader
            folder = self.row.name + "-orca"  # Orca's log stays there
            shutil.rmtree(folder, ignore_errors=True)
            self.reader = ScreenReader(folder)
        self.process = subprocess.Popen(self.command, env=env, stdin=subprocess.DEVNULL)

    def wait(self, what, probe, deadline=DEADLINE):
        return wait_for(what, probe, deadline, self.process)

    def shown(self, name):
        return [w for w, n in self.watcher.poll() if n == name]

    def hear(self, heard):
        """A Heard step: its keys, then what Orca must say and must not."""
        if not self.process:
            self.start()
        start, start_line = len(self.reader.said()), self.reader.logged()
        self.step(heard.keys)
        found = start
        for i, pattern in enumerate(heard.said):
            found = self.reader.wait_said(
                repr(pattern), lambda said: re.search(pattern, said), DEADLINE, since=found)
            if i == 0:
                self.check_unsaid(found)
            found += 1
        if heard.handled:
            # Orca logs an event as it takes it from its queue, and speaks
            # for it while it handles it: the next step waits for the end
            # of that handling, so that what Orca says for this event,
            # however late a busy machine makes it, is heard in this step.
            line = self.reader.wait_logged(heard.handled, DEADLINE, since=start_line)
            self.reader.wait_logged(r"\^ FINISHED PRIORITY-\d+ OBJECT EVENT ", DEADLINE, since=line + 1)
        if heard.unsaid:
            self.unsaid.append((heard.unsaid, start))
        print("heard:", heard.keys, "->", self.reader.said()[start:found])

    def check_unsaid(self, until):
        """None of the unsaid texts of the steps before in what Orca said
        from their keys up to `until` (None: up to now)."""
        wrong = []
        for patterns, start in self.unsaid:
            said = self.reader.said()[start:until]
            wrong += ["%r in %r" % (p, s) for p in patterns for s in said if re.search(p, s)]
        self.unsaid = []
        if wrong:
            raise Failure("Orca said what it must not: " + "; ".join(wrong))

    def step(self, text):
        if isinstance(text, Heard):
            return self.hear(text)
        verb, _, argument = text.partition(" ")
        if verb == "manager":
            if self.process:
                raise Failure("the window manager comes before the program")
            self.manager = x.WindowManager()
            return
        if not self.process:
            self.start()
        if verb == "window":
            name = argument or TITLE
            first = self.window is None
            self.window = self.wait("the window " + name, lambda: self.shown(name),
                                    START_DEADLINE if first else DEADLINE)[0]
        elif verb == "size":
            self.corner = self.wait("the window's size", self.client_area)
        elif verb == "click":
            x.click(self.window, argument, self.scale)
        elif verb == "type":
            x.type_text(argument)
        elif verb == "key":
            x.xdotool("key", "--clearmodifiers", *argument.split(), check=False)
        elif verb == "focus":
            x.xdotool("windowactivate", "--sync", self.window, check=False)
        elif verb == "pause":
            until = time.monotonic() + float(argument)
            while time.monotonic() < until:
                self.watcher.poll()
                time.sleep(0.05)
        elif verb == "close":
            self.manager.close(TITLE)
        elif verb == "gone":
            wait_for("the window %s to close" % argument, lambda: not self.shown(argument), DEADLINE)
            if self.process.poll() is not None:
                raise Failure("the program ended with the window " + argument)
        elif verb == "results":
            (self.wine_results if self.wine else self.read_results)(argument)
        else:
            raise Failure("no such step: " + text)
        print("done:", text)

    def client_area(self):
        """The window's client area's corner on the screen, once it has its
        size: under Wine, the X window made for it."""
        left, top, width, height = x.geometry(self.window)
        described = frame()
        if (width, height) != (described.width * self.scale, described.height * self.scale):
            raise Failure("the window is %d x %d, not %d x %d" %
                          (width, height, described.width * self.scale, described.height * self.scale))
        return left, top

    def read_results(self, frequency):
        """The texts of the labels, read through AT-SPI (in a process of its own)."""
        shown = subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "shown_results.py"),
                                str(self.process.pid)], capture_output=True, text=True)
        if shown.returncode != 0:
            raise Failure("no results shown after Calculate: " + shown.stdout + shown.stderr)
        lines = shown.stdout.splitlines()
        missing = [line for line in expected.results(frequency, expected.separator()) if line not in lines]
        if missing:
            raise Failure("the window shows no %r; it shows %r" % (missing, lines))

    def wine_results(self, frequency):
        """The result lines in crimson; with a reference (the window as the
        platform tests painted it after the same calculation, their texts
        checked there), the screen the same, control by control. The screen
        is kept in the shot."""
        scale = self.scale
        x.xdotool("mousemove", "0", "0")  # the pointer leaves the window
        size = (frame().width * scale, frame().height * scale)
        expected = x.read_ppm(self.reference) if self.reference else None
        if expected and expected[:2] != size:
            raise Failure("the reference is %d x %d" % expected[:2])
        problems = []

        def shown():
            screen = x.crop(x.screenshot(), *self.corner, *size)
            problems.clear()
            # The result lines (24, 288) to (265, 337): crimson text.
            crimson = sum(1 for row in x.crop(screen, 24 * scale, 288 * scale, 241 * scale, 49 * scale)[2]
                          for i in range(0, len(row), 3)
                          if abs(row[i] - 0xDC) < 20 and abs(row[i + 1] - 0x14) < 20 and abs(row[i + 2] - 0x3C) < 20)
            if crimson < 20 * scale * scale:
                problems.append("no crimson results (%d pixels)" % crimson)
            for name, (left, top, w, h) in controls() if expected else []:
                box = (left * scale, top * scale, w * scale, h * scale)
                if x.crop(screen, *box)[2] != x.crop(expected, *box)[2]:
                    problems.append(name + " differs from the reference")
            return screen if not problems else None
        try:
            screen = wait_for("the results", shown, 30)
        except RuntimeError:
            x.write_png(self.shot, x.crop(x.screenshot(), *self.corner, *size))
            raise Failure("after Calculate: " + "; ".join(problems) + "; the screen is in " + self.shot)
        x.write_png(self.shot, screen)
        print("the results for %s kHz shown%s; the screen is in %s" % (
            frequency, ", every control as in the reference" if expected else "", self.shot))

    def run(self):
        try:
            for text in self.row.input:
                self.step(text)
            if not self.process:
                self.start()
            until = time.monotonic() + DEADLINE
            while self.process.poll() is None:
                if time.monotonic() > until:
                    raise Failure("the program did not end; windows seen: %s" % self.watcher.names())
                self.watcher.poll()
                time.sleep(0.05)
            if self.reader:
                self.check_unsaid(None)
        finally:
            if self.process:
                end(self.process)
            if self.manager:
                self.manager.stop()
            if self.reader:
                self.reader.stop()
        if self.watcher.names() != self.row.expected:
            raise Failure("windows seen: %s, not %s" % (self.watcher.names(), self.row.expected))
        if self.process.returncode != self.row.status:
            raise Failure("exit status %d, not %d" % (self.process.returncode, self.row.status))
        print("%s: windows %s, exit status %d" % (self.row.name, self.row.expected, self.row.status))


def needs(row):
    """What the row needs beyond its platform."""
    if row.platform == "terminal orca":
        return ["openbox"]  # in_terminal.py starts it
    return [what for what, step in (("openbox", "manager"), ("reference", "results"))
            if step in [(s.keys if isinstance(s, Heard) else s).split()[0] for s in row.input] and (what != "reference" or "wine@" in row.platform)]


def main():
    if sys.argv[1:2] == ["--rows"]:
        for row in CHECKS:
            if row.platform == " ".join(sys.argv[2:]):
                print(" ".join([row.name, row.program.split()[0], *needs(row)]))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference")
    parser.add_argument("--shot")
    parser.add_argument("--screens")
    parser.add_argument("name", choices=[row.name for row in CHECKS])
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    row = next(row for row in CHECKS if row.name == args.name)
    if row.platform.startswith("terminal"):
        sys.path.insert(0, os.path.join(HERE, "..", "..", "console", "tests"))
        import in_terminal
        return in_terminal.run(row, args.command)
    if row.platform == "wine console":
        sys.path.insert(0, os.path.join(HERE, "..", "..", "console", "win32", "tests"))
        import console_in_console
        return console_in_console.run(row, args.screens, args.command)
    Drive(row, args.command, args.reference, args.shot).run()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:  # ProgramEnded and Failure among them
        print("FAIL:", error, file=sys.stderr)
        sys.exit(1)
