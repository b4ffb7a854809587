#!/usr/bin/env python3
"""Runs sloperconsole.exe in a real Windows console under Wine and reads its screen.

    console_in_console.py WRITER.exe PROGRAM.exe EMULATOR...

Wine's command interpreter (EMULATOR cmd) runs in a console on a
pseudo-terminal of tmux; the console's code page is set with chcp, the
program started from the interpreter's prompt and its screen read back with
tmux capture-pane, as a user would see it. WRITER is the console test
kit's write_dialogue_screens, run under EMULATOR for the screens that the
program must show, whatever the console's code page.

Under each of the code pages 866, 1251 and 65001:
  - the opening screen and the prompt, in blue on bright white (color F1),
    whether or not the interpreter has mode (Wine 8 and 10 have none);
  - 7050 and Enter: the screen cleared, then the report and the question;
  - the answer as one key, without Enter, read from the console: Y starts
    again on a cleared screen, N ends the program;
  - Ctrl+Z then Enter at the start of the line where a frequency is
    awaited ends the program;
  - with the frequency from a pipe, the answer still comes from the
    console keyboard;
and every run ends with exit status 0.

Needs tmux. The terminal gives Ctrl+Z to the console (stty susp undef), as
a Windows console gets it, instead of suspending the program.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 160, 50
DEADLINE = 60.0
SOCKET = "sloper-console-%d" % os.getpid()
SESSION = "console"


def tmux(*args):
    done = subprocess.run(["tmux", "-u", "-L", SOCKET, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("tmux %s: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def screen(colours=False):
    """The console's lines, trailing blanks removed."""
    text = tmux("capture-pane", "-p", *(["-e"] if colours else []), "-t", SESSION)
    return [line.rstrip() for line in text.split("\n")][:HEIGHT]


class Failure(RuntimeError):
    pass


def wait_for(what, probe, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        lines = screen()
        found = probe(lines)
        if found is not None and found is not False:
            return found
        if time.monotonic() > end:
            raise Failure("timed out waiting for %s; the console shows:\n%s" % (what, "\n".join(lines).rstrip()))
        time.sleep(0.1)


def keys(*names):
    tmux("send-keys", "-t", SESSION, *names)


def type_text(text):
    tmux("send-keys", "-t", SESSION, "-l", text)


def read_screens(folder):
    """The kit's screens as the console shows them: lines, TABs at every 8 columns."""
    shown = {}
    for name in ("opening", "report-7050", "line-end"):
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read().decode("cp1251")
        lines = text.split("\r\n")
        shown[name] = [line.expandtabs(8).rstrip() for line in lines]
    return shown


def last_text_line(lines):
    filled = [i for i, line in enumerate(lines) if line]
    return filled[-1] if filled else -1


def find_block(lines, block, start=0):
    """Where BLOCK stands in LINES, line for line, at or after START; else -1."""
    for i in range(start, len(lines) - len(block) + 1):
        if lines[i:i + len(block)] == block:
            return i
    return -1


def top_of_screen(lines, block):
    """The cleared screen shows BLOCK from its first line and nothing under it."""
    return lines[:len(block)] == block and not any(lines[len(block):])


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def colours_at(lines, row):
    """Foreground and background (SGR numbers) in force at the first non-blank character
    of line ROW of a capture with attributes, which gives each change once where it happens."""
    fg, bg = 39, 49
    for number, line in enumerate(lines):
        for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
            match = SGR.fullmatch(piece)
            if not match:
                if number == row and piece.strip():
                    return fg, bg
                continue
            codes = [int(c) if c else 0 for c in match.group(1).split(";")]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    fg, bg = 39, 49
                elif 30 <= c <= 37 or 90 <= c <= 97 or c == 39:
                    fg = c
                elif 40 <= c <= 47 or 100 <= c <= 107 or c == 49:
                    bg = c
                elif c in (38, 48):  # 256 colours or RGB: none of the console's sixteen
                    if c == 38:
                        fg = "other"
                    else:
                        bg = "other"
                    i += 2 if i + 1 < len(codes) and codes[i + 1] == 5 else 4
                i += 1
    return fg, bg


class Console:
    def __init__(self, emulator, program):
        folder, self.program = os.path.split(os.path.abspath(program))
        # No X display: Wine's console is then the pseudo-terminal itself.
        # Wine then looks for a Wayland compositor, and complains on the
        # console where no session has made a runtime directory: the
        # program gets a private one, as a desktop session gives it.
        self.runtime = tempfile.TemporaryDirectory()
        command = "stty susp undef; unset DISPLAY WAYLAND_DISPLAY; exec " + shlex.join([*emulator, "cmd"])
        tmux("-f", "/dev/null", "new-session", "-d", "-s", SESSION, "-x", str(WIDTH), "-y", str(HEIGHT),
             "-e", "LC_ALL=C.UTF-8", "-e", "XDG_RUNTIME_DIR=" + self.runtime.name, command)
        tmux("set-option", "-t", SESSION, "remain-on-exit", "on")
        self.wait_for_prompt("the command interpreter")
        # The program is started by its name from its own folder.
        self.command('cd /d "Z:%s"' % folder.replace("/", "\\"), "the program's folder")

    @staticmethod
    def prompts(lines):
        return [i for i, line in enumerate(lines) if re.fullmatch(r"[A-Z]:\\[^>]*>.*", line)]

    def wait_for_prompt(self, what, below=-1):
        """Waits for an empty prompt of the interpreter, below line BELOW, on the last line with text."""
        def ready(lines):
            last = last_text_line(lines)
            return last > below and last in self.prompts(lines) and lines[last].endswith(">")
        wait_for(what, ready)

    def command(self, text, what):
        """Types TEXT at the prompt and waits until the interpreter has run it."""
        type_text(text)
        echoed = wait_for("the command " + text, lambda lines: next(
            (i for i in reversed(self.prompts(lines)) if lines[i].endswith(">" + text)), None))
        keys("Enter")
        self.wait_for_prompt(what, echoed)

    def clear(self):
        type_text("cls")
        keys("Enter")
        wait_for("the screen to clear", lambda lines: [i for i, line in enumerate(lines) if line] == self.prompts(lines) == [last_text_line(lines)])

    def exit_status(self):
        self.clear()
        self.command("echo status=%errorlevel%", "the exit status")
        found = [line for line in screen() if line.startswith("status=")]
        return found[-1][len("status="):] if found else None


def check_run(console, code_page, shown, ending, piped):
    """One run of the program under CODE_PAGE; ENDING is 'y' (then Ctrl+Z) or 'n'."""
    console.command("chcp %d" % code_page, "chcp %d" % code_page)
    if not any(line.endswith(str(code_page)) for line in screen()[-HEIGHT:]):
        raise Failure("chcp %d: the interpreter did not set it:\n%s" % (code_page, "\n".join(screen()).rstrip()))
    console.command("color 07", "the default colours")
    console.clear()
    start = ("echo 7050| " if piped else "") + console.program
    type_text(start)
    wait_for("the command", lambda lines: any(line.endswith(">" + start) for line in lines))
    keys("Enter")
    opening = shown["opening"]
    report = shown["report-7050"]
    # The complaint about mode, then the opening screen and the prompt.
    if not piped:
        where = wait_for("the opening screen", lambda lines: find_block(lines, opening) if find_block(lines, opening) >= 0 else None)
        # Wine 8 and 10 have no mode: their interpreter names the command
        # it cannot run, and the dialogue goes on (the commands themselves
        # are checked through a recording interpreter, command_recorder).
        lines = screen()
        no_mode = any("mode con lines=17 cols=70" in line for line in lines[:where])
        fg, bg = colours_at(screen(colours=True), where)
        if (fg, bg) != (34, 107):
            raise Failure("the banner is not blue on bright white (color F1): SGR %s on %s" % (fg, bg))
        print("chcp %d: %sthe opening screen and the prompt, blue on bright white" % (
            code_page, "Wine has no mode; " if no_mode else ""))
        type_text("7050")
        keys("Enter")
    wait_for("the report on a cleared screen", lambda lines: top_of_screen(lines, report))
    print("chcp %d: 7050%s, the report and the question on a cleared screen" % (
        code_page, " from a pipe" if piped else ""))
    type_text(ending)  # one key, no Enter
    if ending == "y" and not piped:
        wait_for("the opening screen again on a cleared screen", lambda lines: top_of_screen(lines, opening))
        print("chcp %d: Y without Enter: the opening screen again" % code_page)
        keys("C-z", "Enter")
    # The program ends: the interpreter's prompt comes back under its screen.
    console.wait_for_prompt("the program to end")
    lines = screen()
    if piped or ending == "y":
        # Y cleared the screen for the opening one; the input ended where a
        # frequency was awaited: a line end after the prompt, and the end.
        if lines[:len(opening) - 1] != opening[:-1] or not lines[len(opening) - 1].startswith(opening[-1]):
            raise Failure("the program did not end at the prompt of a cleared opening screen:\n"
                          + "\n".join(lines).rstrip())
        how = ("Y without Enter: the opening screen again; the pipe's end" if piped else
               "Ctrl+Z, Enter") + " at the prompt ended the program"
    else:
        # The screen is cleared after the answer; then the program ends.
        if [line for line in lines if line] != [lines[last_text_line(lines)]]:
            raise Failure("N did not clear the screen and end the program:\n" + "\n".join(lines).rstrip())
        how = "N without Enter cleared the screen and ended it"
    status = console.exit_status()
    if status != "0":
        raise Failure("exit status %s" % status)
    print("chcp %d: %s; exit status 0" % (code_page, how))


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    writer, program = sys.argv[1:3]
    emulator = sys.argv[3:]
    with tempfile.TemporaryDirectory() as folder:
        # Z: is the root of the build machine's files under Wine.
        subprocess.run([*emulator, writer, "Z:" + folder.replace("/", "\\")], check=True,
                       stdin=subprocess.DEVNULL)
        shown = read_screens(folder)
    console = Console(emulator, program)
    try:
        for code_page, ending, piped in ((866, "y", False), (1251, "n", False), (65001, "y", False),
                                         (65001, "y", True)):
            check_run(console, code_page, shown, ending, piped)
    finally:
        subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, RuntimeError) as error:
        print("FAIL:", error, file=sys.stderr)
        sys.exit(1)
