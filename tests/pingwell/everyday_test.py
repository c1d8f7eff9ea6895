#!/usr/bin/python3
"""Whole-program checks of everyday paths of pingwell.exe under Wine, with
bots of the scripted community as the other members: going away and an away
member's notice, the import question, the list storage from the hello
reply on, the people list's keys, and visibility names with blanks and ";". The
dialogs are read and driven from outside (tests/standins' standin), keys
are typed with xdotool; the panel writes its rows to ui.log
(PINGWELL_UI_LOG) at each refill; message boxes are answered Yes/OK and
logged (PINGWELL_BOX_LOG).

  everyday_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import AWAY_EDITOR, CAROL_PASSWORD, Run, xdotool  # noqa: E402
from people_test import click_row, expect_rows  # noqa: E402
from program_cases import check, read  # noqa: E402

CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"
ID_ACTIVE, ID_AWAY, ID_IMPORT, ID_WHO_CAN_SEE_ME = 32779, 32807, 32776, 32804
IMPORT_CHOICE, WHO, ADD_BY_NAME = "Import List", "Who Can See Me", "Add person"


def carol_run(h, name, list_text):
    """carol's program folder with her list file; carol signed on here before."""
    r = Run(h, name, {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"}, "Users": {CAROL: LIST_FILE}},
            last_name=CAROL)
    r.list_path = os.path.join(r.folder, LIST_FILE)
    with open(r.list_path, "w", newline="") as f:
        f.write(list_text)
    return r


def sign_on(r, follows):
    r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
    r.expect_server("buddy S from %s: visible=1 mode=1 follows=%s exceptions=\n" % (CAROL, follows))


def ndr_string(text):
    data = text.encode("latin-1")
    return "%04x%s" % (len(data), data.hex())


def handle(r, caption):
    return r.standin("caption", caption)[1].strip()


def type_into(r, caption, ident, text):
    """Empties edit IDENT of the dialog and types TEXT into it key by key."""
    check(r.standin("settext", caption, str(ident), "")[0] == 0, "%d is emptied" % ident)
    check(r.standin("chars", handle(r, caption), str(ident), text)[0] == 0, "%r is typed into %d" % (text, ident))


def text_of(r, caption, ident):
    return r.children(caption).get(ident, [""] * 5)[2]


def notice_follows(r, request):
    """Waits for the list storage's change notice after the server logged
    the request."""
    notice = "store notice from %s type=1" % CAROL
    r.wait(lambda: r.server.log().partition(request)[2], lambda after: notice in after,
           "%r is followed by a change notice" % request)


def buttons(r):
    """Whether the people panel's Send IM and Search buttons are enabled."""
    controls = r.children("Pingwell - %s" % CAROL)
    return tuple(controls.get(ident, ["", "", "", "?"])[3] for ident in (1030, 1177))


def horizontal_bar_shown(r):
    """Whether the people list shows its horizontal scroll bar."""
    code, out = r.standin("windows", "JoviantList")
    for fields in (l.split("\t") for l in out.splitlines()):
        if len(fields) >= 6 and fields[2] == "ScrollBar" and fields[5] == "1":
            left, top, right, bottom = (int(v) for v in fields[4].split(","))
            if right - left > bottom - top:
                return True
    return False


def away(h):
    """Going away asks for the away text, which the next automatic answer
    carries; an away member's answer opens the notice, whose message is
    left on screen or e-mailed; presence reports reach the status bar,
    which a list sent down by the list storage leaves as it was."""
    r = carol_run(h, "away", "0\n[List]\nG Friends O\nB Cy cy\nB Amy amy\nB Ben ben\nB Dee dee\nB Eve eve\n"
                             "B Frank frank\n")
    try:
        sign_on(r, "cy,amy,ben,dee,eve,frank")
        check(r.server("bot cy").startswith("ok"), "cy is made")
        expect_rows(r, "Friends/|*Cy|Amy|Ben|Dee|Eve|Frank")

        # -- going away: the text typed becomes the away answer -----------------
        r.command(ID_AWAY)
        r.shown(AWAY_EDITOR)
        type_into(r, AWAY_EDITOR, 1058, "Gone fishing")
        check(r.standin("setcheck", AWAY_EDITOR, "1059", "0")[0] == 0, "every time is cleared")
        check(r.standin("press", AWAY_EDITOR, "1")[0] == 0, "OK is pressed")
        r.shown(AWAY_EDITOR, shown=False)
        r.expect_status("Away")
        r.server("whisper cy - - are you there?")
        r.expect_server("whisper from %s to cy kind=0 sub=0 text=Gone fishing data=00000001%s" % (
            CAROL, ndr_string("Gone fishing")))
        # "every time" cleared: going away again asks nothing. The status
        # reads Away only once the editor would have been answered.
        r.command(ID_ACTIVE)
        r.expect_status("Connected")
        r.command(ID_AWAY)
        r.expect_status("Away")
        check(r.standin("caption", AWAY_EDITOR)[0] != 0, "the editor is not shown again")
        r.command(ID_ACTIVE)
        r.expect_status("Connected")

        # -- cy is away: the notice, a message left on screen --------------------
        answer = "00000001" + ndr_string("Out to lunch") + ndr_string("cy@example.com")
        r.server("whisperhex cy %s Out to lunch" % answer)
        notice = "cy is away"
        r.shown(notice)
        check(text_of(r, notice, 1096) == "Cy left the following message:", "the heading names cy as listed")
        check(text_of(r, notice, 1100) == "Out to lunch.", "the away text is shown")
        type_into(r, notice, 1009, "call me back")
        check(r.standin("press", notice, "1")[0] == 0, "OK is pressed")
        r.shown(notice, shown=False)
        r.expect_server("whisper from %s to cy kind=0 sub=0 text=call me back data=00000002" % CAROL)

        # -- again, now by e-mail through the relay --------------------------------
        r.server("whisperhex cy %s Out to lunch" % answer)
        r.shown(notice)
        # cy chose the address: the choice names it before the user picks it.
        check(text_of(r, notice, 1050) == "Send email to cy@example.com",
              "the e-mail choice names the address: %r" % text_of(r, notice, 1050))
        type_into(r, notice, 1009, "sent by mail")
        r.standin("setcheck", notice, "1049", "0")
        check(r.standin("setcheck", notice, "1050", "1")[0] == 0, "Send email is chosen")
        check(r.standin("press", notice, "1")[0] == 0, "OK is pressed")
        r.shown(notice, shown=False)
        r.expect_server("mail relay from %s type=2 to=cy@example.com text=sent by mail" % CAROL)
        check(r.server.log().count("data=00000002") == 1, "the mail is not left on screen too")

        # -- presence reports ----------------------------------------------------
        # One report: the status bar says it; people going offline have an
        # alert of their own, off unless set, so only cy's coming blinks.
        marks = len(r.ui())
        r.server("forget cy")
        expect_rows(r, "Friends/|Cy|Amy|Ben|Dee|Eve|Frank", after=marks)
        r.expect_status("Cy is offline")
        check(r.server("bot cy").startswith("ok"), "cy is back")
        expect_rows(r, "Friends/|*Cy|Amy|Ben|Dee|Eve|Frank", after=marks)
        r.expect_status("Cy is online")
        blinks = [l for l in r.ui()[marks:] if l.endswith("Frame Blink 2")]
        check(len(blinks) == 1, "one blink, for cy coming: %r" % blinks)
        # A batch: three come, three go. The rows are rebuilt once at its
        # end, and the status bar keeps the last report.
        marks = len(r.ui())
        batch = "0003" + "".join(ndr_string(n) + "%08x" % (900 + i) for i, n in enumerate(("amy", "ben", "dee")))
        batch += "0003" + "".join(ndr_string(n) for n in ("cy", "eve", "frank"))
        r.server("service-hex 7327 %d %s" % (ord("u"), batch))
        expect_rows(r, "Friends/|Cy|*Amy|*Ben|*Dee|Eve|Frank", after=marks)
        check(r.status() == "Frank is offline", "the status bar shows the last report: %r" % r.status())
        blinks = [l for l in r.ui()[marks:] if l.endswith("Frame Blink 2")]
        check(len(blinks) == 3, "three blinks, for those coming: %r" % blinks)
        # A list the list storage sends down replaces the rows with no
        # choice of the user's: the report stays. It follows nobody, so no
        # report of the community's answer replaces it either.
        marks = len(r.ui())
        r.server("store-push %s %s" % (CAROL, "0\n[List]\nG Pals O\n".encode().hex()))
        expect_rows(r, "Pals/", after=marks)
        r.expect_server("buddy S from %s: visible=1 mode=1 follows= exceptions=\n" % CAROL)
        check(r.status() == "Frank is offline", "the status bar keeps the report: %r" % r.status())
        # A pushed list whose lines end in CR LF is kept as the bytes that
        # were checked, and read back as the same lines: amy followed and
        # the one allowed to see carol (an extra empty line after each would
        # take the count line's place, and the allowed list with it).
        pushed = "1\r\n[Allowed]\r\n1\r\namy\r\n[List]\r\nG Mates O\r\nB Amy amy\r\n"
        marks = len(r.ui())
        r.server("store-push %s %s" % (CAROL, pushed.encode().hex()))
        r.wait(lambda: [l for l in r.ui()[marks:] if "PeoplePanel Rows Mates/|" in l and l.endswith("Amy")], bool,
               "the pushed CR LF list shows amy in Mates")
        r.expect_server("buddy S from %s: visible=1 mode=0 follows=amy exceptions=amy\n" % CAROL)
        r.end()
    finally:
        r.stop()


def import_choice(h):
    """Importing over a list that is not empty asks first: Cancel changes
    nothing, Merge merges the chosen file into the list."""
    mine = "0\n[List]\nG Friends O\nB Amy amy\n"
    r = carol_run(h, "import", mine)
    other = os.path.join(r.folder, "other.dat")
    with open(other, "w", newline="") as f:
        f.write("0\n[List]\nG Pals O\nB Dee dee\n")
    try:
        sign_on(r, "amy")
        before = open(r.list_path, "rb").read()

        r.command(ID_IMPORT)
        r.shown(IMPORT_CHOICE)
        check(r.standin("press", IMPORT_CHOICE, "2")[0] == 0, "Cancel is pressed")
        r.shown(IMPORT_CHOICE, shown=False)
        # A file dialog after Cancel would open before the next command's
        # question: none is there when the question shows again.
        r.command(ID_IMPORT)
        r.shown(IMPORT_CHOICE)
        check(r.standin("caption", "Open")[0] != 0, "Cancel opened no file dialog")
        check(open(r.list_path, "rb").read() == before, "Cancel leaves the file byte for byte")

        check(r.standin("press", IMPORT_CHOICE, "3")[0] == 0, "Merge is pressed")
        r.wait(lambda: r.standin("caption", "Open")[0] == 0, bool, "the open dialog is shown")
        check(r.standin("settext", "Open", "1148", "Z:" + other.replace("/", "\\"))[0] == 0, "the path is typed in")
        check(r.standin("press", "Open", "1")[0] == 0, "Open is pressed")
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=amy,dee exceptions=\n" % CAROL)
        r.wait(lambda: read(r.list_path).replace("\r\n", "\n"),
               lambda t: t == mine + "G Pals O\nB Dee dee\n", "the merged list is saved")
        check(r.standin("caption", IMPORT_CHOICE)[0] != 0, "Merge ended the question")
        r.end()
    finally:
        r.stop()


def keys_and_storage(h):
    """With the list storage in the hello reply, edits are announced to it;
    Up, Down, Del, Enter and Ins typed in the people list reach the
    frame's commands."""
    r = carol_run(h, "keys", "0\n[List]\nG Friends O\nB Amy amy\nB Ben ben\nB Cy cy\nB Dee dee\n")
    try:
        sign_on(r, "amy,ben,cy,dee")
        # The storage serves from the sign-on on: asked, carol uploads.
        r.server("store-ask %s 5" % CAROL)
        r.expect_server("store upload from %s extra=5 text=" % CAROL)
        expect_rows(r, "Friends/|Amy|Ben|Cy|Dee")
        check(not horizontal_bar_shown(r), "short names need no horizontal scroll bar")

        # Down from Amy, then Del: Ben goes, and the storage hears of it;
        # Up from Dee, then Del: Cy goes.
        for start, key, rows, gone in (("Amy", "Down", "Friends/|Amy|Cy|Dee", "ben"),
                                       ("Dee", "Up", "Friends/|Amy|Dee", "cy")):
            marks = len(r.ui())
            click_row(r, start, "click", "1")
            xdotool("key", key)
            xdotool("key", "Delete")
            expect_rows(r, rows, after=marks)
            notice_follows(r, "buddy R from %s: %s" % (CAROL, gone))
        check("buddy R from %s: amy" % CAROL not in r.server.log(), "amy is still followed")

        # Enter on an online person: the Send Message dialog; Ins: the sheet.
        check(r.server("bot amy").startswith("ok"), "amy is made")
        expect_rows(r, "Friends/|*Amy|Dee")
        click_row(r, "Amy", "click", "1")
        xdotool("key", "Return")
        r.shown("Send Message")
        check(r.standin("press", "Send Message", "2")[0] == 0, "the Send Message dialog is closed")
        r.shown("Send Message", shown=False)
        # Send IM (1030) and Search (1177) serve the current online person:
        # control- and shift-clicks leave none, a plain click makes one.
        check(buttons(r) == ("1", "1"), "Send IM and Search serve amy")
        xdotool("keydown", "ctrl")
        click_row(r, "Dee", "click", "1")
        xdotool("keyup", "ctrl")
        r.wait(lambda: buttons(r), lambda b: b == ("0", "0"), "two people selected disable Send IM and Search")
        click_row(r, "Amy", "click", "1")
        r.wait(lambda: buttons(r), lambda b: b == ("1", "1"), "a click on amy enables them again")
        xdotool("keydown", "shift")
        click_row(r, "Dee", "click", "1")
        xdotool("keyup", "shift")
        r.wait(lambda: buttons(r), lambda b: b == ("0", "0"), "a range disables them")

        click_row(r, "Dee", "click", "1")
        xdotool("key", "Insert")
        r.shown("Add Person/Group")
        check(r.standin("press", "Add Person/Group", "2")[0] == 0, "the sheet is cancelled")
        r.shown("Add Person/Group", shown=False)
        r.end()
    finally:
        r.stop()


def allow_names(r, names):
    """Chooses "only the allowed list" in Who Can See Me, adds each name
    through its Add person dialog and presses OK."""
    r.command(ID_WHO_CAN_SEE_ME)
    r.shown(WHO)
    r.standin("setcheck", WHO, "1001", "1")
    r.standin("press", WHO, "1001")
    r.wait(lambda: r.children(WHO).get(1055, [""] * 5)[4], lambda v: v == "1", "the allowed list shows")
    for name in names:
        check(r.standin("press", WHO, "1176")[0] == 0, "Add is pressed")
        r.shown(ADD_BY_NAME)
        check(r.standin("settext", ADD_BY_NAME, "1060", name)[0] == 0, "%s is typed" % name)
        check(r.standin("press", ADD_BY_NAME, "1")[0] == 0, "%s is taken" % name)
        r.shown(ADD_BY_NAME, shown=False)
    check(r.standin("press", WHO, "1")[0] == 0, "OK is pressed")


def allowed_names(r):
    """The names Who Can See Me shows in its allowed list (then cancelled)."""
    r.command(ID_WHO_CAN_SEE_ME)
    r.shown(WHO)
    lines = r.wait(lambda: r.standin("lines", WHO, "1055"), lambda v: v[0] == 0, "the allowed names are read")
    check(r.standin("press", WHO, "2")[0] == 0, "Cancel is pressed")
    return lines[1].splitlines()


def visibility_blanks(h):
    """A name with a blank added in Who Can See Me reaches the server, goes
    into the list file with its blank written as ';', and comes back whole
    at the next start."""
    r = carol_run(h, "blanks", "0\n[List]\nG Friends O\nB Amy amy\n")
    try:
        sign_on(r, "amy")
        allow_names(r, ["Ann Lee"])
        r.expect_server("buddy N from %s: mode=0 exceptions=annlee" % CAROL)
        r.wait(lambda: read(r.list_path).replace("\r\n", "\n"),
               lambda t: t.startswith("1\n[Allowed]\n1\nAnn;Lee\n[List]\n"), "the file holds Ann;Lee")
        r.end()

        # The next start reads the name whole: the server and the dialog see it.
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=0 follows=amy exceptions=annlee\n" % CAROL)
        names = allowed_names(r)
        check(names == ["Ann Lee"], "the allowed list reads %r" % names)
        r.end()
    finally:
        r.stop()


def visibility_semicolons(h):
    """A name holding ';' added in Who Can See Me is written so that it
    reads back as itself, not as a name with a blank (which the server
    reads without it): after a restart the server hears of ev;il, not of
    evil, and the dialog shows ev;il beside Ann Lee."""
    r = carol_run(h, "semicolons", "0\n[List]\nG Friends O\nB Amy amy\n")
    try:
        sign_on(r, "amy")
        allow_names(r, ["ev;il", "Ann Lee"])
        r.expect_server("buddy N from %s: mode=0 exceptions=ev;il,annlee" % CAROL)
        r.wait(lambda: read(r.list_path).replace("\r\n", "\n"), lambda t: t.startswith("1\n[Allowed]\n2\n"),
               "the file holds both names")
        r.end()

        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=0 follows=amy exceptions=ev;il,annlee\n" % CAROL)
        names = allowed_names(r)
        check(sorted(names) == ["Ann Lee", "ev;il"], "the allowed list reads %r" % names)
        r.end()
    finally:
        r.stop()


def wide_names(h):
    """A name wider than the list gives it a horizontal scroll bar."""
    wide = "Bartholomew;Fitzgerald-Worthington;the;Third;of;Longnameshire"
    r = carol_run(h, "wide", "0\n[List]\nG Friends O\nB Amy amy\nB %s bart\n" % wide)
    try:
        r.start()
        r.shown(frame_test.SIGN_IN)
        expect_rows(r, "Friends/|Amy|%s" % wide.replace(";", " "))
        r.wait(lambda: horizontal_bar_shown(r), bool, "the horizontal scroll bar shows")
        r.screenshot("everyday-wide-names.png")
    finally:
        r.stop()


CASES = [("away", away), ("import_choice", import_choice), ("keys_and_storage", keys_and_storage),
         ("visibility_blanks", visibility_blanks), ("visibility_semicolons", visibility_semicolons),
         ("wide_names", wide_names)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
