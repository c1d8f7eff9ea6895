#!/usr/bin/python3
"""Whole-program tests of the paths that send the chat client somewhere: a
community's sign-on page, chat URLs handed over by the tracker (a replica of
a place, a game by its name), Open Location, the directory asked for on the
command line, Locate into a member's seat row, the Quick Directory's parts
and a drag of the user's avatar along the docked auditorium row.
The real zuchat.exe runs under Wine against the scripted community with the
stand-in web browser control (tests/standins/BrowserStandIn.cpp) and the
stand-in game component registered; what it does is read from the control's
log, the server's log, a recorder window and the dialogs it shows.

    going_places_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import socket
import subprocess
import sys

import harness
from harness import Run, WINE_EXEC, message, read
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import StandInControl, calls, expect_navigation, windows_path  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402
from commands_test import Commands, Prefix  # noqa: E402
from dialog_windows import command, shown, wait_shown  # noqa: E402
from people_dialog_cases import LOCATE, locate_status, search  # noqa: E402
from room_windows import MEMBER_TEXT, Win, grab, windows  # noqa: E402
from auditorium_test import empty_seats  # noqa: E402
from room_test import drag  # noqa: E402
from broadcast_test import click as xdotool_click  # noqa: E402

BASE = "http://places.example/"
LOBBY = BASE + "lobby"
ROOM = BASE + "room"
HALL = "http://events.example/hall"
OTHER_HALL = "http://events.example/other-hall"
SIGN_ON_PAGE = BASE + "signon"
SETTINGS = harness.settings(width=760, height=560)
# A chat URL that another program hands over (1553), naming itself
# ("program", 3, in the high word) as its chooser: a record that names none
# is the directory program's, the community's, which switches nothing.
CHAT_URL = 1553 + 3 * 65536
OK = 1
OPEN_LOCATION = 32859
LOCATION_EDIT = 1182
PRIVATE_ROOM = 1326
PRIVATE_ROOM_NAME = 1143
WM_COMMAND = 0x111
WM_CLOSE = 0x10
LOCATE_COMMAND = 32810
GO_TO_PLACE = 1031
QUICK_DIRECTORY, QUICK_DIRECTORY_COMMAND = "ZuQuickDirectory", 32874
# Colour 9 of the resource library.
HEADER_GROUND = (0x9d, 0xa9, 0xb5)


def tracker_url(run, url):
    run.require(run.standin("send", "ZuFrame", str(CHAT_URL), url) == 0, "the chat client did not take %r" % url)


def case_sign_on_page(h):
    """A community with a sign-on page: the browser frame shows it (the
    nickname appended) and nobody signs on until a link of that page leads
    to a sign-on URL."""
    run = Run(h, "sign_on_page", SETTINGS, users="tester=secret", attributes=[(0, 1009, SIGN_ON_PAGE)])
    try:
        run.start("Place=" + LOBBY)
        page = SIGN_ON_PAGE + "?nickname=Tester"
        run.require(expect_navigation(run, page, seconds=60), "the sign-on page was not shown")
        run.check(not run.server.count(r"signed on as"), "the user signed on before the sign-on page's link")
        run.standin("send", "ZuBrowserStandIn", "0", "click zus://nickname=Tester&pswd=secret&Guest=")
        run.expect_server(r"Tester signed on as \d+ with the listed password")
        run.check(any(line.startswith("Cancelled zus://") for line in calls(run)),
                  "the sign-on URL was loaded as a page: %r" % calls(run)[-4:])
        run.finish()
    finally:
        run.stop()


def case_replica(c):
    # The tracker's "go to buddy's place": the buddy's replica of the place
    # the user is in, then another place's second replica.
    run = c.run
    tracker_url(run, "zu:///?rep=3&place=" + LOBBY)
    run.expect_server(r"Tester entered %s \(.*\) community 3$" % re.escape(LOBBY))
    tracker_url(run, "zu:///?rep=2&place=" + ROOM)
    run.expect_server(r"Tester entered %s \(.*\) community 2$" % re.escape(ROOM))
    # A place without a replica is the first one again.
    first = r"Tester entered %s \([^)]*\)$" % re.escape(LOBBY)
    entries = run.server.count(first)
    tracker_url(run, "zu:///?place=" + LOBBY)
    run.expect_server(first, count=entries + 1)


def open_location(c, url):
    run = c.run
    c.command(OPEN_LOCATION)
    c.dialog("Open Location")
    run.standin("settext", "Open Location", str(LOCATION_EDIT), url)
    run.standin("press", "Open Location", str(OK))


def case_open_location(c):
    # Open Location moves the user from where he was kept: a private room
    # asked for by name, an auditorium (where pages do not move the
    # audience), and a plain page place.
    run = c.run
    c.command(PRIVATE_ROOM)
    c.dialog("Private Room")
    run.standin("settext", "Private Room", str(PRIVATE_ROOM_NAME), "den")
    run.standin("press", "Private Room", str(OK))
    run.expect_server(r"Tester entered den ")
    for url in (HALL, ROOM, LOBBY):
        entries = run.server.count(r"Tester entered %s " % re.escape(url))
        open_location(c, url)
        run.expect_server(r"Tester entered %s " % re.escape(url), count=entries + 1)


def case_game_by_name(c):
    # A chat URL naming an installed game (any case, a trailing slash) starts
    # it as the Start a Game command does, after Game Details.
    run = c.run
    tracker_url(run, 'Zu://GameName="test GAME"/')
    c.dialog("Game Details")
    run.standin("press", "Game Details", str(OK))
    run.expect_server(r"group \d+ Tester's Test Game of Tester \(type 518, ")
    c.expect_game(r"^StartGame ", "StartGame")
    # A game not installed starts nothing.
    groups = run.server.count(r"\(type 518, ")
    tracker_url(run, "Zu://GameName=Chess/")
    run.check(not run.wait(lambda: run.standin("caption", "Game Details") == 0, 3), "Game Details for Chess")
    run.check(run.server.count(r"\(type 518, ") == groups, "a game group for a game not installed")


def case_game_codes(c):
    # The game started by name above hands its room codes that are no
    # window: the game reports a refusal as its own (302: full) and says
    # nothing of 301. Of the codes the program keeps, the newest 64 stay;
    # older ones are dropped, one trace line each, and the program goes on
    # answering the component.
    run = c.run
    run.mark()
    full = message(191, 150, harness.text(444), harness.text(338))
    c.fire("NotifyParent 302")
    run.expect_box(full)
    c.fire("\n".join(["NotifyParent 301"] * 70))
    # Kept before: the board's window and 302; 72 in all, 8 too many.
    dropped = []

    def all_dropped():
        dropped[:] = run.ui_lines("game PendingValue", "dropped")
        return len(dropped) >= 8

    run.check(run.wait(all_dropped, 30), "codes dropped: %r" % dropped)
    run.check(len(dropped) == 8 and dropped[1] == "game PendingValue 302 dropped"
              and dropped[2:] == ["game PendingValue 301 dropped"] * 6, "codes dropped: %r" % dropped)
    c.fire("GetPlaceName")
    c.expect_game(r"^Callback GetPlaceName -> %s$" % re.escape(LOBBY), "GetPlaceName after the codes")
    boxes = run.boxes()
    run.check(len(boxes) == 1 and full in boxes[0], "boxes after the codes: %r" % boxes)


def game_avatar(c):
    """Has the running game's component show the user's own avatar in the
    main window (which it asks for), a window that outlives the game;
    returns a reader of that avatar window (empty once it is gone)."""
    run = c.run
    found = re.findall(r"^StartGame (?:[^|]*\|){2}I4:(\d+)\|", c.game(), re.M)
    run.require(found, "no member id of the user in %r" % c.game()[-400:])
    c.fire("GetMainWindow")
    c.expect_game(r"^Callback GetMainWindow -> \w+ [0-9a-f]+$", "GetMainWindow")
    main = int(re.findall(r"^Callback GetMainWindow -> \w+ ([0-9a-f]+)$", c.game(), re.M)[-1], 16)
    before = {w.handle for w in windows(run) if w.text == MEMBER_TEXT}
    c.fire("CreateMemberWnd %s %x" % (found[-1], main))
    made = []

    def made_one():
        made[:] = [w for w in windows(run) if w.text == MEMBER_TEXT and w.handle not in before]
        return len(made) == 1

    run.require(run.wait(made_one, 20), "the user's avatar is not in the game's window: %r" % made)
    handle = made[0].handle
    return lambda: [w for w in windows(run) if w.handle == handle]


def case_game_avatar_at_loss(c):
    # The connection ends while the game runs (the server ends the binding
    # for the user's protection): the game ends with it, and the user's
    # avatar leaves the component's window at once, before any reconnect.
    run = c.run
    avatar = game_avatar(c)
    ended = c.game().count("\nEndGame")
    run.mark()
    c.s("end 229")
    run.expect_box(harness.text(61242))
    run.check(run.wait(lambda: c.game().count("\nEndGame") > ended, 20), "the game did not end with the connection")
    run.check(run.wait(lambda: not avatar(), 20), "the user's avatar outlived the connection: %r" % avatar())


def case_chat_urls(h):
    run = Run(h, "chat_urls", SETTINGS)
    os.environ["ZU_GAME_LOG"] = windows_path(os.path.join(run.folder, "game.log"))
    os.environ["ZU_GAME_FIRE"] = windows_path(os.path.join(run.folder, "fire.txt"))
    try:
        with Prefix(os.path.join(h.standins, "pingwell", "pingwell.exe"), os.path.join(h.standins, "gamestandin.dll")):
            run.server("place %s page" % LOBBY)
            run.server("place %s page" % ROOM)
            run.server("place %s auditorium" % HALL)
            run.start_in(LOBBY)
            run.run_cases([("replica", case_replica), ("open location", case_open_location),
                           ("game by name", case_game_by_name), ("game codes", case_game_codes),
                           ("game avatar at loss", case_game_avatar_at_loss)], Commands(run))
            run.finish()
    finally:
        run.stop()


def case_directory_start(h):
    """Directory=Yes on the command line: the directory program is asked for
    the community's directory once the server has answered. A later switch
    that asks for the directory, to a community whose server never answers,
    ends there. One superseded by a switch home before its server (which
    listens and never speaks) answered leaves no directory mode behind: home
    answers without the directory opening, and closing the main window then
    leaves directory mode's hand-back out (no 1538 to the directory program)."""
    run = Run(h, "directory_start", SETTINGS)
    listener = waiting = None
    try:
        dead, quiet = "127.0.0.5", "127.0.0.6"
        with open(os.path.join(run.folder, "zuserver.hst"), "w", newline="") as f:
            f.write("Home\t127.0.0.1\r\nSilent\t%s\r\nQuiet\t%s\r\n" % (dead, quiet))
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((quiet, run.server.port))
        listener.listen(4)
        listener.settimeout(60)
        record = run.recorder("ZuDirectory")
        run.start("Place=" + LOBBY, "Directory=Yes")
        ok = run.wait(lambda: re.search(r"^1542\|", read(record), re.M), 60)
        run.check(ok, "the directory program was not asked for the directory: %r" % read(record)[-300:])
        run.check(re.search(r"^1547\|%s$" % re.escape(harness.text(153)), read(record), re.M),
                  "the directory's title was not sent: %r" % read(record)[-300:])

        # Switches the directory program asks for are not the user's own:
        # each asks him first in a box naming the community, and after his
        # Yes they go on as his own would.
        run.answer_boxes("yes")
        run.mark()
        run.standin("send", "ZuFrame", str(CHAT_URL), "Zu://?Community=%s&Directory=Yes" % dead)
        run.expect_ui("gate Asked", "| Connect to the chat community at %s?" % dead)
        run.require(run.expect_ui("gate Yes"), "the switch's box was not answered Yes")
        # From here on the boxes are the switch's own (the question names
        # the silent community too).
        run.mark()
        # Leaving the home community (the default one) asks first.
        notice = wait_shown(run, "Leaving the Community")
        run.require(notice, "no leave-community notice on leaving the home community")
        command(run, notice, 1)
        run.require(run.wait(lambda: any(dead in box for box in run.boxes()), 60),
                    "the silent community was not reported: %r" % run.boxes())
        asked = read(record).count("1542|")
        tracker_url(run, "Zu://?Community=%s&Directory=Yes" % quiet)
        run.expect_ui("gate Asked", "| Connect to the chat community at %s?" % quiet)
        try:
            waiting, _ = listener.accept()
        except socket.timeout:
            waiting = None
        run.require(waiting is not None, "zuchat did not connect to the quiet community")
        signed = run.server.count(r"sign-on of ")
        tracker_url(run, "Zu://?Community=127.0.0.1")
        run.expect_ui("gate Asked", "| Connect to the chat community at 127.0.0.1?")
        run.require(run.expect_server(r"sign-on of ", count=signed + 1, seconds=60), "zuchat did not sign on at home")
        # Answered once the server's answer has been handled.
        Probe(run, "answered", "connect", "ZuChat", "Zu_Version", "request", "ParametersList").finish()
        run.check(read(record).count("1542|") == asked,
                  "the superseded switch's directory opened: %r" % read(record).splitlines()[-3:])
        handed_back = read(record).count("1538|")
        run.standin("post", "ZuFrame", str(WM_CLOSE), "0")
        # Closed outside directory mode, the program ends (the resource
        # library asks for that) without handing the directory back.
        try:
            run.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            pass
        run.check(run.proc.poll() is not None, "the program did not end on closing")
        run.check(read(record).count("1538|") == handed_back,
                  "closing handed the directory back: %r" % read(record).splitlines()[handed_back:])
        run.finish()
    finally:
        for connection in (waiting, listener):
            if connection is not None:
                connection.close()
        run.stop()


def case_locate_seat_row(h):
    """Locate > Go to Place (Join Row) for a member sitting in a seat row of
    another auditorium: the user leaves his auditorium for hers and joins
    her row there."""
    run = Run(h, "locate_seat_row", SETTINGS)
    try:
        s = run.server
        s("place %s auditorium" % HALL)
        s("place %s auditorium" % OTHER_HALL)
        s("bot amy")
        s("join amy %s 3000 3000" % OTHER_HALL)
        row_id = s("group Row7 519 %s 5000 5000 4" % OTHER_HALL).split()[0]
        s("into amy Row7")
        run.start_in(HALL)
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(LOCATE_COMMAND))
        run.require(wait_shown(run, LOCATE), "Locate did not open")
        search(run, "amy")
        found = harness.text(518) % 1
        run.require(run.wait(lambda: locate_status(run) == found), "Locate shows %r" % locate_status(run))
        command(run, shown(run, LOCATE), GO_TO_PLACE)
        run.expect_server(r"Tester entered %s " % re.escape(OTHER_HALL))
        run.expect_server(r"Tester moved to %s\b" % row_id)
        run.finish()
    finally:
        run.stop()


def case_drag_along_the_row(h):
    """Sitting in an auditorium row, the user drags his avatar in the docked
    row onto an empty seat: the server gets the move to that seat."""
    run = Run(h, "drag_along_the_row", SETTINGS)
    try:
        s = run.server
        s("place %s auditorium" % HALL)
        row = int(s("seatrows %s 2 12 Row" % HALL))
        run.start_in(HALL)
        s("into Tester Row 1")
        run.require(run.wait(lambda: len(empty_seats(run)) == 11), "the docked row shows %d empty seats"
                    % len(empty_seats(run)))
        seats = empty_seats(run)
        mine = [w for w in windows(run) if w.visible and w.text == MEMBER_TEXT and w.parent == seats[0].parent]
        run.require(mine, "the user's avatar is not in the docked row")
        me, target = mine[0], seats[-1]
        run.screenshot("docked_row_before_drag.png")
        drag([(me.left + me.width // 2, me.top + me.height // 2),
              (target.left + target.width // 2, target.top + target.height // 2)])
        run.expect_server(r"Tester moved to %d slot 12$" % row)
        run.check(s.count(r"Tester entered ") == 1, "the drop left the auditorium")
        run.finish()
    finally:
        run.stop()


def directory_windows(run):
    code, out = run.standin_output("windows", QUICK_DIRECTORY)
    return [Win(line) for line in out.splitlines() if line.count("\t") >= 5]


def case_quick_directory(h):
    """The Quick Directory's all-places page: the header in the resource
    library's colour 9 under the list, and a 16 x 15 picture button for the
    next part only while there is one, for the previous part likewise."""
    run = Run(h, "quick_directory", SETTINGS)
    try:
        s = run.server
        s("places 150")
        run.start_in(LOBBY)
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
        run.require(run.expect_server(r"place list request from Tester: 0 100 1"), "no place list asked for")

        def part_buttons():
            return [w for w in directory_windows(run) if w.visible and (w.width, w.height) == (16, 15)]
        buttons = []
        run.wait(lambda: buttons.__setitem__(slice(None), part_buttons()) or len(buttons) == 1)
        run.check(len(buttons) == 1, "the first part shows the part buttons %r" % [(b.left, b.top) for b in buttons])
        go = [w for w in directory_windows(run) if w.visible and w.text == "Go"]
        if run.check(go and buttons, "no Go button or no next button"):
            next_button = buttons[0]
            run.check(next_button.left > go[0].left - 20, "the next button is not at the right")
            # The header's ground left of its middle, right of where the
            # previous-part button would be.
            page = [w for w in directory_windows(run) if w.handle == go[0].parent]
            left = page[0].left + 40 if page else next_button.left
            pixels = grab(os.path.join(run.folder, "header.ppm"), left, next_button.top + 7, 1, 1)
            run.check(pixels and tuple(pixels[0][0]) == HEADER_GROUND, "the header shows %r" % (pixels,))
            run.screenshot("quick_directory_header.png")
            xdotool_click(next_button.left + 8, next_button.top + 7)
            run.expect_server(r"place list request from Tester: 100 100 1")
            run.check(run.wait(lambda: len(part_buttons()) == 1 and part_buttons()[0].left < go[0].left - 100),
                      "the last part shows %r" % [(b.left, b.top) for b in part_buttons()])
        run.finish()
    finally:
        run.stop()


CASES = [
    ("sign-on page", case_sign_on_page),
    ("chat urls", case_chat_urls),
    ("directory start", case_directory_start),
    ("locate seat row", case_locate_seat_row),
    ("quick directory", case_quick_directory),
    ("drag along the row", case_drag_along_the_row),
]


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    with StandInControl(WINE_EXEC, os.path.join(build, "standins", "browserstandin.dll")):
        sys.exit(harness.main(__doc__, CASES))
