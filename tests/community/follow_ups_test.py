#!/usr/bin/python3
"""Whole-program tests of what the user asked for with a place request and
what a place's interaction items hold: the real zuchat.exe under Wine
against the scripted community. An invitation's chat room and Locate's seat
row belong to the request they were asked with: when the community denies
that entry, the next place the user enters by hand is entered as he asks
it, neither in its chat room nor in a seat row of the same name. The
interaction queue and its response dialog hold a place's items (its
members, its event service): they close when the user leaves that place or
loses the connection.

    follow_ups_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys

import harness
from harness import Run, text, WINE_EXEC
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import StandInControl  # noqa: E402
from dialog_windows import command, shown, wait_shown  # noqa: E402
from people_dialog_cases import LOCATE, locate_status, search  # noqa: E402
from room_windows import windows  # noqa: E402

LOBBY = "http://places.example/lobby"
STREET = "http://places.example/street"
ANNEX = "http://places.example/annex"
HALL = "http://events.example/hall"
OTHER_HALL = "http://events.example/other-hall"
THIRD_HALL = "http://events.example/third-hall"
HOST_KIND = 273
# The user is left outside the chat room on entry unless something moves
# him in: a move the client makes shows in the community's log.
SETTINGS = harness.settings(width=760, height=560, AutoLanding=0)
WM_COMMAND = 0x111
OPEN_LOCATION, LOCATION_EDIT, OK = 32859, 1182, 1
LOCATE_COMMAND, GO_TO_PLACE = 32810, 1031
# The entry denied with the code that shows no box.
NO_ENTRY = 308
QUEUE = text(409)


def open_location(run, url):
    """Open Location, as the user types a place."""
    entries = run.server.count(r"Tester entered %s " % re.escape(url))
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(OPEN_LOCATION))
    run.require(run.wait(lambda: run.standin("caption", "Open Location") == 0), "Open Location did not open")
    run.standin("settext", "Open Location", str(LOCATION_EDIT), url)
    run.standin("press", "Open Location", str(OK))
    run.require(run.expect_server(r"Tester entered %s " % re.escape(url), count=entries + 1),
                "zuchat did not enter %s" % url)


def moves_to(run, target):
    return run.server.count(r"Tester moved to %s\b" % target)


def case_invitation_denied(h):
    """A host invites the user into another room; he accepts, the community
    denies the entry. The place he then opens by hand is entered outside
    its chat room, as he has AutoLanding off: the accepted invitation was
    for the denied entry, not for this one."""
    run = Run(h, "invitation_denied", SETTINGS)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place %s page" % ANNEX)
        street_open = s("place %s page" % STREET).split()[1]
        s("bot hostess %d" % HOST_KIND)
        s("join hostess %s 4000 2000" % LOBBY)
        run.start_in(LOBBY)
        s("whisper hostess 4 3 %s" % ANNEX)
        wanted = text(329) + ANNEX
        found = []
        run.require(run.wait(lambda: found.extend(w for w in windows(run) if w.text == wanted and w.visible)
                             or found), "no invitation to %s" % ANNEX)
        s("refuse-enter %d" % NO_ENTRY)
        run.standin("command", "%x" % found[0].parent, str(OK))
        run.require(run.expect_server(r"entry of Tester refused with %d" % NO_ENTRY), "the entry was not denied")
        open_location(run, STREET)
        run.check(run.server.count(r"Tester entered %s \(outside\)" % re.escape(STREET)) == 1,
                  "the street was not entered outside")
        # A move made on entering the street reaches the community before
        # the next entry's request.
        open_location(run, LOBBY)
        run.check(moves_to(run, street_open) == 0, "the street's entry took the denied invitation's chat room")
        run.finish()
    finally:
        run.stop()


def case_seat_row_denied(h):
    """Locate > Go to Place for a member in seat row Row7 of another
    auditorium; the community denies the entry. A third auditorium with a
    Row7 of its own, opened by hand, is entered without a seat."""
    run = Run(h, "seat_row_denied", SETTINGS)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place %s auditorium" % HALL)
        s("place %s auditorium" % OTHER_HALL)
        s("place %s auditorium" % THIRD_HALL)
        s("bot amy")
        s("join amy %s 3000 3000" % OTHER_HALL)
        s("group Row7 519 %s 5000 5000 4" % OTHER_HALL)
        s("into amy Row7")
        third_row = s("group Row7 519 %s 5000 5000 4" % THIRD_HALL).split()[0]
        run.start_in(HALL)
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(LOCATE_COMMAND))
        run.require(wait_shown(run, LOCATE), "Locate did not open")
        search(run, "amy")
        found = harness.text(518) % 1
        run.require(run.wait(lambda: locate_status(run) == found), "Locate shows %r" % locate_status(run))
        s("refuse-enter %d" % NO_ENTRY)
        command(run, shown(run, LOCATE), GO_TO_PLACE)
        run.require(run.expect_server(r"entry of Tester refused with %d" % NO_ENTRY), "the entry was not denied")
        open_location(run, THIRD_HALL)
        open_location(run, LOBBY)
        run.check(moves_to(run, third_row) == 0, "the third hall's entry took the denied Locate's seat row")
        run.finish()
    finally:
        run.stop()


def queue_item(run, n):
    """A host's item; waits until the queue shows it."""
    run.server("whisper hostess 4 7 ITEM Question,%d,ann,question %d" % (40 + n, n))
    run.require(run.wait(lambda: run.standin_output("lines", QUEUE, "1175")[1].strip() != ""),
                "no interaction queue with the item")


def case_queue_ends_with_its_place(h):
    """A host's interaction item opens the queue and its response dialog;
    the user opens another place: both close, so no answer meant for the
    first place goes to the second place's event service or to whoever
    holds the host's id there. The same when the connection drops."""
    run = Run(h, "queue_ends_with_its_place", SETTINGS)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place %s page" % STREET)
        s("bot hostess %d" % HOST_KIND)
        s("join hostess %s 4000 2000" % LOBBY)
        run.start_in(LOBBY)
        queue_item(run, 1)
        run.require(run.wait(lambda: run.standin("select", QUEUE, "1175", "0") == 0),
                    "the queue's item could not be selected")
        run.standin("press", QUEUE, "1176")
        response = text(410)
        run.require(run.wait_children(response), "no response dialog")
        open_location(run, STREET)
        run.check(run.wait(lambda: run.standin("caption", QUEUE) != 0), "the queue outlived its place")
        run.check(run.wait(lambda: run.standin("caption", response) != 0), "the response dialog outlived its place")

        # In the street: an item, then the connection goes.
        s("join hostess %s 4000 2000" % STREET)
        queue_item(run, 2)
        s("drop")
        run.check(run.wait(lambda: run.standin("caption", QUEUE) != 0), "the queue outlived its connection")
        run.finish()
    finally:
        run.stop()


CASES = [
    ("invitation_denied", case_invitation_denied),
    ("seat_row_denied", case_seat_row_denied),
    ("queue_ends_with_its_place", case_queue_ends_with_its_place),
]


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    with StandInControl(WINE_EXEC, os.path.join(build, "standins", "browserstandin.dll")):
        sys.exit(harness.main(__doc__, CASES))
