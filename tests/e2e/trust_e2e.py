"""What a new user met, driven as assistive technology and a keyboard drive the real program:
every command found by name in the accessibility tree (folded ribbon panels and the
application menu included) and the application menu opened by pressing its button; Quick
Print without a printer proposing "<name>.pdf" and leaving the open document whole; and the
keyboard typing again after Ctrl+O and Escape.

Run by trust_e2e.sh inside its own X display and D-Bus session: argv[1] the program, argv[2]
a folder holding doc1.tvl."""

import os
import subprocess
import sys
import time

import pyatspi

program, work = sys.argv[1], sys.argv[2]
document = os.path.join(work, "doc1.tvl")
log_path = os.path.join(work, "app.log")


def fail(message):
    print("trust: " + message, file=sys.stderr)
    try:
        with open(log_path, "r", errors="replace") as f:
            print("trust: the program's output:\n" + f.read()[-4000:], file=sys.stderr)
    except OSError:
        pass
    sys.exit(1)


def wait_for(what, find, seconds=30.0):
    """Asks `find` until it answers; a question the bus could not answer in time (a loaded
    machine) is asked again."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = find()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail("not found: " + what)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "TarvelLite":
            return app
    return None


def descendants(node):
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        try:
            stack.extend(child for child in current if child is not None)
        except Exception:
            pass


def named(root, name, showing=False):
    for node in descendants(root):
        try:
            if node.name in (name, name + "...") and (not showing or
                                      node.getState().contains(pyatspi.STATE_SHOWING)):
                return node
        except Exception:
            pass
    return None


def press(node):
    """Runs the node's press action. A command that opens a modal dialog answers only once the
    dialog closes, so a missing reply is no failure: what the command shows is checked next."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = 0
    for wanted in ("Press", "press", "click"):
        if wanted in names:
            index = names.index(wanted)
            break
    try:
        action.doAction(index)
    except Exception:
        pass


def document_text(app):
    for node in descendants(app):
        try:
            if node.getRoleName() == "text" and node.name == "document":
                t = node.queryText()
                return t.getText(0, t.characterCount)
        except Exception:
            pass
    return None


def xdo(*args):
    subprocess.run(["xdotool", *args], check=False)


def window_named(pattern):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                         capture_output=True, text=True).stdout.split()
    return ids[-1] if ids else None


with open(document, "rb") as f:
    original = f.read()
log = open(log_path, "a")
process = subprocess.Popen([program, document], stdout=log, stderr=subprocess.STDOUT)
app = wait_for("the program on the accessibility bus", application, 60)
wait_for("the document's text", lambda: "Dear" in (document_text(app) or ""))
time.sleep(2)  # past the splash

# Every command by its name, at the window's first size, folded panels and menus included.
for name in ["Main Menu Button", "Settings", "Windows", "Window Look", "Find", "About",
             "TAM / Tab Conversion", "Print Preview", "Check Update", "New", "Open",
             "Save As", "Quick Print", "PageSetup", "Exit", "Paste", "Keyboard"]:
    wait_for("command '%s' in the accessibility tree" % name, lambda: named(app, name), 10)

# Pressing the application button opens its menu.
press(named(app, "Main Menu Button"))
wait_for("the application menu shown", lambda: named(app, "Recent Documents", showing=True) or
         named(app, "Exit", showing=True), 10)
xdo("key", "Escape")
time.sleep(0.5)

# Quick Print with no printer: a PDF beside the document, never over it.
press(named(app, "Quick Print"))
press(wait_for("Yes of the question offering a PDF", lambda: named(app, "Yes", showing=True), 15))
dialog = wait_for("the PDF file dialog", lambda: window_named("^Print to PDF$"), 15)
time.sleep(0.5)


def proposed_name():
    for node in descendants(app):
        try:
            if node.getRoleName() == "text" and node.getState().contains(pyatspi.STATE_SHOWING):
                t = node.queryText()
                value = t.getText(0, t.characterCount)
                if value.endswith(".pdf") or value.endswith(".tvl"):
                    return value
        except Exception:
            pass
    return None


proposal = wait_for("the proposed file name", proposed_name, 10)
if proposal != "doc1.pdf":
    fail("the PDF prompt proposed %r" % proposal)
xdo("windowfocus", "--sync", dialog)
xdo("key", "Return")
pdf = os.path.join(work, "doc1.pdf")
wait_for("doc1.pdf written", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 100, 20)
with open(pdf, "rb") as f:
    if not f.read(5) == b"%PDF-":
        fail("doc1.pdf is not a PDF")
with open(document, "rb") as f:
    if f.read() != original:
        fail("doc1.tvl was changed by Quick Print")

# Ctrl+O, Escape, then typing reaches the document.
main = wait_for("the main window", lambda: window_named("doc1.tvl - TarvelLite"))
xdo("windowfocus", "--sync", main)
time.sleep(0.3)
xdo("key", "ctrl+End")
xdo("key", "ctrl+o")
opened = wait_for("the Open dialog", lambda: window_named("^Open$"), 15)
xdo("windowfocus", "--sync", opened)
xdo("key", "Escape")
wait_for("the Open dialog gone", lambda: not window_named("^Open$"), 10)
xdo("windowfocus", "--sync", main)
time.sleep(0.5)
xdo("type", "--delay", "60", "xyz")
wait_for("xyz typed after Ctrl+O and Escape", lambda: "xyz" in (document_text(app) or ""), 10)

process.kill()
process.wait()
print("trust: every command found by name, the application menu opened by its button, the PDF "
      "beside the document, and typing after Ctrl+O and Escape")
