#!/usr/bin/env python3
"""The page heard with the screen reader Orca, in Firefox ESR on an X
display (window/testkit: on_display.py, screen_reader.py), used from the
keyboard under a Russian browser language:

    screen_reader_test.py FIREFOX PAGE

Orca must say the page's controls as Tab reaches them, the results with their
frequency after Calculate, as the window announces them, and the error
box's title and message after a text that is no number. Every wait is on
what Orca says. Needs DISPLAY and DBUS_SESSION_BUS_ADDRESS (on_display.py
in dbus-run-session), orca, speech-dispatcher, openbox, wmctrl, xdotool.
"""
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window", "testkit"))
import expected  # noqa: E402
import waiting  # noqa: E402
import x_display as x  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402

SAY_SECONDS = 60.0
# Firefox's own work that this test does not want: first-run pages, updates,
# telemetry and other calls home (the machine's network may be closed).
PREFERENCES = {
    "intl.accept_languages": "ru-RU",
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "accessibility.force_disabled": 0,
}


def main():
    firefox, page = sys.argv[1:3]
    folder = os.path.abspath("web-screen-reader")
    shutil.rmtree(folder, ignore_errors=True)
    profile = os.path.join(folder, "profile")
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as prefs:
        for name, value in PREFERENCES.items():
            prefs.write('user_pref("%s", %s);\n' % (name, str(value).lower() if isinstance(value, bool)
                                                   else '"%s"' % value if isinstance(value, str) else value))
    manager = x.WindowManager()
    reader = ScreenReader(os.path.join(folder, "orca"))
    env = dict(os.environ, HOME=folder, GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
    browser = subprocess.Popen([firefox, "--no-remote", "--new-instance", "--profile", profile,
                                "file://" + os.path.abspath(page)],
                               env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(folder, "firefox.log"), "w"))
    try:
        def hear(keys, *patterns):
            """Presses `keys` (xdotool's names, or text after "type "), then
            waits until Orca says each pattern, in order (one text may hold
            several: Orca says a dialog's name and its text at once)."""
            since = len(reader.said())
            for key in keys:
                if key.startswith("type "):
                    x.type_text(key[len("type "):])
                else:
                    x.xdotool("key", key)
            found = since
            for pattern in patterns:
                found = reader.wait_said(repr(pattern), lambda said: re.search(pattern, said), SAY_SECONDS,
                                         since=found)
            print("heard:", keys, "->", reader.said()[since:found + 1])

        # The summary of the loaded page (its one landmark, the face), then
        # Orca reads it all (Say All). A key
        # pressed before that reading ends leaves Orca out of focus mode
        # in the entry field, where it takes digits for its commands of
        # browse mode (5: the next heading of level 5), as it would a
        # user's: the keys wait for its end.
        hear([], "ориентир")
        # Its reading ends whole, or cut short by an event of the page's.
        reader.wait_logged(r"WEB: textLines complete|DEFAULT: SayAll is interrupted", SAY_SECONDS)
        hear(["Tab"], "Рассчитать")
        hear(["Tab"], "Закрыть")
        hear(["Tab"], "Рабочая частота, кГц")
        hear(["type 7050", "shift+Tab", "shift+Tab", "space"],
             re.escape(expected.announcement("7050", ",")))
        # Orca takes keys in browse mode until it has followed the focus
        # into the field: the typing waits for the field to be heard.
        hear(["Tab", "Tab"], "Закрыть", "Рабочая частота, кГц")
        hear(["ctrl+a", "type abc", "shift+Tab", "shift+Tab", "space"],
             r"\bError\b", re.escape("'abc' is not a valid floating point value."))
        hear(["Return"], "Рассчитать")
    finally:
        waiting.end(browser)
        reader.stop()
        manager.stop()
    print("Orca heard the page")


if __name__ == "__main__":
    main()
