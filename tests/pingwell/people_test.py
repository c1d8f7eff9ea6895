#!/usr/bin/python3
"""Whole-program checks of pingwell.exe's people panel, message windows,
Send Message dialog, Add sheet and Who Can See Me under Wine, with bots of
the scripted community as the other members, in one program run. The panel
writes its rows to ui.log (PINGWELL_UI_LOG) at each refill; the colours
are read from screenshots; the windows are read and driven from outside
(tests/standins' standin, xdotool); message boxes are answered Yes/OK and
logged (PINGWELL_BOX_LOG).

  people_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, Run, xdotool  # noqa: E402
from program_cases import check, read  # noqa: E402


CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"
ID_ADD, ID_REMOVE, ID_ONLINE_ONLY, ID_WHO_CAN_SEE_ME = 32772, 32773, 32783, 32804
ONLINE_BLUE = "#0000C6"  # COLORREF 0xC60000
SHEET = "Add Person/Group"
WHO = "Who Can See Me"
# The rows' font gives rows of 15 pixels inside a margin of 5.
ROW, MARGIN = 15, 5


def blue_pixels(r, name):
    """The online colour's pixels on the screen, from a screenshot."""
    shot = r.screenshot(name)
    out = subprocess.run(["convert", shot, "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return out.decode("latin-1").upper().count(ONLINE_BLUE)


def expect_rows(r, rows, after=0):
    """Waits for a refill that shows exactly these rows."""
    line = "PeoplePanel Rows " + rows
    return r.wait(lambda: [l for l in r.ui()[after:] if l.endswith(line)], bool, "the rows read %r" % rows)


def last_rows(r):
    rows = [l for l in r.ui() if "PeoplePanel Rows " in l]
    return rows[-1].split("PeoplePanel Rows ", 1)[1].split("|") if rows else []


def row_point(r, index):
    """The screen point in the middle of row INDEX of the panel's list."""
    code, out = r.standin("windows", "JoviantList")
    rows = [l.split("\t") for l in out.splitlines() if "\tPwListRows\t" in l]
    check(code == 0 and rows, "the panel's row window is there")
    left, top, right, bottom = (int(v) for v in rows[0][4].split(","))
    return left + 40, top + MARGIN + index * ROW + ROW // 2


def click_row(r, name, *how):
    x, y = row_point(r, [n.lstrip("*").rstrip("/") for n in last_rows(r)].index(name))
    xdotool("mousemove", x, y, *how)


def titled(r, prefix):
    code, out = r.standin("titled", prefix)
    return out.strip() if code == 0 else None


def window(r, prefix):
    return r.wait(lambda: titled(r, prefix), bool, "a window %r is shown" % prefix)


def transcript(r, caption):
    return r.children(caption).get(1106, [""] * 5)[2]


def sheet_page(r):
    """The handle of the sheet's page (a dialog inside the sheet)."""
    code, out = r.standin("dialog", SHEET)
    lines = [l.split("\t") for l in out.splitlines()]
    check(code == 0 and lines, "the sheet can be listed")
    pages = [l[0] for l in lines[1:] if l[2] == "#32770" and l[1] == lines[0][0] and l[5] == "1"]
    check(pages, "the sheet shows a page")
    return pages[0]


def banner_shown(r, caption):
    """Whether a banner window (a 170 x 35 child dialog) is shown inside the
    window of that caption, below its own controls."""
    code, out = r.standin("dialog", caption)
    lines = [l.split("\t") for l in out.splitlines()]
    if code != 0 or not lines:
        return False
    top = lines[0][0]
    for l in lines[1:]:
        if len(l) < 6 or l[2] != "#32770" or l[1] == top or l[5] != "1":
            continue
        left, upper, right, lower = (int(v) for v in l[4].split(","))
        if (right - left, lower - upper) == (170, 35):
            return True
    return False


def sheet_group(r):
    """The group the sheet's Person page shows chosen."""
    code, out = r.standin("dialog", SHEET)
    combos = [l.split("\t") for l in out.splitlines() if "\tComboBox\t" in l] if code == 0 else []
    shown = [l[3] for l in combos if len(l) >= 6 and l[5] == "1"]
    return shown[0] if shown else None


def sheet_type(r, ident, text):
    check(r.standin("chars", sheet_page(r), str(ident), text)[0] == 0, "%r is typed into %d" % (text, ident))


def people(h):
    """One run of carol with amy, ben, jane (listed as "mom") and a
    stranger called mom: colours, messages, a drag, the sheet, Who Can See
    Me, the chat client's hand-over and Remove."""
    r = Run(h, "people", {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"},
                          "Messages": {"InviteNickName": "Carol"}, "Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    path = os.path.join(r.folder, LIST_FILE)
    with open(path, "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Amy;Lee amy\nB Ben ben\nB mom jane\nG Work O\nB Janey jane\n")
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        expect_rows(r, "Friends/|Amy Lee|Ben|mom|Work/|Janey")
        check(blue_pixels(r, "people-offline.png") == 0, "nobody is drawn blue while all are offline")

        # -- colours: amy online blue, ben black; leaving turns her black ----
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is made")
        expect_rows(r, "Friends/|*Amy Lee|Ben|mom|Work/|Janey", after=marks)
        r.wait(lambda: blue_pixels(r, "people-amy-online.png"), lambda n: n > 20, "amy's row is drawn blue")
        marks = len(r.ui())
        r.server("forget amy")
        expect_rows(r, "Friends/|Amy Lee|Ben|mom|Work/|Janey", after=marks)
        r.wait(lambda: blue_pixels(r, "people-amy-left.png"), lambda n: n == 0, "amy's row turns black")
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is back")
        expect_rows(r, "Friends/|*Amy Lee|Ben|mom|Work/|Janey", after=marks)
        marks = len(r.ui())
        r.command(ID_ONLINE_ONLY)
        expect_rows(r, "Friends/|*Amy Lee|Work/", after=marks)
        marks = len(r.ui())
        r.server("forget amy")
        expect_rows(r, "Friends/|Work/", after=marks)
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is back again")
        r.command(ID_ONLINE_ONLY)
        expect_rows(r, "Friends/|*Amy Lee|Ben|mom|Work/|Janey", after=marks)

        # The person menu, at the pointer, shown and closed again.
        click_row(r, "Amy Lee", "click", "3")
        r.wait(lambda: r.standin("find", "#32768")[0] == 0, bool, "the person menu opens")
        r.screenshot("people-person-menu.png")
        xdotool("key", "Escape")
        r.wait(lambda: r.standin("find", "#32768")[0] == 0, lambda v: not v, "the person menu closes")
        # A plain click on Janey after it: Ins opens the sheet on her group,
        # not on the group of the row whose menu was shown.
        click_row(r, "Janey", "click", "1")
        xdotool("key", "Insert")
        r.shown(SHEET)
        check(r.wait(lambda: sheet_group(r), bool, "the sheet shows a group") == "Work",
              "the sheet preselects Work: %r" % sheet_group(r))
        check(r.standin("press", SHEET, "2")[0] == 0, "the sheet is cancelled")
        r.shown(SHEET, shown=False)
        # A click takes the window back from the sheet, as a user's first
        # click does, so that the double click below counts as one.
        click_row(r, "Janey", "click", "1")
        r.wait(lambda: r.standin("active", "JoviantList")[0] == 0, bool, "the main window is active again")

        # -- a double click opens the Send Message dialog; amy answers ----------
        click_row(r, "Amy Lee", "click", "--repeat", "2", "1")
        r.shown("Send Message")
        r.screenshot("people-send-message.png")
        handle = r.standin("caption", "Send Message")[1].strip()
        check(r.standin("chars", handle, "1108", "hello amy")[0] == 0, "the message is typed")
        r.wait(lambda: r.standin("press", "Send Message", "1107")[0] == 0, bool, "Send can be pressed")
        r.expect_server("whisper from %s to amy kind=-1 sub=-1 text=hello amy" % CAROL)
        r.shown("Send Message", shown=False)
        r.server("whisper amy - - hi carol")
        amy = window(r, "Amy Lee [started: ")
        lines = r.wait(lambda: transcript(r, amy), lambda t: "hi carol" in t, "amy's answer is shown")
        check(lines.index("hello amy") < lines.index("hi carol"), "the user's line comes first: %r" % lines)
        check(lines.startswith("Carol"), "the user's line is the nickname's: %r" % lines)
        controls = r.children(amy)
        check(controls[1105][4] == "0" and controls[1110][4] == "1", "compact: no input, Respond shows")
        check(controls[1176][3] == "0", "Add is disabled for someone in the list")
        check(banner_shown(r, amy), "the program's banner is shown in the conversation window")
        r.screenshot("people-conversation-compact.png")
        check(r.standin("press", amy, "1110")[0] == 0, "Respond is pressed")
        r.wait(lambda: r.children(amy).get(1105, [""] * 5)[4], lambda v: v == "1", "the input shows")
        r.screenshot("people-conversation-respond.png")
        check(r.standin("settext", amy, "1105", "  how   are you ")[0] == 0, "a reply is typed")
        check(r.standin("press", amy, "1107")[0] == 0, "Send is pressed")
        r.expect_server("whisper from %s to amy kind=-1 sub=-1 text=how are you  data=" % CAROL)  # one trailing blank kept
        # Conference invites amy by an instant message: 0xFE 0x1E and the room.
        check(r.standin("press", amy, "1090")[0] == 0, "Conference is pressed")
        r.expect_server("whisper from %s to amy kind=254 sub=30 text=Please join the conference." % CAROL)

        # -- "mom" is jane in the list; a stranger called mom writes -----------
        marks = len(r.ui())
        check(r.server("bot jane").startswith("ok"), "jane is made")
        expect_rows(r, "Friends/|*Amy Lee|Ben|*mom|Work/|*Janey", after=marks)
        check(r.server("bot mom").startswith("ok"), "the stranger mom is made")
        r.server("whisper mom - - it is mom")
        mom = window(r, "mom [started: ")
        r.wait(lambda: transcript(r, mom), lambda t: "it is mom" in t, "mom's line is shown")
        check(r.children(mom)[1176][3] == "1", "Add is enabled for someone not in the list")
        check(r.standin("press", mom, "1110")[0] == 0, "Respond to mom")
        r.wait(lambda: r.children(mom).get(1105, [""] * 5)[4], lambda v: v == "1", "mom's input shows")
        check(r.standin("settext", mom, "1105", "hello stranger")[0] == 0,
              "a reply to mom is typed: %s" % r.standin_error)
        check(r.standin("press", mom, "1107")[0] == 0, "Send to mom")
        r.expect_server("whisper from %s to mom kind=-1 sub=-1 text=hello stranger" % CAROL)
        check("to jane" not in r.server.log(), "jane got nothing")
        for caption in (amy, mom):
            check(r.standin("press", caption, "2")[0] == 0, "the window is cancelled")
            r.shown(caption, shown=False)

        # -- amy dragged onto Work: a move in the file, nothing to the server ---
        before = r.server.log()
        marks = len(r.ui())
        x, y = row_point(r, 1)
        tx, ty = row_point(r, 4)
        xdotool("mousemove", x, y, "mousedown", "1")
        for step in range(1, 6):
            xdotool("mousemove", x, y + (ty - y) * step // 5)
        xdotool("mouseup", "1")
        expect_rows(r, "Friends/|Ben|*mom|Work/|*Janey|*Amy Lee", after=marks)
        r.wait(lambda: read(path).replace("\r\n", "\n"), lambda t: "G Work O\nB Janey jane\nB Amy;Lee amy" in t,
               "amy is under Work in the file")
        added = r.server.log()[len(before):]
        check("buddy A " not in added and "buddy R " not in added, "a move tells the server nothing")

        # -- the sheet: " dave " is added as dave; a second Work is refused -----
        r.command(ID_ADD)
        r.shown(SHEET)
        sheet_type(r, 1014, " dave ")
        sheet_type(r, 1009, " dave ")
        r.screenshot("people-sheet-person.png")
        check(r.standin("press", SHEET, "1")[0] == 0, "OK is pressed")
        r.expect_server("buddy A from %s: dave" % CAROL)
        r.shown(SHEET, shown=False)
        r.command(ID_ADD)
        r.shown(SHEET)
        frame_test.next_sheet_page(r, SHEET)
        sheet_type(r, 1014, "Work")
        r.screenshot("people-sheet-group.png")
        boxes = len(r.boxes())
        check(r.standin("press", SHEET, "1")[0] == 0, "OK is pressed on the Group page")
        r.expect_box("A group with this name already exists", after=boxes)

        # -- Who Can See Me: ONLY carol ----------------------------------------------
        r.command(ID_WHO_CAN_SEE_ME)
        r.shown(WHO)
        r.standin("setcheck", WHO, "1004", "1")
        r.standin("press", WHO, "1004")
        r.wait(lambda: r.children(WHO).get(1056, [""] * 5)[4], lambda v: v == "1", "mode 2 shows its list")
        r.screenshot("people-who-mode2.png")
        r.standin("setcheck", WHO, "1004", "0")
        r.standin("setcheck", WHO, "1001", "1")
        r.standin("press", WHO, "1001")
        r.wait(lambda: r.children(WHO).get(1055, [""] * 5)[4], lambda v: v == "1", "mode 1 shows its list")
        check(r.standin("press", WHO, "1176")[0] == 0, "Add is pressed")
        r.shown("Add person")
        check(r.standin("settext", "Add person", "1060", "carol")[0] == 0, "carol is typed")
        check(r.standin("press", "Add person", "1")[0] == 0, "the name is taken")
        r.shown("Add person", shown=False)
        r.screenshot("people-who-mode1.png")
        check(r.standin("press", WHO, "1")[0] == 0, "OK is pressed")
        r.expect_server("buddy N from %s: mode=0 exceptions=carol" % CAROL)
        r.wait(lambda: read(path).replace("\r\n", "\n"), lambda t: t.startswith("1\n[Allowed]\n1\ncarol\n"),
               "the file begins with the allowed list")

        # -- the chat client hands over "Dave Smith" ------------------------------------
        check(r.standin("send", "JoviantList", "7993", "Dave Smith")[0] == 0, "code 7993 is taken")
        r.shown(SHEET)
        r.wait(lambda: [l for l in r.standin("dialog", SHEET)[1].splitlines() if "\tDave Smith\t" in l], bool,
               "the sheet holds the member name")
        check(r.standin("press", SHEET, "1")[0] == 0, "OK is pressed")
        r.expect_server("buddy A from %s: davesmith" % CAROL)

        # -- two persons and a group selected, one Remove ------------------------------
        marks = len(r.ui())
        rows = [n.lstrip("*").rstrip("/") for n in last_rows(r)]
        click_row(r, "Ben", "click", "1")
        xdotool("keydown", "ctrl")
        click_row(r, "dave", "click", "1")
        click_row(r, "Work", "click", "1")
        xdotool("keyup", "ctrl")
        boxes = len(r.boxes())
        r.command(ID_REMOVE)
        r.wait(lambda: [l for l in r.ui()[marks:] if "PeoplePanel Rows " in l and "Work/" not in l], bool,
               "the selection is removed (rows were %r)" % rows)
        asked = [b for b in r.boxes()[boxes:] if "Remove all selected people?" in b]
        check(len(asked) == 1 and len(r.boxes()) - boxes == 1, "one question: %r" % r.boxes()[boxes:])
        log = r.server.log()
        check("buddy R from %s: ben" % CAROL in log and "buddy R from %s: dave" % CAROL in log,
              "ben and dave are no longer followed")
        check("buddy R from %s: amy" % CAROL in log, "amy, in Work only, is no longer followed")
        check("buddy R from %s: jane" % CAROL not in log, "jane, listed in Friends too, still is")
        # Friends collapsed by its expander: one group shut in the window.
        marks = len(r.ui())
        x, y = row_point(r, 0)
        xdotool("mousemove", x - 40 + MARGIN + 4, y, "click", "1")
        r.wait(lambda: last_rows(r), lambda rows: rows[0] == "Friends/" and (len(rows) == 1 or rows[1].endswith("/")),
               "Friends is collapsed")
        r.screenshot("people-main-window.png")
        r.end()
    finally:
        r.stop()


CASES = [("people", people)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
