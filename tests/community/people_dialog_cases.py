"""Whole-program cases of the dialogs around the people pane: the start-up
tip, Room is Full shown again after Places, Locate (a found member, a text
too long, a stopped search whose late answer shows nothing, Join Row for a
member in a seat row of this place), the tour tip of two tours, a gag by a
moderator of subtype 272, and the tracker started once a sign-on URL gave
the nickname and password. One zuchat run; the windows are read from
outside by their captions.

CASES is a list of (name, case(harness)) as the community test files keep
it; people_test.py runs it with its own cases.
"""
import os
import re
import shutil
import subprocess

from dialog_windows import command, control, press, set_text, shown, wait_gone, wait_shown
import harness
import menus_test
from harness import Run, WINE_EXEC, read, text
from people_pane import TRACKER, People, gag, gag_sent

CROWDED = "http://places.example/crowded"
HALL = "http://events.example/hall"
STREET = "http://places.example/street"
SUBTYPE = 272
SECRET = "s3cret"
SETTINGS = harness.settings(more="[Tips]\nLastTipNew=1,Y3;\n")
TIP = "Tip of the Day"
TOUR_TIP = 273  # the tour tip's caption; its texts are 270, then 278
ROOM_FULL = "Room is Full"
LOCATE = "Locate"
TOO_LONG = "You may not locate someone with a name that is greater than 60 charactors in length!"
ID_ENTER_ROOM = 32782
LOCATION = 758  # the location box of the main window
IDOK, IDCANCEL, ID_LOCATE, ID_STOP, ID_GO_TO_PLACE, ID_PLACES = 1, 2, 32810, 1002, 1031, 1140
WM_COMMAND = 273


def status_of(windows):
    bar = control(windows, cls="msctls_statusbar32")
    return bar.text if bar else None


def locate_status(run):
    return status_of(shown(run, LOCATE))


def search(run, name):
    windows = shown(run, LOCATE)
    edit = control(windows, cls="Edit")
    run.require(edit is not None, "Locate has no search edit")
    set_text(run, edit, name)
    command(run, windows, IDOK)


def tour_tip(run, tour, text_id):
    """Tester joins the tour: the tour tip shows text_id; Close ends it."""
    run.server("into Tester %s" % tour)
    tip = wait_shown(run, text(TOUR_TIP))
    if not run.check(tip, "joining %s showed no tour tip" % tour):
        return
    area = control(tip, cls="Button", text=text(text_id))
    run.check(area is not None, "the tour tip does not show text %d: %r" % (text_id, [w.text for w in tip]))
    command(run, tip, IDOK)
    run.check(wait_gone(run, text(TOUR_TIP)), "Close did not close the tour tip")


def type_location(run, url):
    """Types url into the main window's location box and presses Enter."""
    subprocess.run([WINE_EXEC, os.path.join(run.h.standins, "browsertool.exe"), "type", "ZuFrame", str(LOCATION),
                    url], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)


def case_dialogs(h):
    # Without a list of users the server takes the password a sign-on URL gives.
    run = Run(h, "people_dialogs", SETTINGS)
    try:
        s = run.server
        s("place %s page" % CROWDED)
        s("capacity %s 1" % CROWDED)
        s("bot filler")
        s("join filler %s 1000 1000" % CROWDED)
        s("place %s auditorium" % HALL)
        s("bot amy")
        s("join amy %s 3000 3000" % HALL)
        row_id = s("group Row1 519 %s 5000 5000 4" % HALL).split()[0]
        s("into amy Row1")
        s("staff tester %d" % SUBTYPE)
        run.start("Place=" + CROWDED)
        run.require(run.expect_server(r"Tester entered %s \(outside\)" % CROWDED, seconds=60),
                    "zuchat did not wait outside the full room")

        # Room is Full (it came up with the tip); Places ends it.
        full = wait_shown(run, ROOM_FULL)
        run.require(full, "no Room is Full dialog")
        run.check(any(w.text == text(586) for w in full), "Room is Full lacks text 586")
        command(run, full, ID_PLACES)
        run.check(wait_gone(run, ROOM_FULL), "Places left Room is Full open")
        run.expect_ui("app GoToStartPage")

        # The start-up tip: the saved state asked for it, row 4 follows row 3.
        tip = wait_shown(run, TIP, 60)
        run.require(tip, "no tip at start-up")
        area = control(tip, cls="Button", text=text(287))
        run.check(area is not None, "the tip area does not show text 287: %r" % [w.text for w in tip])
        run.screenshot("tip.png")
        box = control(tip, text=text(272))
        run.require(box is not None, "the tip has no check box")
        press(run, box)
        command(run, tip, IDOK)
        run.check(wait_gone(run, TIP), "Close did not close the tip")
        ini = os.path.join(run.folder, "zuchat.ini")
        run.check(run.wait(lambda: "LastTipNew=1,N4;" in read(ini), 15),
                  "closed unchecked, the settings hold %r" % re.findall(r"LastTipNew=.*", read(ini)))

        # Asking to enter the chat room: full again.
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(ID_ENTER_ROOM))
        again = wait_shown(run, ROOM_FULL)
        run.check(again, "the second full room showed no dialog")
        if again:
            command(run, again, ID_PLACES)
            wait_gone(run, ROOM_FULL)

        # To the auditorium, where amy sits in a seat row.
        s("send Tester %s" % HALL)
        run.require(run.expect_server(r"Tester entered %s" % HALL), "zuchat did not enter the auditorium")

        # Locate "amy": one row, the count in the status bar.
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(ID_LOCATE))
        run.require(wait_shown(run, LOCATE), "Locate did not open")
        run.mark()
        search(run, "amy")
        found = text(518) % 1
        run.check(run.wait(lambda: locate_status(run) == found), "Locate shows %r, not %r" % (locate_status(run), found))
        rows = run.expect_ui("locate rows 1 ", "|amy|", "Row1", "|selected]")
        run.check(rows.count("[") == 1, "locate rows: %r" % rows)
        run.screenshot("locate.png")

        # 61 characters are refused; 60 are searched.
        run.mark()
        search(run, "a" * 61)
        run.expect_box(TOO_LONG)
        search(run, "a" * 60)
        run.expect_server(r"search from Tester for a{60} ")

        # Stopped: the answer that comes later shows nothing.
        s("searchfail none")
        search(run, "amy")
        run.require(run.expect_server(r"search from Tester for amy: not answered"), "the search was not sent")
        command(run, shown(run, LOCATE), ID_STOP)
        stopped = text(440)
        run.check(run.wait(lambda: locate_status(run) == stopped), "Stop shows %r" % locate_status(run))
        run.mark()
        for number in range(1, 40):
            s("locate %d amy" % number)
        run.expect_ui("dde NotifySend")
        run.check(not run.ui_lines("locate rows"), "a late answer filled Locate: %r" % run.ui_lines("locate rows"))
        run.check(locate_status(run) == stopped, "a late answer changed the status to %r" % locate_status(run))

        # Join Row: amy sits in a seat row of this place; the user joins it
        # without navigating.
        run.mark()
        search(run, "amy")
        run.expect_ui("locate rows 1 ")
        locate = shown(run, LOCATE)
        run.check(control(locate, cls="Button", text=text(414)) is not None,
                  "Go to Place is not titled %r: %r" % (text(414), [w.text for w in locate]))
        command(run, locate, ID_GO_TO_PLACE)
        run.expect_server(r"Tester moved to %s" % row_id)
        run.check(wait_gone(run, LOCATE), "Locate stayed open after Join Row")
        run.check(not run.ui_lines("browser NavigateTo"), "Join Row navigated: %r" % run.ui_lines("browser NavigateTo"))

        # Two tours joined one after the other: the tour tips take turns.
        p = People(run)
        s("place %s page" % STREET)
        s("send Tester %s 3000 3000" % STREET)
        run.require(run.expect_server(r"Tester entered %s" % STREET), "zuchat did not enter the street")
        s("group walk 513 %s 2000 6000 4" % STREET)
        tour_tip(run, "walk", 270)
        s("expel Tester walk 3000 3000")
        p.wait_rows(lambda r: (2, 0, "tester") in r, "tester did not leave the first tour")
        s("group stroll 513 %s 4000 6000 4" % STREET)
        tour_tip(run, "stroll", 278)
        s("dissolve stroll")
        p.wait_rows(lambda r: (2, 0, "tester") in r and "stroll ()" not in p.labels(r),
                    "tester did not leave the second tour")

        # A moderator of subtype 272 gags for as long as asked.
        s("out Tester")
        eve = s("observer eve %s 2" % STREET).split()[-1]
        p.wait_rows(lambda r: "Other Observers" in p.labels(r), "no Other Observers row")
        p.mouse("double", p.index("Other Observers"))
        gag(p, "eve", 25)
        run.expect_server(r"to service \d+ from tester number=%s %s" % (eve, gag_sent("eve", 2, 25)))

        # A sign-on URL gives the tracker its nickname and password.
        folder = os.path.join(run.folder, "pingwell")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.path.join(run.h.standins, "pingwell", "pingwell.exe"), folder)
        signed = s.count(r"signed on as")
        type_location(run, "zus://signon?nickname=tester&pswd=" + SECRET)
        run.expect_server(r"tester signed on as", count=signed + 1)
        p.command(TRACKER)
        started = os.path.join(folder, "started.log")
        # Server and member on the command line; the password only in the
        # hand-over to the tracker's window.
        run.check(run.wait(lambda: re.search(r"^handover \S+:tester@buddy;%s$" % SECRET, read(started), re.M)),
                  "the tracker was not started for tester: %r" % read(started))
        run.check(re.search(r"^\S+:tester@buddy;$", read(started), re.M), "command line: %r" % read(started))
        run.check(SECRET not in read(run.ui_log), "the password is in ui.log")
        # Signed on again as a person of type 272: Tools offers Broadcast
        # and no Event Management.
        menus_test.staff_menus(menus_test.Menus(run), menus_test.BAR, SUBTYPE)
        run.finish()
    finally:
        run.stop()


CASES = [("people_dialogs", case_dialogs)]
