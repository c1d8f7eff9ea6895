#!/usr/bin/python3
"""Whole-program tests of the people pane: the real zuchat.exe under Wine
against the scripted community, in one program run. The pane's list is read
from its "people rows" records in ui.log (one line per rebuild: level,
state and text of every row) and from its real windows and pixels; it is
driven as a user would, with clicks posted to its row window and the
page's buttons.

    people_test.py --build WIN32_TREE [--case NAME]...

The dialogs the pane opens (Locate, the start-up and tour tips, Room is
Full), a gag by a moderator of another subtype and the tracker started
after a sign-on URL run in a second program run, from
people_dialog_cases.py.
"""
import os
import shutil
import sys

import harness
import menus_test
import people_dialog_cases
from harness import Run, read, text
from people_pane import IGNORE, MARGIN, ROW_HEIGHT, TRACKER, ADD_TO_PINGWELL, People, gag, gag_sent
from room_windows import window_pixels

LOBBY = "http://places.example/lobby"
STREET = "http://places.example/street"
HALL = "http://events.example/hall"
STAFF_KIND = 273
WM_COMMAND, SHOW_AVATARS = 0x111, 32779

SETTINGS = harness.settings(width=760, height=560, more="[Query]\nMaxObservers=3\n")


# -- the cases, in the order of one run ------------------------------------------

def case_people_follow(p):
    s = p.s
    s("bot amy")
    s("bot ben")
    s("bot dan")
    s("join amy %s 3000 3000" % LOBBY)
    s("join ben %s 5000 3000" % LOBBY)
    s("join dan %s 6000 3000" % LOBBY)
    rows = p.wait_rows(lambda r: {"amy", "ben", "dan", "tester"} <= set(p.labels(r)), "the bots are not listed")
    p.run.check("_Chatting here: 4" in p.labels(rows), "the room's count is not 4: %r" % rows)
    p.run.check(rows[:1] == [(1, 15, "_Observing")], "the corridor heading: %r" % rows[:1])
    # dan moves, then goes out into the corridor: his row leaves the room
    # and the count follows, and once the corridor's members are in, his
    # row shows under the corridor's heading; leaving, it goes. The next
    # case reads rows by their places, so this one ends only after that
    # last rebuild: one still to come would move every row under the
    # click that follows.
    mark = len(p.row_lines())
    s("move dan 6500 3500")
    s("out dan")
    s("say amy after dan")
    p.run.expect_line("amy", "after dan", pane=text(345))

    def in_corridor(rows):
        labels = p.labels(rows)
        return "dan" in labels and labels.index("dan") < p.index("Observers", rows) and "_Chatting here: 3" in labels
    p.wait_rows(lambda r: any(in_corridor(p.parse(l)) for l in p.row_lines()[mark:]),
                "dan's row was not shown under the corridor when he went out")
    s("leave dan gone")
    p.wait_rows(lambda r: "dan" not in p.labels(r) and "_Chatting here: 3" in p.labels(r),
                "dan's row stayed when he left")


def case_ignore_in_red(p):
    before = p.rows()
    row = p.index("amy", before)
    p.mouse("left", row)
    p.command(IGNORE)
    # The row keeps its place; a rebuild shows its text, and someone new is
    # placed by comparing with "ignored".
    p.s("bot zoe")
    p.s("join zoe %s 7000 3000" % LOBBY)
    rows = p.wait_rows(lambda r: "zoe" in p.labels(r), "zoe is not listed")
    p.run.check(p.index("ignored", rows) == row, "the ignored row moved: %r" % rows)
    # Selected no more, the row's text is red.
    p.mouse("left", p.index("tester", rows))
    page, rows_window = p.page()
    if rows_window is not None and p.run.wait(lambda: True):
        pixels = window_pixels(p.run, rows_window, "ignored-row")
        top = MARGIN + row * ROW_HEIGHT
        band = pixels[top:top + ROW_HEIGHT]
        red = sum(1 for line in band for (r, g, b) in line if r > 200 and g < 80 and b < 80)
        p.run.check(red > 10, "the ignored row is not red (%d red pixels)" % red)
    p.run.screenshot("people-ignored.png")
    # Ignored no longer: the next rebuild shows the name again.
    p.mouse("left", row)
    p.command(IGNORE)
    p.s("leave zoe gone")
    p.wait_rows(lambda r: p.index("amy", r) == row and "zoe" not in p.labels(r), "amy's name did not come back")


SEND_IM_CAPTION = "Send Instant Message"
SEND_IM_TO, SEND_IM_CANCEL = 1029, 2


def send_im_recipient(run):
    """The To field of the open Send Instant Message dialog, or None."""
    fields = run.control_fields(SEND_IM_CAPTION, SEND_IM_TO)
    return fields[2] if fields else None


def case_double_click_opens_im(p):
    p.mouse("double", p.index("amy"))
    p.run.check(p.run.wait(lambda: send_im_recipient(p.run) == "amy"),
                "no Send Instant Message dialog to amy (To: %r)" % send_im_recipient(p.run))
    p.run.standin("press", SEND_IM_CAPTION, str(SEND_IM_CANCEL))
    p.run.check(p.run.wait(lambda: send_im_recipient(p.run) is None), "Cancel left the dialog open")


def case_observers(p):
    s = p.s
    for i in range(5):
        s("observer obs%d %s" % (i, LOBBY))
    before = p.queries()
    row = p.index("Observers")
    p.run.require(row > 0, "no Observers row: %r" % p.rows())
    # Two double-clicks before the answer: one query.
    p.mouse("double", row, times=2)
    rows = p.wait_rows(lambda r: sum(1 for l in p.labels(r) if l.startswith("obs")) == 3,
                       "MaxObservers 3 did not list three observers")
    p.run.check(p.queries() == before + 1, "queries sent: %d" % (p.queries() - before))
    p.run.check([lvl for lvl, _, l in rows if l.startswith("obs")] == [3, 3, 3], "observers' levels: %r" % rows)
    p.run.screenshot("people-pane.png")
    # A failed answer leaves the list taking clicks: the next double-click
    # asks again.
    s("failquery 5")
    p.mouse("double", row)
    p.run.check(p.run.wait(lambda: p.queries() == before + 2), "no query after the answer")
    p.mouse("double", row)
    p.run.check(p.run.wait(lambda: p.queries() == before + 3), "the failed answer left the list dead")
    p.wait_rows(lambda r: sum(1 for l in p.labels(r) if l.startswith("obs")) == 3, "observers after the failure")


def case_tour(p):
    s = p.s
    s("group tour1 513 %s 2000 6000 4" % LOBBY)
    s("into amy tour1")
    s("into ben tour1")
    rows = p.wait_rows(lambda r: p.index("tour1", r) > 0 and "ben" not in p.labels(r),
                       "the tour is not listed with its members below it")
    # A double-click opens the tour's row: its members below it.
    p.mouse("double", p.index("tour1", rows))
    p.wait_rows(lambda r: (3, 0, "ben") in r, "the tour's members are not listed below it")
    p.run.screenshot("people-tour.png")
    s("dissolve tour1")
    p.wait_rows(lambda r: p.index("tour1", r) < 0 and (2, 0, "ben") in r, "the tour's row stayed")
    s("leave ben gone")
    p.wait_rows(lambda r: "ben" not in p.labels(r), "ben's row stayed after he left")


def case_all_present_empty(p):
    s = p.s
    s("place %s page" % STREET)
    # In the street's corridor the only member outside is the user.
    s("send Tester %s 3000 3000" % STREET)
    p.wait_rows(lambda r: "_Chatting here: 1" in p.labels(r), "no list for the street")
    s("out Tester")
    rows = p.wait_rows(lambda r: r[:1] == [(1, 15, "_Observing")] and "Other Observers" in p.labels(r),
                       "no list for the street's corridor")
    p.mouse("double", p.index("Other Observers", rows))
    p.wait_rows(lambda r: (3, 4, "[-Empty-]") in r, "no [-Empty-] row")


def case_pingwell(p):
    s = p.s
    s("observer amy %s" % STREET)
    log = p.run.recorder("JoviantList")
    p.mouse("double", p.index("Other Observers"))
    rows = p.wait_rows(lambda r: (3, 0, "amy") in r, "the observer amy is not listed")
    if p.person_menu("amy", rows.index((3, 0, "amy"))):
        p.command(ADD_TO_PINGWELL)
        p.run.check(p.run.wait(lambda: "7993|amy" in read(log)), "the tracker did not get amy: %r" % read(log))


def case_tracker_needs_sign_on(p):
    folder = os.path.join(p.run.folder, "pingwell")
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(p.run.h.standins, "pingwell", "pingwell.exe"), folder)
    p.command(TRACKER)
    # Without a sign-on URL's nickname and password nothing starts.
    p.run.expect_box("You must be signed into Zu Chat before using this feature!")
    p.run.check(not os.path.exists(os.path.join(folder, "started.log")), "the tracker started unsigned")


def case_menu_target_kept(p):
    # The Person menu's command comes after its loop, after the server's
    # messages that came meanwhile: observers answered anew (an empty
    # answer, then a full one whose rows take the freed rows' place) leave
    # the command with the person it dropped for.
    s = p.s
    # The tracker's stand-in of the pingwell case records on, if it runs.
    log = os.path.join(p.run.folder, "JoviantList.log")
    if p.run.standin("find", "JoviantList") != 0:
        log = p.run.recorder("JoviantList")
    sent = read(log).count("7993|")
    rows = p.wait_rows(lambda r: (3, 0, "amy") in r, "the observer amy is not listed")
    if not p.person_menu("amy", rows.index((3, 0, "amy"))):
        return
    s("failquery 5")
    asked = p.queries()
    p.mouse("double", p.index("Other Observers"))
    p.run.require(p.run.wait(lambda: p.queries() > asked), "no new observers query")
    p.wait_rows(lambda r: (3, 0, "amy") not in r, "amy stayed after an empty answer")
    asked = p.queries()
    p.mouse("double", p.index("Other Observers"))
    p.run.require(p.run.wait(lambda: p.queries() > asked), "no second observers query")
    p.wait_rows(lambda r: (3, 0, "amy") in r and (3, 0, "cora") in r, "the observers are not listed again")
    p.command(ADD_TO_PINGWELL)
    p.run.check(p.run.wait(lambda: read(log).count("7993|") > sent), "the tracker got nothing")
    p.run.check(read(log).split("7993|")[-1].split("\n")[0].strip() == "amy",
                "the menu's Add to Pingwell named another: %r" % read(log).split("7993|")[-1:])


def case_staff_gag(p):
    s = p.s
    cora = s("observer cora %s 2" % STREET).split()[-1]
    dora = s("observer dora %s 1" % STREET).split()[-1]
    p.mouse("double", p.index("Other Observers"))
    p.wait_rows(lambda r: (3, 0, "cora") in r and (3, 0, "dora") in r, "cora and dora are not listed")
    # A moderator of subtype 273 gags for at most 24 minutes.
    gag(p, "cora", 25)
    p.run.expect_server(r"to service \d+ from tester number=%s %s" % (cora, gag_sent("cora", 2, 24)))
    # A target of community 1 is gagged for good: 0.
    gag(p, "dora", None)
    p.run.expect_server(r"to service \d+ from tester number=%s %s" % (dora, gag_sent("dora", 1, 0)))


def case_auditorium(p):
    s = p.s
    s("place %s auditorium" % HALL)
    s("send Tester %s 3000 3000" % HALL)
    rows = p.wait_rows(lambda r: r[:1] == [(1, 15, "_Audience")], "no _Audience heading")
    p.run.check(not [l for l in p.labels(rows) if l.endswith("Observers")], "observers in an auditorium: %r" % rows)
    p.run.check([l for l in p.labels(rows) if l.startswith("_Stage: ")], "no stage heading: %r" % rows)


def case_status_with_hidden_avatars(p):
    # With the avatars hidden, entering a place tells the room state only
    # for a moment: the status line then says "Hiding People".
    run, s = p.run, p.s
    hiding, participating = text(547), text(548)

    def enter(url):
        entered = s.count(r"Tester entered %s " % url)
        s("send Tester %s 3000 3000" % url)
        run.expect_server(r"Tester entered %s " % url, count=entered + 1)
    enter(LOBBY)
    run.require(run.wait(lambda: run.status_text() == participating), "in the room: %r" % run.status_text())
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(SHOW_AVATARS))
    enter(STREET)
    run.check(run.wait(lambda: run.status_text() == hiding, 40),
              "the status stays %r with the avatars hidden" % run.status_text())
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(SHOW_AVATARS))
    run.check(run.wait(lambda: run.status_text() == participating), "showing again: %r" % run.status_text())


def case_staff_menus(p):
    # Signed on as a person of type 273: Tools offers Event Management and
    # no Broadcast.
    menus_test.staff_menus(menus_test.Menus(p.run), menus_test.BAR, STAFF_KIND)


CASES = [
    ("staff_menus", case_staff_menus),
    ("people_follow", case_people_follow),
    ("ignore_in_red", case_ignore_in_red),
    ("double_click_opens_im", case_double_click_opens_im),
    ("observers", case_observers),
    ("tour", case_tour),
    ("all_present_empty", case_all_present_empty),
    ("pingwell", case_pingwell),
    ("tracker_needs_sign_on", case_tracker_needs_sign_on),
    ("staff_gag", case_staff_gag),
    ("menu_target_kept", case_menu_target_kept),
    ("status_with_hidden_avatars", case_status_with_hidden_avatars),
    ("auditorium", case_auditorium),
]


def heap_checked(run):
    """Wine's heap checking for the run's programs: freed memory is filled,
    so a read of it ends the program or shows a wrong value instead of
    passing on the bytes it held."""
    plain = run.env
    run.env = lambda: dict(plain(), WINEDEBUG="warn+heap")


def case_people_pane(h):
    run = Run(h, "people_pane", SETTINGS, users="tester=")
    heap_checked(run)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("staff tester %d" % STAFF_KIND)
        run.start_in(LOBBY)
        p = People(run)
        p.wait_rows(lambda r: "tester" in p.labels(r), "the user is not listed")
        run.run_cases(CASES, p)
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("people_pane", case_people_pane)] + people_dialog_cases.CASES))
