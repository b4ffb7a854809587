#!/usr/bin/env python3
"""Reads the window program through AT-SPI as a screen reader does.

Run on an X display (DISPLAY, e.g. from window/testkit/on_display.py) inside a private D-Bus
session (dbus-run-session), which starts the accessibility bus on demand:
    a11y_test.py [--no-keyboard] <path to sloperwin>
Checks the roles, names and states of the window and its controls, the
results after a calculation and the event that offers them together with
their frequency (an announcement from Qt 6.8 on, a description before), the
error box after a text that is no number, the Tab order (typed with
xdotool on X; left out with --no-keyboard), and that Close ends the
program with status 0. The program runs on the Qt platform that
QT_QPA_PLATFORM names (xcb when unset), so the same drive-through serves
Wayland, where nothing outside the compositor can type.
"""
import os
import subprocess
import sys

import pyatspi

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "testkit"))
import expected as expectations  # noqa: E402
from atspi_helpers import application, child_with_role, descendants, pump, settle  # noqa: E402
from ui_layout import frame as described_window  # noqa: E402
from waiting import wait_for  # noqa: E402

TITLE = expectations.window().title

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def states(node):
    return node.getState()


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, "%s offers the Press action (has %s)" % (node.name, names))
    action.doAction(names.index("Press"))


def click(button):
    """Presses `button` and waits until its click has been handled: Qt
    releases a pressed button after a moment and runs the click's handler
    in the same step, so the button reads as not pressed from then on."""
    press(button)
    check(settle(lambda: not states(button).contains(pyatspi.STATE_PRESSED), 10),
          "%s is released after its press" % button.name)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def main():
    arguments = sys.argv[1:]
    keyboard = "--no-keyboard" not in arguments
    program = [a for a in arguments if a != "--no-keyboard"][0]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
    env.setdefault("QT_QPA_PLATFORM", "xcb")
    process = subprocess.Popen([program], env=env)
    try:
        run(process, keyboard)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("all checks passed")


def run(process, keyboard):
    app = wait_for("the program on the accessibility bus", lambda: application(process.pid), 20, process, pump)
    frame = wait_for("a frame", lambda: child_with_role(app, pyatspi.ROLE_FRAME), 20, process, pump)
    check(frame.name == TITLE, "the frame's name is the title (%r)" % frame.name)

    # The controls in the order the window creates them: role, and the
    # name of expected_window.txt (None: the credit line, any text).
    roles = {"Label1": pyatspi.ROLE_LABEL, "Label2": pyatspi.ROLE_LABEL, "Button1": pyatspi.ROLE_PUSH_BUTTON,
             "Button2": pyatspi.ROLE_PUSH_BUTTON, "Label5": pyatspi.ROLE_LABEL, "Image1": pyatspi.ROLE_IMAGE,
             # Qt offers a line edit as an editable text.
             "Edit1": pyatspi.ROLE_TEXT, "Label4": pyatspi.ROLE_LABEL, "Label6": pyatspi.ROLE_LABEL,
             "Label7": pyatspi.ROLE_LABEL, "Label3": pyatspi.ROLE_LABEL}
    expected = [(roles[c.name], c.accessible_name) for c in expectations.controls()]
    check(len(expected) == len(roles), "expected_window.txt names every control (%d)" % len(expected))
    controls = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    check(len(controls) == len(expected), "the frame has 11 children (%d)" % len(controls))
    for i, (control, (role, name)) in enumerate(zip(controls, expected)):
        check(control.getRole() == role,
              "child %d has role %s (%s)" % (i, pyatspi.Role(role), control.getRoleName()))
        if name is None:
            check(control.name != "", "child %d has a name" % i)
        else:
            check(control.name == name, "child %d is named %r (%r)" % (i, name, control.name))
    for i, control in enumerate(controls):
        check(states(control).contains(pyatspi.STATE_SHOWING), "child %d is showing" % i)
    check(states(frame).contains(pyatspi.STATE_SHOWING), "the frame is showing")
    (title, prompt, calculate, close, credit, picture, field, label_a, label_b, label_r,
     label_l) = controls
    check("90°" in picture.description, "the picture's description tells what it shows")
    check(picture.description.startswith("Чертёж"), "the picture has its description")

    for control in (calculate, close, field):
        s = states(control)
        check(s.contains(pyatspi.STATE_FOCUSABLE) and s.contains(pyatspi.STATE_ENABLED)
              and s.contains(pyatspi.STATE_SHOWING), "%s is focusable, enabled, showing" % control.name)
    check(states(field).contains(pyatspi.STATE_EDITABLE), "the entry field is editable")
    for label in (title, prompt, credit, label_l):
        check(not states(label).contains(pyatspi.STATE_FOCUSABLE), "%r takes no focus" % label.name)

    if keyboard:
        check_tab_order(calculate, close, field)
    run_commands(process, app, calculate, close, field, label_l, label_a, label_b, label_r)


def check_tab_order(calculate, close, field):
    """Tab order, as the focus state tells it: Button1, Button2, Edit1."""
    subprocess.run(["xdotool", "search", "--sync", "--name", TITLE, "windowfocus", "--sync"],
                   check=True, capture_output=True)
    def focused():
        return [c.name for c in (calculate, close, field) if states(c).contains(pyatspi.STATE_FOCUSED)]

    steps = [("Tab", calculate), ("Tab", close), ("Tab", field), ("Tab", calculate),
             ("shift+Tab", field), ("shift+Tab", close), ("shift+Tab", calculate)]
    for keys, expected in steps:
        key(keys)
        settle(lambda: focused() == [expected.name])
        check(focused() == [expected.name],
              "%s gives the focus to %s (%s)" % (keys, expected.name, focused()))


def run_commands(process, app, calculate, close, field, label_l, label_a, label_b, label_r):
    # A calculation: the labels read their results, and the four reach a
    # screen reader together with the frequency: from Qt 6.8 on as one
    # announcement from the Calculate button at each click, before it as
    # one change of that button's (the focused control's) description.
    announced = tuple(int(n) for n in app.get_toolkit_version().split(".")[:2]) >= (6, 8)
    kind = "object:announcement" if announced else "object:property-change:accessible-description"
    offered = []

    def on_offer(event):
        if event.source == calculate:
            offered.append(event.any_data if announced else event.source.description)

    # The program sends its events in order: once a change of the field's
    # text made after a click has been handled has arrived, every event of
    # the click has too.
    field_changes = []

    def on_field_change(event):
        if event.source == field:
            field_changes.append(event.type)

    def events_of_the_step_arrived(next_text):
        del field_changes[:]
        check(field.queryEditableText().setTextContents(next_text), "the field takes %r" % next_text)
        check(settle(lambda: field_changes, 10), "the field's change to %r arrives" % next_text)

    pyatspi.Registry.registerEventListener(on_offer, kind)
    pyatspi.Registry.registerEventListener(on_field_change, "object:text-changed")
    check(field.queryEditableText().setTextContents("7050"), "the field takes a text")
    click(calculate)
    # " 7050" is the same frequency for the click below.
    events_of_the_step_arrived(" 7050")
    results = [label_l.name, label_a.name, label_b.name, label_r.name]
    check(results == expectations.results("7050", "."), "the labels' names are the results (%s)" % results)
    summary = expectations.announcement("7050", ".")
    check(offered == [summary], "one %s offers the frequency and the four results (%s)" % (kind, offered))
    check(calculate.description == ("" if announced else summary),
          "the Calculate button's description (%r)" % calculate.description)
    # The same results again: announced again, but no new description.
    click(calculate)
    events_of_the_step_arrived("7050")
    check(offered == [summary] * (2 if announced else 1), "the same results again (%s)" % offered)
    pyatspi.Registry.deregisterEventListener(on_field_change, "object:text-changed")
    pyatspi.Registry.deregisterEventListener(on_offer, kind)

    # An error: an alert named "Error" whose text is the message, which a
    # screen reader is told of as it comes up.
    appeared = []

    def on_window(event):
        if event.source.getRole() == pyatspi.ROLE_ALERT:
            appeared.append(event.type)

    pyatspi.Registry.registerEventListener(on_window, "window:activate", "object:state-changed:showing")
    field.queryEditableText().setTextContents("7050 kHz")
    press(calculate)
    alert = wait_for("the error box as an alert", lambda: child_with_role(app, pyatspi.ROLE_ALERT), 60, process, pump)
    settle(lambda: appeared)
    # (Activation follows on X; a headless Wayland compositor has no seat
    # whose focus could activate it.)
    check("object:state-changed:showing" in appeared, "the alert tells that it shows (%s)" % appeared)
    pyatspi.Registry.deregisterEventListener(on_window, "window:activate", "object:state-changed:showing")
    check(alert.name == "Error", "the alert is named Error (%r)" % alert.name)
    texts = [n.name for n in descendants(alert) if n.getRole() == pyatspi.ROLE_LABEL]
    check("'7050 kHz' is not a valid floating point value." in texts,
          "the alert reads the message (%s)" % texts)
    ok = [n for n in descendants(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(len(ok) == 1 and ok[0].name == "OK", "the alert has one OK button")
    press(ok[0])
    wait_for("the alert's end", lambda: child_with_role(app, pyatspi.ROLE_ALERT) is None, 60, process, pump)
    check(label_l.name == expectations.results("7050", ".")[0], "the results stay after the error")

    press(close)
    # Beyond the program's own bound on Qt's clean-up (10 s), after which
    # it ends by itself, on a busy machine too.
    try:
        status = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "Close ends the program with status 0 (%s)" % status)


if __name__ == "__main__":
    main()
