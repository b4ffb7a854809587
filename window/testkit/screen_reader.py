"""A real screen reader for the end-to-end tests: Orca in the test's D-Bus
session (its accessibility bus), speaking through speech-dispatcher's dummy
output module into no sound device, and what it says read from its debug
log as it says it.

    reader = ScreenReader(folder)   # Orca up and listening
    ...press keys...
    reader.wait_said("the results", lambda said: "40,49" in said, 60)
    reader.said()                   # everything it has said so far
    reader.wait_logged(r"Dequeued object:state-changed:focused", 60)
    reader.stop()

Orca writes its debug log through Python's buffered files, which flush a
line at a time only to a terminal: the log goes to a pseudo-terminal, whose
other side a thread of this process reads, so nothing waits on a buffer.
Orca's own settings are its defaults, in a folder of the test's own (no
user's settings are read); speech-dispatcher's configuration there names the
dummy module alone, and libao's null driver as its sound. Needs orca,
speech-dispatcher and its dummy module (sd_dummy), and DISPLAY and
DBUS_SESSION_BUS_ADDRESS (on_display.py in dbus-run-session).
"""
import os
import re
import subprocess
import threading
import time
import tty

from waiting import TimedOut, end

START_SECONDS = 60.0
# Orca 43 puts the voice after the quoted text, Orca 48 nothing or the voice.
SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\{.*\})?$")

SPEECHD_CONF = """LogLevel 3
LogDir "{folder}"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
"""


class ScreenReader:
    """Orca, started in `folder` (made if missing) with the environment of
    this process but HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR there, and
    `language` for its messages (LC_ALL)."""

    def __init__(self, folder, language="ru_RU.UTF-8"):
        self.folder = os.path.abspath(folder)
        for sub in ("prefs", "config/speech-dispatcher", "run"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        os.chmod(os.path.join(self.folder, "run"), 0o700)
        with open(os.path.join(self.folder, "config", "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF.format(folder=self.folder))
        with open(os.path.join(self.folder, ".libao"), "w") as conf:
            conf.write("default_driver=null\n")
        self.lines = []
        self.lock = threading.Lock()
        self.log = open(os.path.join(self.folder, "orca.log"), "w", encoding="utf-8")
        master, slave = os.openpty()
        tty.setraw(slave)  # the log's lines as written, no echo, no CR
        env = dict(os.environ, HOME=self.folder, XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "run"), LC_ALL=language)
        # Orca's --replace kills (SIGKILL) every process named orca of the
        # user that it finds in /proc, the user's own screen reader and other
        # tests' Orca included: it runs in a process namespace of its own,
        # with its own /proc, where it finds only itself. unshare ends it
        # with SIGTERM when unshare itself is killed, and with it every
        # process it started (speech-dispatcher).
        isolated = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]
        if os.geteuid() != 0:
            isolated += ["--user", "--map-current-user"]
        self.process = subprocess.Popen(
            isolated + ["orca", "--replace", "--user-prefs", os.path.join(self.folder, "prefs"),
                        "--debug-file", "/proc/self/fd/%d" % slave],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, pass_fds=(slave,))
        os.close(slave)
        self.reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self.reader.start()
        # Orca greets once its listeners are registered.
        self.wait_said("Orca to start", lambda said: True, START_SECONDS)

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the last writer closed the terminal
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for line in complete:
                    text = line.decode("utf-8", "replace")
                    self.lines.append(text)
                    self.log.write(text + "\n")
                self.log.flush()
        os.close(master)

    def said(self):
        """Every text Orca has spoken so far, in order."""
        with self.lock:
            return [m.group(1) for m in map(SPOKEN.search, self.lines) if m]

    def wait_said(self, what, condition, deadline, since=0):
        """Waits until one text spoken from the `since`th on meets
        `condition`; returns its index. TimedOut names what was said."""
        until = time.monotonic() + deadline
        while time.monotonic() < until:
            said = self.said()
            for i in range(since, len(said)):
                if condition(said[i]):
                    return i
            if self.process.poll() is not None:
                raise TimedOut("Orca ended (status %d) while waiting for %s" % (self.process.returncode, what))
            time.sleep(0.05)
        raise TimedOut("Orca did not say %s within %.0f s; it said %r"
                       % (what, deadline, self.said()[since:]))

    def logged(self):
        """How many lines Orca's debug log has so far."""
        with self.lock:
            return len(self.lines)

    def wait_logged(self, pattern, deadline, since=0):
        """Waits until a line of the debug log from the `since`th on
        matches `pattern` (a regular expression): that Orca has handled an
        event that makes it say nothing."""
        until = time.monotonic() + deadline
        while time.monotonic() < until:
            with self.lock:
                if any(re.search(pattern, line) for line in self.lines[since:]):
                    return
            if self.process.poll() is not None:
                raise TimedOut("Orca ended (status %d) while waiting for %r" % (self.process.returncode, pattern))
            time.sleep(0.05)
        raise TimedOut("Orca's log has no %r within %.0f s" % (pattern, deadline))

    def stop(self):
        # unshare ignores SIGTERM while it waits for Orca; its SIGKILL hands
        # Orca the SIGTERM, and the log's end shows that all of them ended.
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join(10)
        self.log.close()
