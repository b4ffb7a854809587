"""The checks of sloperconsole.exe in a real Windows console under Wine,
for the end-to-end table (window/testkit/end_to_end.py), which runs them:

    end_to_end.py sloperconsole.windows.console --screens WRITER.exe -- EMULATOR... PROGRAM.exe

Wine's command interpreter (EMULATOR cmd) runs in a console on a
pseudo-terminal (window/testkit/terminal.py); the console's code page is
set with chcp, the program started from the interpreter's prompt and its
screen read back as a user would see it. WRITER is the console test kit's
write_dialogue_screens, run under EMULATOR for the screens that the
program must show, whatever the console's code page.

Each of the row's runs, "CODE_PAGE ANSWER [piped]", checks under that code page:
  - the opening screen and the prompt, in blue on bright white (color F1),
    whether or not the interpreter has mode (Wine 8 and 10 have none);
  - 7050 and Enter: the screen cleared, then the report and the question;
  - the answer as one key, without Enter, read from the console: y starts
    again on a cleared screen, n ends the program;
  - after y, Ctrl+Z then Enter at the start of the line where a frequency
    is awaited ends the program;
  - piped: with the frequency from a pipe, the answer still comes from the
    console keyboard;
and that the run ends with the row's exit status.

The terminal gives Ctrl+Z to the console (stty susp undef), as a Windows
console gets it, instead of suspending the program.
"""
import os
import re
import shlex
import subprocess
import tempfile

from terminal import HEIGHT, Terminal, colours_at


class Failure(RuntimeError):
    pass


def read_screens(folder, names):
    """The kit's screens as the console shows them: lines, TABs at every 8 columns."""
    shown = {}
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read().decode("cp1251")
        shown[name] = [line.expandtabs(8).rstrip() for line in text.split("\r\n")]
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


class Console:
    """Wine's command interpreter in a terminal, in the program's folder."""

    def __init__(self, terminal, program):
        self.terminal = terminal
        self.program = program
        self.wait_for_prompt("the command interpreter")

    @staticmethod
    def prompts(lines):
        return [i for i, line in enumerate(lines) if re.fullmatch(r"[A-Z]:\\[^>]*>.*", line)]

    def wait_for_prompt(self, what, below=-1):
        """Waits for an empty prompt of the interpreter, below line BELOW, on the last line with text."""
        def ready(lines):
            last = last_text_line(lines)
            return last > below and last in self.prompts(lines) and lines[last].endswith(">")
        self.terminal.wait_for(what, ready)

    def command(self, text, what):
        """Types TEXT at the prompt and waits until the interpreter has run it."""
        self.terminal.type_text(text)
        echoed = self.terminal.wait_for("the command " + text, lambda lines: next(
            (i for i in reversed(self.prompts(lines)) if lines[i].endswith(">" + text)), None))
        self.terminal.keys("Enter")
        self.wait_for_prompt(what, echoed)

    def clear(self):
        self.terminal.type_text("cls")
        self.terminal.keys("Enter")
        self.terminal.wait_for("the screen to clear", lambda lines: [i for i, line in enumerate(lines) if line] == self.prompts(lines) == [last_text_line(lines)])

    def exit_status(self):
        self.clear()
        self.command("echo status=%errorlevel%", "the exit status")
        found = [line for line in self.terminal.screen() if line.startswith("status=")]
        return found[-1][len("status="):] if found else None


def check_run(console, code_page, shown, ending, piped, expected_status):
    """One run of the program under CODE_PAGE; ENDING is 'y' (then Ctrl+Z) or 'n'."""
    terminal = console.terminal
    console.command("chcp %d" % code_page, "chcp %d" % code_page)
    if not any(line.endswith(str(code_page)) for line in terminal.screen()[-HEIGHT:]):
        raise Failure("chcp %d: the interpreter did not set it:\n%s"
                      % (code_page, "\n".join(terminal.screen()).rstrip()))
    console.command("color 07", "the default colours")
    console.clear()
    start = ("echo 7050| " if piped else "") + console.program
    terminal.type_text(start)
    terminal.wait_for("the command", lambda lines: any(line.endswith(">" + start) for line in lines))
    terminal.keys("Enter")
    opening = shown["opening"]
    report = shown["report-7050"]
    # The complaint about mode, then the opening screen and the prompt.
    if not piped:
        where = terminal.wait_for("the opening screen",
                                  lambda lines: find_block(lines, opening) if find_block(lines, opening) >= 0 else None)
        # Wine 8 and 10 have no mode: their interpreter names the command
        # it cannot run, and the dialogue goes on (the commands themselves
        # are checked through a recording interpreter, command_recorder).
        no_mode = any("mode con lines=17 cols=70" in line for line in terminal.screen()[:where])
        fg, bg = colours_at(terminal.screen(colours=True), where)
        if (fg, bg) != (34, 107):
            raise Failure("the banner is not blue on bright white (color F1): SGR %s on %s" % (fg, bg))
        print("chcp %d: %sthe opening screen and the prompt, blue on bright white" % (
            code_page, "Wine has no mode; " if no_mode else ""))
        terminal.type_text("7050")
        terminal.keys("Enter")
    terminal.wait_for("the report on a cleared screen", lambda lines: top_of_screen(lines, report))
    print("chcp %d: 7050%s, the report and the question on a cleared screen" % (
        code_page, " from a pipe" if piped else ""))
    terminal.type_text(ending)  # one key, no Enter
    if ending == "y" and not piped:
        terminal.wait_for("the opening screen again on a cleared screen", lambda lines: top_of_screen(lines, opening))
        print("chcp %d: Y without Enter: the opening screen again" % code_page)
        terminal.keys("C-z", "Enter")
    # The program ends: the interpreter's prompt comes back under its screen.
    console.wait_for_prompt("the program to end")
    lines = terminal.screen()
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
    if status != str(expected_status):
        raise Failure("exit status %s" % status)
    print("chcp %d: %s; exit status %s" % (code_page, how, status))


def run(row, writer, command):
    """Runs ROW of the table: COMMAND is the emulator and the program."""
    *emulator, program = command
    with tempfile.TemporaryDirectory() as folder:
        # Z: is the root of the build machine's files under Wine.
        subprocess.run([*emulator, writer, "Z:" + folder.replace("/", "\\")], check=True,
                       stdin=subprocess.DEVNULL)
        shown = read_screens(folder, row.expected)
    folder, name = os.path.split(os.path.abspath(program))
    # No X display: Wine's console is then the pseudo-terminal itself.
    # Wine then looks for a Wayland compositor, and complains on the
    # console where no session has made a runtime directory: the
    # program gets a private one, as a desktop session gives it.
    with tempfile.TemporaryDirectory() as runtime, Terminal(
            "stty susp undef; unset DISPLAY WAYLAND_DISPLAY; exec " + shlex.join([*emulator, "cmd"]),
            env={"LC_ALL": "C.UTF-8", "XDG_RUNTIME_DIR": runtime}) as terminal:
        console = Console(terminal, name)
        # The program is started by its name from its own folder.
        console.command('cd /d "Z:%s"' % folder.replace("/", "\\"), "the program's folder")
        for one in row.input:
            code_page, ending, *piped = one.split()
            check_run(console, int(code_page), shown, ending, piped == ["piped"], row.status)
    return 0
