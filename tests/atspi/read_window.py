#!/usr/bin/python3
"""The window as a screen reader reads it, through AT-SPI (see run_atspi_test.sh).

Starts the program on a list with a secret, then walks what AT-SPI shows of the main window
and of each of the four dialogs, which it opens and closes through the buttons' accessible
actions: every control named, without the blanks of a caption, and described; the pane named
"Current list" and described by the list's heading; the status note; Street Scene pressed and
the pane's text read back with its sizes; the program ended through Exit.

Usage: read_window.py PROGRAM ROLL_PROGRAM WORK_FOLDER
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, ROLL, WORK = sys.argv[1:4]
HEADING = "Street scenes for North Ward. Season: Winter, Time: Morning (Dawn to 10:00 AM)"
# What carries no name of its own to be read: Qt's containers and scroll bars.
UNNAMED_ROLES = {"filler", "scroll bar", "unknown", "redundant object"}
# What a user acts on, which must also say what it does.
CONTROL_ROLES = {"push button", "check box", "radio button", "text"}

failures = []
events = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def pump(seconds):
    """Serves AT-SPI's events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(condition, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = condition()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        pump(0.1)
    return None


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def find(node, predicate):
    if predicate(node):
        return node
    for child in children(node):
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def walk_names(node, where):
    """Every object but Qt's containers named, without blanks around the name; every control
    described, but for the configuration dialog's tabs, which are named by their captions."""
    role = node.getRoleName()
    name = node.name or ""
    here = "%s/%s %r" % (where, role, name)
    if role not in UNNAMED_ROLES:
        check(name.strip() != "" and name == name.strip(), "no proper name: " + here)
    parent = node.parent
    in_tabs = parent is not None and parent.name == "Pages"
    if role in CONTROL_ROLES and not in_tabs:
        check((node.description or "").strip() != "", "no description: " + here)
    for child in children(node):
        walk_names(child, here)


def press(root, name):
    button = find(root, lambda n: n.getRoleName() == "push button" and n.name == name)
    if not check(button is not None, "no button " + name):
        return
    action = button.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if check("press" in names, "%s has no press action: %s" % (name, names)):
        action.doAction(names.index("press"))


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def window(app, role, name):
    """The window of this role and name now shown: the dialogs made before stay in the tree,
    hidden, and the two confirmations share a name (their descriptions tell them apart)."""
    return wait_for(lambda: next((w for w in children(app)
                                  if w.getRoleName() == role and w.name == name and showing(w)), None))


def gone(app, name):
    return wait_for(lambda: all(w.name != name or not showing(w) for w in children(app)))


def text_of(pane):
    text = pane.queryText()
    return text.getText(0, -1)


def sizes_of(pane):
    """Each line of the pane with the size AT-SPI gives its first character."""
    text = pane.queryText()
    whole = text.getText(0, -1)
    lines, offset = [], 0
    for line in whole.split("\n"):
        if line:
            attributes, _, _ = text.getAttributes(offset)
            size = dict(item.split(":", 1) for item in attributes.split(";") if ":" in item).get("size")
            lines.append((line, size))
        offset += len(line) + 1
    return lines


def on_event(event):
    try:
        # The new name or description, as the source has it when the news comes.
        value = event.source.name if event.type.endswith("accessible-name") else event.source.description
        events.append((event.type, event.source.getRoleName(), value))
    except Exception:
        pass


def main():
    listed = os.path.join(WORK, "tonight.rtf")
    subprocess.run([ROLL, "scenes", "--count", "2", "--seed", "6", "--format", "rtf", "--output", listed],
                   check=True)
    # The desktop first: it starts the accessibility bus, which the program looks for as it starts.
    pyatspi.Registry.getDesktop(0)
    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:property-change:accessible-description")
    program = subprocess.Popen([PROGRAM, listed])
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in children(desktop) if a.name == "Vellmarch"), None))
        if not check(app is not None, "the program never showed on the accessibility bus"):
            return
        form = window(app, "frame", "Vellmarch Events Generator")
        if not check(form is not None, "no main window"):
            return
        status = find(form, lambda n: n.getRoleName() == "status bar")
        check(status is not None, "no status bar")
        noted = wait_for(lambda: status.name == "tonight.rtf opened." or any(
            e[1] == "status bar" and e[2] == "tonight.rtf opened." for e in events), 10)
        check(noted, "the status note was not told: %r %r" % (status.name, events))
        pane = find(form, lambda n: n.getRoleName() == "text" and n.name == "Current list")
        if not check(pane is not None, "no pane named Current list"):
            return
        wait_for(lambda: "Beggar" in text_of(pane), 10)
        walk_names(form, "")
        check(pane.description == HEADING, "the pane's description: %r" % pane.description)
        check("Beggar (Thief level 3)" in text_of(pane), "the opened list: %r" % text_of(pane))

        # The dialogs, each opened by its button and closed by one of its own.
        for button, title, closing in (("Configure...", "Configuration", "OK"),
                                       ("About", "About the program...", "OK"),
                                       ("Clear Current List", "Confirmation required", "OK")):
            press(form, button)
            dialog = window(app, "dialog", title)
            if not check(dialog is not None, "%s opened no dialog named %s" % (button, title)):
                continue
            check((dialog.description or "").strip() != "", "the dialog %s is not described" % title)
            walk_names(dialog, "")
            press(dialog, closing)
            check(gone(app, title), "the dialog %s did not close" % title)

        # Cleared, then rolled: the pane says so, and reads back with its sizes.
        check(wait_for(lambda: text_of(pane) == "", 10), "the list was not cleared")
        check(wait_for(lambda: pane.description == "Empty", 10), "a cleared pane is not Empty")
        del events[:]
        press(form, "Street Scene")
        check(wait_for(lambda: "Scene: 5" in text_of(pane), 10), "Street Scene rolled nothing")
        check(wait_for(lambda: ("object:property-change:accessible-description", "text", HEADING) in events, 10),
              "no news of the new heading: %r" % events)
        lines = sizes_of(pane)
        check(lines[0] == ("Street scenes for North Ward", "14"), "the heading: %r" % (lines[:1],))
        check(lines[1][1] == "12" and lines[1][0].startswith("Season: Winter"), "the season: %r" % (lines[1:2],))
        for line, size in lines[2:]:
            expected = "12" if line.startswith("Scene: ") else "10"
            check(size == expected, "%r read at size %r, not %s" % (line, size, expected))
        check(sum(1 for line, _ in lines if line.startswith("Scene: ")) == 5, "five scenes: %r" % lines)

        # Exit, confirmed: the program ends.
        press(form, "Exit")
        dialog = window(app, "dialog", "Confirmation required")
        if check(dialog is not None, "Exit opened no confirmation"):
            walk_names(dialog, "")
            press(dialog, "OK")
            try:
                check(program.wait(timeout=20) == 0, "the program did not end well")
            except subprocess.TimeoutExpired:
                check(False, "the program did not end after Exit")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


main()
for failure in failures:
    print("FAILED:", failure)
print("%d checks failed" % len(failures) if failures else "Every check passed")
sys.exit(1 if failures else 0)
