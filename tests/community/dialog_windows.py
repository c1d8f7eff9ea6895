"""The chat client's dialogs read and driven from outside, through the
stand-in program: a top-level window found by its caption ("standin dialog
CAPTION", owned or not) and its controls, commands posted to it, texts put
into its edits, buttons pressed with BM_CLICK."""
from collections import namedtuple

Window = namedtuple("Window", "handle parent cls text rect visible")

WM_COMMAND = 0x111
BM_CLICK = 0xF5


def _unescape(text):
    return text.replace("\\t", "\t").replace("\\n", "\n").replace("\\r", "\r")


def dialog(run, caption):
    """The dialog of that caption and its controls (first the dialog); []
    when there is none."""
    code, out = run.standin_output("dialog", caption)
    if code != 0:
        return []
    found = []
    for line in out.splitlines():
        parts = line.rstrip("\r").split("\t")
        if len(parts) < 6:
            continue
        rect = tuple(int(v) for v in parts[4].split(","))
        found.append(Window(parts[0], parts[1], parts[2], _unescape(parts[3]), rect, parts[5] == "1"))
    return found


def shown(run, caption):
    """The dialog's windows while the dialog is shown, else []."""
    windows = dialog(run, caption)
    return windows if windows and windows[0].visible else []


def wait_shown(run, caption, seconds=30):
    found = []
    run.wait(lambda: found.__setitem__(slice(None), shown(run, caption)) or found, seconds)
    return found


def wait_gone(run, caption, seconds=30):
    return run.wait(lambda: not shown(run, caption), seconds)


def control(windows, cls=None, text=None):
    """The first control of that class (case-insensitive) and/or text."""
    for w in windows[1:]:
        if cls is not None and w.cls.lower() != cls.lower():
            continue
        if text is not None and w.text != text:
            continue
        return w
    return None


def command(run, windows, command_id):
    """WM_COMMAND with the control id (as a button's click sends it)."""
    return run.standin("command", windows[0].handle, str(command_id)) == 0


def set_text(run, window, text):
    return run.standin("puttext", window.handle, text) == 0


def press(run, window):
    """A click on a button or check box (BM_CLICK)."""
    return run.standin("pushbutton", window.handle) == 0
