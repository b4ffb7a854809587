"""A program on a real pseudo-terminal (tmux's), for the end-to-end tests
of a console program: start it, type, and read the screen as a user sees it.

    with Terminal("stty susp undef; exec wine cmd", env={"LC_ALL": "C.UTF-8"}) as terminal:
        terminal.wait_for("the prompt", lambda lines: lines[0].endswith(">"))
        terminal.type_text("dir")
        terminal.keys("Enter")

Needs tmux. The terminal is 160 columns by 50 lines; a screen is that many
lines, trailing blanks removed.
"""
import os
import re
import subprocess

import waiting

WIDTH, HEIGHT = 160, 50
DEADLINE = 60.0
SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Terminal:
    """tmux on a server of its own, running `command` (a shell command line)
    with the variables `env` added; the pane stays when the command ends."""

    def __init__(self, command, env=None):
        self.socket = "sloper-terminal-%d" % os.getpid()
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "main", "-x", str(WIDTH), "-y", str(HEIGHT),
                  *[a for name, value in (env or {}).items() for a in ("-e", "%s=%s" % (name, value))], command)
        self.tmux("set-option", "-t", "main", "remain-on-exit", "on")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def tmux(self, *args):
        done = subprocess.run(["tmux", "-u", "-L", self.socket, *args], capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def screen(self, colours=False):
        """The screen's lines; with `colours`, with the SGR sequences that
        change the colours where they change."""
        text = self.tmux("capture-pane", "-p", *(["-e"] if colours else []), "-t", "main")
        return [line.rstrip() for line in text.split("\n")][:HEIGHT]

    def keys(self, *names):
        """Keys by tmux's names: "Enter", "C-z"."""
        self.tmux("send-keys", "-t", "main", *names)

    def type_text(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)

    def wait_for(self, what, probe, deadline=DEADLINE):
        """Calls probe(screen lines) until it returns something other than
        None or False, and returns that (0 counts as found); TimedOut names
        `what` and shows the screen."""
        def found():
            result = probe(self.screen())
            return None if result is None or result is False else (result,)
        try:
            return waiting.wait_for(what, found, deadline)[0]
        except waiting.TimedOut:
            raise waiting.TimedOut("timed out waiting for %s; the terminal shows:\n%s"
                                   % (what, "\n".join(self.screen()).rstrip()))


def colours_at(lines, row):
    """Foreground and background (SGR numbers, 39 and 49 for the defaults,
    "other" for 256 colours or RGB) in force at the first non-blank
    character of line `row` of a screen read with colours."""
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
                elif c in (38, 48):
                    if c == 38:
                        fg = "other"
                    else:
                        bg = "other"
                    i += 2 if i + 1 < len(codes) and codes[i + 1] == 5 else 4
                i += 1
    return fg, bg
