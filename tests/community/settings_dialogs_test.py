#!/usr/bin/python3
"""Whole-program tests of the settings dialogs: the real zuchat.exe under
Wine against the scripted community, in one program run. The Preferences
sheet and the Community Servers dialog are opened by their menu commands
and driven from outside (standin verbs); what they store is read from the
program folder's zuchat.ini and server list file. Connect signs on to a
second scripted community listening on another loopback address. Tour
Setup shows the saved bus and stores the tour. A settings file the program
cannot write is told to the user once, and the program goes on with what
was chosen.

    settings_dialogs_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import subprocess
import sys

import harness
from harness import PYTHON, SERVER, Run, message, read, tail, whole_lines
from unwritable import file_bytes, unwritable
from dialog_windows import command, wait_gone, wait_shown

LOBBY = "http://places.example/lobby"
SECOND_HOST = "127.0.0.2"
WM_COMMAND = "273"
PREFERENCES = "Preferences"
SERVERS = "Community Servers"
# The resource library's product title.
PRODUCT = "Quorin Chat"
# The last line has no line break: it is kept when the list is written.
SERVER_LIST = "Alpha\talpha.test\r\nBeta\tbeta.test\r\nSecond\t%s" % SECOND_HOST
SETTINGS = harness.settings(IgnoreAllIMs=1, AwayMsg="gone fishing",
                            more="[Identity-%s]\nNickName=Tester\n[Tour]\nCapacity=11\n" % SECOND_HOST)
TOUR_SETUP = "Tour Setup"
# The settings warning's words before the file's path.
NOT_SAVED = harness.text(61263).split("%s")[0]


class SecondCommunity:
    """A scripted community on another loopback address, same port."""

    def __init__(self, folder, port):
        self.log_path = os.path.join(folder, "second-server.log")
        self.proc = subprocess.Popen(
            [PYTHON, SERVER, "--host", SECOND_HOST, "--port", str(port), "--script", "greet+hello+community"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(self.log_path, "w"))
        self.port = int(self.proc.stdout.readline())

    def log(self):
        return "\n".join(whole_lines(self.log_path))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def ini_value(run, section, key):
    """A value of the program's zuchat.ini (None when missing)."""
    current = None
    for line in read(os.path.join(run.folder, "zuchat.ini")).splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1].lower()
        elif current == section.lower() and "=" in line:
            name, value = line.split("=", 1)
            if name.strip().lower() == key.lower():
                return value.strip()
    return None


def list_file(run):
    with open(os.path.join(run.folder, "zuserver.hst"), "rb") as f:
        return f.read().decode("latin-1")


def open_dialog(run, command, caption):
    run.standin("postclass", "ZuFrame", WM_COMMAND, str(command), "0")
    return run.check(run.wait(lambda: run.standin("caption", caption) == 0), "%s did not open" % caption)


def closed(run, caption):
    return run.wait(lambda: run.standin("caption", caption) != 0)


def still_open(run, caption):
    """A read that finds no window is read again for a while: a window that
    closed stays closed, while a lister that did not get its turn on a busy
    machine answers the next time. A window that stays away is reported with
    the titles shown and what the lister said."""
    if run.wait(lambda: run.standin("caption", caption) == 0, 10):
        return True
    shown = run.standin_output("titles", "")[1].splitlines()
    print("  windows shown: %r" % [line.split("\t", 1)[-1] for line in shown], flush=True)
    print("  stand-in errors (tail):\n%s" % tail(os.path.join(run.folder, "standin.err"), 8), flush=True)
    return False


def dialog_windows(run, caption):
    """(handle, parent, class, text, visible) of the window of that caption
    and all its descendants, in the order of the dialog."""
    out = run.standin_output("dialog", caption)[1] or ""
    found = []
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) >= 6:
            found.append((parts[0], parts[1], parts[2], parts[3], parts[5].strip() == "1"))
    return found


# -- Preferences -------------------------------------------------------------------

def preferences_controls(run):
    """The sheet's observer count edit, Ignore all IMs box and OK button."""
    wins = dialog_windows(run, PREFERENCES)
    if not wins:
        return None, None, None
    sheet = wins[0][0]
    count = ignore = ok = None
    for i, (handle, parent, cls, text, _) in enumerate(wins):
        if text == "Show me " and i + 1 < len(wins) and wins[i + 1][2] == "Edit":
            count = wins[i + 1][0]
        elif text.startswith("Ignore all IMs"):
            ignore = handle
        elif cls == "Button" and text == "OK" and parent == sheet:
            ok = handle
    return count, ignore, ok


def case_preferences(run):
    refused = message(263, 264)
    if not open_dialog(run, 32778, PREFERENCES):
        return
    count, ignore, ok = preferences_controls(run)
    if not run.check(count and ignore and ok, "the sheet's controls not found"):
        run.standin("press", PREFERENCES, "2")
        return
    run.screenshot("preferences-general.png")
    # Every value is refused with the same text: each press must bring a
    # box of its own, counted from the start, so that a refusal still on
    # its way from the value before cannot stand for this one.
    run.mark()

    def refusals():
        return len([line for line in run.boxes() if refused in line])
    for value in ("0", "201", "12a", ""):
        before = refusals()
        run.check(run.standin("puttext", count, value) == 0, "observer count %r not put in" % value)
        shown = [w[3] for w in dialog_windows(run, PREFERENCES) if w[0] == count]
        run.check(shown == [value], "the count field reads %r, not %r" % (shown, value))
        run.standin("pushbutton", ok)
        # A busy machine may hold the program's turn a while: the wait is
        # long, and what it waits for is this value's own box.
        if not run.check(run.wait(lambda: refusals() > before, 60),
                         "observer count %r not refused with the message" % value):
            print("  program input state: %s" % run.standin_output("threadstate", PREFERENCES)[1].strip(), flush=True)
            print("  sheet children:\n%s" % run.standin_output("children", PREFERENCES)[1], flush=True)
        run.check(refusals() == before + 1, "observer count %r refused %d times" % (value, refusals() - before))
        run.check(still_open(run, PREFERENCES), "the sheet closed on observer count %r" % value)
    run.check(ini_value(run, "Query", "MaxObservers") in (None, "10"), "a refused count was stored")
    run.standin("puttext", count, "200")
    run.standin("pushbutton", ok)
    run.check(closed(run, PREFERENCES), "the sheet stayed open with 200 observers")
    run.check(ini_value(run, "Query", "MaxObservers") == "200",
              "MaxObservers reads %r" % ini_value(run, "Query", "MaxObservers"))
    run.check(ini_value(run, "Settings", "AwayMsg") == "gone fishing", "the response message changed")
    # Ignore all IMs unchecked: the response message goes.
    if not open_dialog(run, 32778, PREFERENCES):
        return
    count, ignore, ok = preferences_controls(run)
    run.standin("pushbutton", ignore)
    run.standin("pushbutton", ok)
    run.check(closed(run, PREFERENCES), "the sheet stayed open")
    run.check(ini_value(run, "Settings", "IgnoreAllIMs") == "0", "IgnoreAllIMs still set")
    run.check(ini_value(run, "Settings", "AwayMsg") in ("", None),
              "AwayMsg reads %r" % ini_value(run, "Settings", "AwayMsg"))


# -- Tour Setup ----------------------------------------------------------------------

def case_tour_setup(run):
    if not open_dialog(run, 32777, TOUR_SETUP):
        return
    run.screenshot("tour-setup.png")
    # Capacity 11: the 11-seat bus (144 x 64) alone is shown.
    wins = dialog_windows(run, TOUR_SETUP)
    out = run.standin_output("dialog", TOUR_SETUP)[1] or ""
    sizes = []
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) >= 6 and parts[5].strip() == "1" and parts[3] == "":
            left, top, right, bottom = (int(v) for v in parts[4].split(","))
            sizes.append((right - left, bottom - top))
    run.check((144, 64) in sizes and (48, 48) not in sizes, "the buses shown: %r" % sizes)
    run.check(len(wins) > 0, "the dialog lists no windows")
    run.standin("settext", TOUR_SETUP, "1006", "Harbour tour")
    run.standin("press", TOUR_SETUP, "1")
    run.check(closed(run, TOUR_SETUP), "OK did not close Tour Setup")
    run.check(ini_value(run, "Tour", "Capacity") == "11" and ini_value(run, "Tour", "Name") == "Harbour tour",
              "the tour stored: %r %r" % (ini_value(run, "Tour", "Capacity"), ini_value(run, "Tour", "Name")))


# -- Community Servers ---------------------------------------------------------------

def servers_field(run, control):
    fields = run.control_fields(SERVERS, control)
    return fields[2] if fields else None


def select_server(run, name, shown):
    """Selects the entry of that name as a click would, and waits until the
    dialog shows it (a selection is posted; texts set later must not be
    overwritten by it)."""
    run.standin("select", SERVERS, "1087", str(sorted(shown, key=str.lower).index(name)))
    run.check(run.wait(lambda: servers_field(run, 1098) == name), "%s was not selected" % name)


def case_servers(run, second):
    # The current server 127.0.0.1 is not listed: being the built-in chat
    # server, it shows as an entry named with the product title, sorted
    # with the others.
    shown = [PRODUCT, "Alpha", "Beta", "Second"]
    if not open_dialog(run, 32787, SERVERS):
        return
    run.screenshot("community-servers.png")
    # Cancel drops what was done.
    run.standin("settext", SERVERS, "1098", "Gamma")
    run.standin("settext", SERVERS, "1088", "gamma.test")
    run.standin("press", SERVERS, "1089")
    run.standin("press", SERVERS, "2")
    run.check(closed(run, SERVERS), "Cancel did not close the dialog")
    run.check(list_file(run) == SERVER_LIST, "Cancel changed the file: %r" % list_file(run))

    # Add, Modify, Remove and OK: the file is written, nothing connects.
    if not open_dialog(run, 32787, SERVERS):
        return
    run.mark()
    run.standin("settext", SERVERS, "1098", "alpha")
    run.standin("settext", SERVERS, "1088", "other.test")
    run.standin("press", SERVERS, "1089")
    run.check(run.wait(lambda: any(message(176, 173, "ALPHA") in line for line in run.boxes())),
              "adding a listed name was not refused")
    run.standin("settext", SERVERS, "1098", "Al")
    run.standin("settext", SERVERS, "1088", "al.test")
    run.standin("press", SERVERS, "1089")
    shown.append("Al")
    select_server(run, "Alpha", shown)
    run.standin("settext", SERVERS, "1098", "Aleph")
    run.standin("settext", SERVERS, "1088", "aleph.test")
    run.standin("press", SERVERS, "1093")
    shown[shown.index("Alpha")] = "Aleph"
    select_server(run, "Beta", shown)
    run.standin("press", SERVERS, "1097")
    shown.remove("Beta")
    run.standin("press", SERVERS, "1115")
    run.check(closed(run, SERVERS), "OK did not close the dialog")
    expected = "Al\tal.test\r\nAleph\taleph.test\r\n%s\t127.0.0.1\r\nSecond\t%s\r\n" % (PRODUCT, SECOND_HOST)
    run.check(list_file(run) == expected, "the file after OK reads %r" % list_file(run))
    run.check(run.server.count(r"Tester signed off") == 0, "OK left the community")

    # Set Default, then Connect: the second community.
    if not open_dialog(run, 32787, SERVERS):
        return
    select_server(run, "Second", shown)
    run.standin("press", SERVERS, "1022")
    # The two values are written one after the other.
    run.check(run.wait(lambda: ini_value(run, "Community", "HomeServer") == SECOND_HOST),
              "Set Default did not store the home server: %r" % ini_value(run, "Community", "HomeServer"))
    run.check(run.wait(lambda: ini_value(run, "Community", "ServerTitle") == "Second"),
              "Set Default did not store the title: %r" % ini_value(run, "Community", "ServerTitle"))
    run.standin("press", SERVERS, "1")
    run.check(closed(run, SERVERS), "Connect did not close the dialog")
    # Leaving the home community (the default one): the notice, answered OK.
    notice = wait_shown(run, "Leaving the Community")
    run.check(notice, "no leave-community notice on leaving the home community")
    if notice:
        command(run, notice, 1)
        run.check(wait_gone(run, "Leaving the Community"), "OK left the notice open")
    run.check(run.wait(lambda: re.search(r"^zuserver: tester signed on as", second.log(), re.M | re.I), 60),
              "Connect did not sign on to the second community")
    run.check(list_file(run) == expected, "Connect changed the list: %r" % list_file(run))


def case_settings_dialogs(h):
    run = Run(h, "settings_dialogs", SETTINGS, users="tester=")
    with open(os.path.join(run.folder, "zuserver.hst"), "wb") as f:
        f.write(SERVER_LIST.encode("latin-1"))
    second = SecondCommunity(run.folder, run.server.port)
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        run.run_cases((("preferences", lambda: case_preferences(run)),
                       ("tour_setup", lambda: case_tour_setup(run)),
                       ("servers", lambda: case_servers(run, second))))
        run.finish()
    finally:
        run.stop()
        second.stop()


# -- A settings file the program cannot write ------------------------------------------

def preferences_ok(run, count_value=None):
    """Preferences, the observer count typed when given, OK; the count the
    sheet showed when it opened."""
    if not open_dialog(run, 32778, PREFERENCES):
        return None
    count, ignore, ok = preferences_controls(run)
    if not run.check(count and ok, "the sheet's controls not found"):
        run.standin("press", PREFERENCES, "2")
        return None
    fields = [w for w in dialog_windows(run, PREFERENCES) if w[0] == count]
    shown = fields[0][3] if fields else None
    if count_value is not None:
        run.standin("puttext", count, count_value)
    run.standin("pushbutton", ok)
    run.check(closed(run, PREFERENCES), "OK left the sheet open")
    return shown


def start_with_file(run):
    """Starts in the lobby and waits until the first start has written its
    complete settings file (before a case makes it read-only); its path."""
    run.server("place %s page" % LOBBY)
    run.start_in(LOBBY)
    run.require(run.wait(lambda: ini_value(run, "Settings", "StartUpDone") == "1"), "the first start wrote no file")
    return os.path.join(run.folder, "zuchat.ini")


def case_settings_unwritable(h):
    run = Run(h, "settings_unwritable", SETTINGS, users="tester=")
    try:
        ini = start_with_file(run)
        with unwritable(ini) as before:
            run.mark()
            preferences_ok(run, "150")
            run.check(run.wait(lambda: [b for b in run.boxes() if NOT_SAVED in b]),
                      "no box told that the settings were not saved")
            run.check(run.wait(lambda: run.ui_lines("settings WriteFailed [Query] MaxObservers")),
                      "the failed write is not traced")
            # Again: the writes fail and are traced again, without a second box;
            # the program goes on with the count chosen.
            failed = len(run.ui_lines("settings WriteFailed"))
            shown = preferences_ok(run)
            run.check(shown == "150", "the sheet shows the count %r, not the one chosen" % shown)
            run.check(run.wait(lambda: len(run.ui_lines("settings WriteFailed")) > failed),
                      "the second OK wrote nothing")
            run.check(not run.wait(lambda: len([b for b in run.boxes() if NOT_SAVED in b]) > 1, 3),
                      "the box came again")
            boxes = [b for b in run.boxes() if NOT_SAVED in b]
            run.check(len(boxes) == 1 and "zuchat.ini" in boxes[0], "the boxes shown: %r" % boxes)
        run.check(file_bytes(ini) == before, "the read-only file changed")
        run.finish()
    finally:
        run.stop()


def case_settings_unwritable_at_exit(h):
    # The file turns read-only while the program runs and nothing is
    # written before the user ends it: the settings saved as it closes fail,
    # and the one warning of the run still reaches the user, after the
    # program's loop is over.
    run = Run(h, "settings_unwritable_at_exit", SETTINGS, users="tester=")
    try:
        ini = start_with_file(run)
        with unwritable(ini) as before:
            run.mark()
            run.ending()
            # File > Exit, as the menu sends it.
            run.standin("postclass", "ZuFrame", WM_COMMAND, "57665", "0")
            try:
                code = run.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                code = None
            run.check(code == 0, "Exit did not end the program: exit code %r" % code)
            run.check(run.ui_lines("settings WriteFailed"), "the failed writes at exit are not traced")
            boxes = [b for b in run.boxes() if NOT_SAVED in b]
            run.check(len(boxes) == 1 and "zuchat.ini" in boxes[0], "the boxes shown: %r" % boxes)
        run.check(file_bytes(ini) == before, "the read-only file changed")
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("settings_dialogs", case_settings_dialogs),
                                          ("settings_unwritable", case_settings_unwritable),
                                          ("settings_unwritable_at_exit", case_settings_unwritable_at_exit)]))
