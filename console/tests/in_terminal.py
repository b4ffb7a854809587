"""The console program in real terminal emulators on an X display, started
from a shell in them as a user starts it; the rows of platform "terminal"
and "terminal orca" of window/testkit/end_to_end.py, which calls run().

A row's input is the terminal, then what it is checked for:

  "size taken"    the terminal takes the program's size (70 x 17) and is
                  given its own back (80 x 24) when the program ends;
  "size refused"  it keeps its size throughout;
  Heard(...)      (platform "terminal orca") a step of keys, and what Orca
                  must then say, as in end_to_end.py.

Every terminal has a dark profile of the test's own: OWN_GROUND behind
OWN_INK, 80 x 24 cells of DejaVu Sans Mono. The shell (bash, no start-up
files) writes a line for each prompt it shows: the last command's status
and the terminal's size as it sees it. The user's part is typed with
xdotool: the program's name and Enter, 7050 and Enter, n. The screen is
read from the display's pixels, cell by cell (the terminal's size in
pixels and in cells give the cells): a cell's ground is the colour most of
its pixels have, its ink whatever is neither ground. Checked, every wait on
the screen or the shell, none a pause:
  - the first screen: every cell on the program's ground (bright white)
    but the cursor's, none on the terminal's own, the prompt written;
  - the question shown after 7050, then n;
  - after n: the shell's prompt in the terminal's own colours, every cell
    on its own ground but the cursor's, and with "size taken" the
    terminal at its own size again; the program's status 0.
Screenshots of the first screen, the report and the prompt after them
are kept as NAME-first.png, NAME-report.png and NAME-after.png in the
folder NAME-terminal, with Orca's log (orca.log) for the Orca row.

Needs Xvfb (DISPLAY), xdotool, xwd, bash, the terminals, and for Orca
openbox, wmctrl, orca and speech-dispatcher (screen_reader.py).
"""
import fcntl
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import termios

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "window", "testkit"))
import x_display as x  # noqa: E402
from waiting import TimedOut, end, wait_for  # noqa: E402

OWN_GROUND, OWN_INK = (0x20, 0x24, 0x28), (0xd0, 0xd0, 0xd0)
PROGRAM_GROUND = (0xff, 0xff, 0xff)  # bright white, SGR 107, in both terminals' palettes
OWN_SIZE, PROGRAM_SIZE = (24, 80), (17, 70)
FONT, FONT_SIZE = "DejaVu Sans Mono", 11
DEADLINE = 60.0
# The cells that tell a screen: the prompt's first letter on the opening
# screen (line 13, after one TAB), the question's on the report (line 11),
# the shell's prompt at the top left after the program.
PROMPT_CELL, QUESTION_CELL, SHELL_PROMPT_CELL = (12, 8), (10, 8), (0, 0)


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def terminal_command(terminal, title, shell):
    if terminal == "xterm":
        return ["xterm", "-T", title, "-fa", FONT, "-fs", str(FONT_SIZE), "-bg", hexcolour(OWN_GROUND),
                "-fg", hexcolour(OWN_INK), "-geometry", "%dx%d+0+0" % OWN_SIZE[::-1], "-e", *shell]
    if terminal == "xfce4-terminal":
        return ["xfce4-terminal", "--disable-server", "--hide-menubar", "--hide-toolbar", "--hide-scrollbar",
                "--hide-borders", "--color-bg=" + hexcolour(OWN_GROUND), "--color-text=" + hexcolour(OWN_INK),
                "--font=%s %d" % (FONT, FONT_SIZE), "--geometry=%dx%d+0+0" % OWN_SIZE[::-1],
                "--title=" + title, "--dynamic-title-mode=none", "-x", *shell]
    raise RuntimeError("no such terminal: " + terminal)


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class Screen:
    """A terminal's cells as its window shows them: for each cell its
    ground and whether it has ink."""

    def __init__(self, window, size):
        left, top, width, height = x.geometry(window)
        self.lines, self.columns = size
        self.image = x.crop(x.screenshot(), left, top, width, height)
        self.cell_width, self.cell_height = width // self.columns, height // self.lines
        # What the grid leaves of the window is its padding, the same on
        # each side.
        self.left = (width - self.cell_width * self.columns) // 2
        self.top = (height - self.cell_height * self.lines) // 2

    def cell(self, line, column):
        """(ground, ink pixels) of a cell, its outermost pixels left out."""
        _, _, rows = self.image
        x0 = self.left + column * self.cell_width + 1
        y0 = self.top + line * self.cell_height + 1
        counts = {}
        for row in rows[y0:y0 + self.cell_height - 2]:
            pixels = row[3 * x0:3 * (x0 + self.cell_width - 2)]
            for i in range(0, len(pixels), 3):
                p = pixels[i:i + 3]
                counts[p] = counts.get(p, 0) + 1
        ground = max(counts, key=counts.get)
        ink = [tuple(p) for p in counts if not near(tuple(p), tuple(ground), 48)]
        return tuple(ground), ink

    def grounds(self):
        """How many cells are on the program's ground, on the terminal's own,
        and on another."""
        program = own = other = 0
        for line in range(self.lines):
            for column in range(self.columns):
                ground, _ = self.cell(line, column)
                if near(ground, PROGRAM_GROUND):
                    program += 1
                elif near(ground, OWN_GROUND):
                    own += 1
                else:
                    other += 1
        return program, own, other

    def has_ink(self, cell, colour=None):
        _, ink = self.cell(*cell)
        return any(colour is None or near(p, colour, 40) for p in ink)


def pty_size(path):
    """(lines, columns) of the terminal at `path` as the kernel has it."""
    fd = os.open(path, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(fd, termios.TIOCGWINSZ, b"\0" * 8))
    finally:
        os.close(fd)
    return rows, columns


class Session:
    """A terminal on the display running a shell whose prompts are noted in
    `folder`, the program's folder first on its PATH."""

    def __init__(self, terminal, program, folder):
        self.folder = os.path.abspath(folder)
        self.prompts = os.path.join(self.folder, "prompts")
        title = "sloper-terminal-%d" % os.getpid()
        # A socket's path has at most 107 bytes: the terminal's run-time
        # folder (AT-SPI's socket) is a short one of its own.
        self.runtime = tempfile.mkdtemp(prefix="sloper-terminal-")
        env = dict(os.environ, PS1="$ ", HOME=self.folder, XDG_RUNTIME_DIR=self.runtime,
                   PATH=os.path.dirname(os.path.abspath(program)) + os.pathsep + os.environ.get("PATH", ""),
                   PROMPT_COMMAND='echo "$? $(tty) $(stty size)" >> "%s"' % self.prompts)
        for name in ("LANG", "LC_CTYPE", "TERM", "COLUMNS", "LINES"):
            env.pop(name, None)
        env["LC_ALL"] = "C.UTF-8"
        self.program = os.path.basename(program)
        self.process = subprocess.Popen(terminal_command(terminal, title, ["bash", "--norc", "--noprofile", "-i"]),
                                        env=env, stdin=subprocess.DEVNULL, cwd=self.folder)
        self.window = wait_for("the terminal's window", lambda: x.find_window(title), DEADLINE, self.process)[0]
        self.tty = self.wait_prompt(1)[1]
        x.xdotool("mousemove", "--window", self.window, "20", "20")
        x.xdotool("windowfocus", "--sync", self.window, check=False)

    def prompt_lines(self):
        try:
            with open(self.prompts) as f:
                return [line.split() for line in f.read().splitlines()]
        except FileNotFoundError:
            return []

    def wait_prompt(self, count):
        """The shell's `count`th prompt: [status, tty, lines, columns]."""
        return wait_for("the shell's prompt number %d" % count,
                        lambda: self.prompt_lines()[count - 1] if len(self.prompt_lines()) >= count else None,
                        DEADLINE, self.process)

    def size(self):
        return pty_size(self.tty)

    def screen(self):
        return Screen(self.window, self.size())

    def wait_screen(self, what, condition, shot, deadline=30.0):
        """Waits until the screen meets `condition` (a Screen -> problem or
        None); keeps it in `shot`. On a timeout the last screen is kept and
        its problem named."""
        last = {}

        def met():
            try:
                screen = self.screen()
            except subprocess.CalledProcessError:  # xwd, while a window changes its size
                last["problem"] = "no screenshot"
                return None
            last["screen"], last["problem"] = screen, condition(screen)
            return screen if last["problem"] is None else None
        try:
            screen = wait_for(what, met, deadline, self.process)
        except TimedOut:
            if "screen" in last:
                x.write_png(shot, last["screen"].image)
            raise RuntimeError("%s: %s; the screen is in %s" % (what, last.get("problem"), shot))
        x.write_png(shot, screen.image)
        return screen

    def type_line(self, text):
        x.type_text(text)
        x.xdotool("key", "Return")

    def stop(self):
        end(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


def first_screen(screen):
    program, own, other = screen.grounds()
    total = screen.lines * screen.columns
    if own or program < total - 1:
        return "%d of %d cells on the program's ground, %d on the terminal's own, %d on another" % (
            program, total, own, other)
    if not screen.has_ink(PROMPT_CELL):
        return "the prompt is not written"
    return None


def question_screen(screen):
    if screen.has_ink(PROMPT_CELL) or not screen.has_ink(QUESTION_CELL):
        return "the question is not shown"
    return None


def shell_after(size):
    def condition(screen):
        if (screen.lines, screen.columns) != size:
            return "the terminal is %d x %d cells, not %d x %d" % (screen.columns, screen.lines, *size[::-1])
        program, own, other = screen.grounds()
        total = screen.lines * screen.columns
        if own < total - 1:
            return "%d of %d cells on the terminal's own ground, %d on the program's, %d on another" % (
                own, total, program, other)
        if not screen.has_ink(SHELL_PROMPT_CELL, OWN_INK):
            return "the shell's prompt is not in the terminal's own colours"
        return None
    return condition


def run_screens(row, command, terminal, takes_size):
    folder = row.name + "-terminal"
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    session = Session(terminal, command[-1], folder)
    try:
        if session.size() != OWN_SIZE:
            raise RuntimeError("the terminal starts at %r, not %r" % (session.size(), OWN_SIZE))
        session.type_line(session.program)
        session.wait_screen("the first screen whole in the program's colours", first_screen,
                            os.path.join(folder, row.name + "-first.png"))
        # The size, once the program has asked for it: taken or refused.
        if takes_size:
            wait_for("the program's size", lambda: session.size() == PROGRAM_SIZE, DEADLINE, session.process)
        elif session.size() != OWN_SIZE:
            raise RuntimeError("the terminal took the size %r" % (session.size(),))
        session.type_line("7050")
        session.wait_screen("the report", question_screen, os.path.join(folder, row.name + "-report.png"))
        x.type_text("n")
        status = int(session.wait_prompt(2)[0])
        session.wait_screen("the shell's prompt in the terminal's own colours, at its own size",
                            shell_after(OWN_SIZE), os.path.join(folder, row.name + "-after.png"))
        if status != row.status:
            raise RuntimeError("the program's status is %d, not %d" % (status, row.status))
    finally:
        session.stop()
    print("%s: the first screen whole in the program's colours, the terminal's own colours%s after it,"
          " status %d; the screens are in %s" % (row.name, " and size" if takes_size else "", status, folder))
    return 0


def said_in_order(texts, patterns):
    """True when each pattern is found in the texts joined, after the one
    before."""
    spoken, at = "\n".join(texts), 0
    for pattern in patterns:
        match = re.compile(pattern).search(spoken, at)
        if not match:
            return False
        at = match.end()
    return True


def run_heard(row, command, terminal, steps):
    """The program in the terminal with Orca listening, under openbox."""
    from screen_reader import ScreenReader
    folder = row.name + "-terminal"
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    manager = x.WindowManager()
    reader = session = None
    # Orca's folder holds speech-dispatcher's socket: a short path of its
    # own; its log is kept in the row's folder.
    orca_folder = tempfile.mkdtemp(prefix="sloper-orca-")
    try:
        reader = ScreenReader(orca_folder)
        session = Session(terminal, command[-1], folder)
        x.xdotool("windowactivate", "--sync", session.window, check=False)
        for heard in steps:
            start = len(reader.said())
            verb, _, argument = heard.keys.partition(" ")
            if verb == "type":
                x.type_text(argument.replace("PROGRAM", session.program))
            elif verb == "key":
                x.xdotool("key", "--clearmodifiers", *argument.split())
            else:
                raise RuntimeError("no such step: " + heard.keys)
            # What the step makes Orca say, in order, however it cuts the
            # terminal's text into utterances.
            wait_for("Orca to say %r after %r" % (heard.said, heard.keys),
                     lambda: said_in_order(reader.said()[start:], heard.said), DEADLINE, session.process)
            print("heard:", heard.keys, "->", reader.said()[start:])
        status = int(session.wait_prompt(2)[0])
        if status != row.status:
            raise RuntimeError("the program's status is %d, not %d" % (status, row.status))
    finally:
        if session:
            session.stop()
        if reader:
            reader.stop()
            shutil.copy(os.path.join(orca_folder, "orca.log"), folder)
        shutil.rmtree(orca_folder, ignore_errors=True)
        manager.stop()
    print("%s: heard in %s, status %d" % (row.name, terminal, status))
    return 0


def run(row, command):
    """Runs a row; `command` ends with the program's file."""
    terminal, *steps = row.input
    if row.platform == "terminal orca":
        return run_heard(row, command, terminal, steps)
    return run_screens(row, command, terminal, steps == ["size taken"])
