"""Driving a program on an X display as a user would, for the end-to-end
tests: find its windows, click its controls by their names (places from
window/Unit1.ui, through ui_layout), type, and read the screen.

    window = wait_for("the window", lambda: find_window(TITLE), 60.0, program)[0]
    click(window, "Edit1")          # the middle of the entry field
    type_text("7050")
    click(window, "Button1")        # Calculate

Needs DISPLAY (on_display.py runs a command on a display of its own),
xdotool, xwd for screenshot(), openbox and wmctrl for WindowManager.
Images are (width, height, rows), each row width * 3 bytes of R, G, B.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import waiting
from ui_layout import centre

wait_for = waiting.wait_for  # the kit's one way to wait


def xdotool(*args, check=True):
    """xdotool's output, split in words; RuntimeError when it fails and
    `check` is set."""
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout.split()


def visible_windows():
    """(id, name) of every visible window that has a name."""
    found = []
    for window in xdotool("search", "--onlyvisible", "--name", ".", check=False):
        name = subprocess.run(["xdotool", "getwindowname", window],
                              capture_output=True, text=True).stdout.rstrip("\n")
        if name:
            found.append((window, name))
    return found


class Watcher:
    """Names of the visible windows in the order they first appeared,
    those already shown when it was made left out."""

    def __init__(self):
        self.ignored = {window for window, _ in visible_windows()}
        self.seen = []

    def poll(self):
        """The visible windows now, as visible_windows(); notes the new ones."""
        shown = visible_windows()
        for window, name in shown:
            if window not in self.ignored and (window, name) not in self.seen:
                self.seen.append((window, name))
        return shown

    def names(self):
        return [name for _, name in self.seen]


# openbox with no key bindings and no menus, so that a key reaches the window.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard/>
  <mouse/>
  <desktops><number>1</number></desktops>
</openbox_config>
"""


class WindowManager:
    """openbox on the display, up once `wmctrl -m` finds it. Started again
    (at most three times in all) when it ends or is not up within 20 s
    under a busy machine; what it printed is kept for the failure."""

    def __init__(self):
        def wmctrl_finds_it():
            return subprocess.run(["wmctrl", "-m"], capture_output=True).returncode == 0
        self.config = tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False)
        self.config.write(OPENBOX_RC)
        self.config.close()
        self.log = tempfile.TemporaryFile("w+")
        for attempt in range(3):
            self.process = subprocess.Popen(["openbox", "--config-file", self.config.name],
                                            stdout=self.log, stderr=subprocess.STDOUT)
            try:
                wait_for("openbox", lambda: self.process.poll() is not None or wmctrl_finds_it(), 20.0)
            except waiting.TimedOut:
                pass
            if self.process.poll() is None and wmctrl_finds_it():
                return
            waiting.end(self.process)
            print("openbox not up (attempt %d, status %s)" % (attempt + 1, self.process.returncode),
                  file=sys.stderr)
        self.stop()
        self.log.seek(0)
        raise RuntimeError("openbox did not start; it printed: %r" % self.log.read()[-2000:])

    def close(self, title):
        """Asks the manager to close the window titled `title`, as its title
        bar's close button does."""
        if subprocess.run(["wmctrl", "-c", title], capture_output=True).returncode != 0:
            raise RuntimeError("wmctrl found no window titled " + title)

    def stop(self):
        waiting.end(self.process)
        os.unlink(self.config.name)


def find_window(name):
    """The ids of the visible windows named exactly `name` (a list, empty
    when there is none)."""
    return [window for window, shown in visible_windows() if shown == name]


def geometry(window):
    """Left, top, width and height of an X window on the screen."""
    values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window))
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def click(window, control, scale=1):
    """Clicks the middle of `control` (a name of Unit1.ui) of the window,
    on a display of `scale` device pixels per window pixel."""
    x, y = centre(control)
    xdotool("mousemove", "--window", window, str(x * scale), str(y * scale), "click", "1")


def type_text(text):
    xdotool("type", "--delay", "20", text)


def screenshot():
    """The whole screen, as an image."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits, stride, ncolors = header[7], header[11], header[12], header[19]
    if bits not in (24, 32):
        raise RuntimeError("xwd gave %d bits per pixel" % bits)
    step = bits // 8
    pixels = data[size + 12 * ncolors:]
    rows = []
    for y in range(height):
        line = pixels[y * stride:y * stride + step * width]
        if byte_order == 0:  # least significant byte first: B G R (x)
            b, g, r = line[0::step], line[1::step], line[2::step]
        else:  # (x) R G B
            r, g, b = line[step - 3::step], line[step - 2::step], line[step - 1::step]
        row = bytearray(3 * width)
        row[0::3], row[1::3], row[2::3] = r, g, b
        rows.append(bytes(row))
    return width, height, rows


def crop(image, left, top, width, height):
    _, _, rows = image
    return width, height, [row[3 * left:3 * (left + width)] for row in rows[top:top + height]]


def read_ppm(path):
    """An 8-bit binary PPM (P6) file, as an image."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError(path + " is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    rows = [data[pos + 3 * width * y:pos + 3 * width * (y + 1)] for y in range(height)]
    return width, height, rows


def write_png(path, image):
    width, height, rows = image
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
