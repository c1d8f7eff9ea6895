#!/usr/bin/python3
"""Whole-program test of an auditorium event in one zuchat run under Wine
against the scripted community: the event's welcome and picture, a
question from Participate, a host's votes, the host's items answered from
the interaction queue, the event management page's links handed over by
the directory program, and seats taken from the auditorium map and from an
empty seat of the docked row. The dialogs are read and driven by their
captions; screenshots of the map, Participate, a vote, the welcome and the
docked row are kept in screenshots/.

    auditorium_test.py --build WIN32_TREE [--case NAME]...
"""
import math
import os
import re
import subprocess
import sys
import time
import types

from gestures import PIXEL_GIF
import harness
import menus_test
from harness import Run, read, text, WINE_EXEC
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import registered_for  # noqa: E402
from room_windows import windows  # noqa: E402
from commands_test import Paused  # noqa: E402
from menu_driver import MenuDriver, WM_KEYDOWN, VK_RETURN  # noqa: E402

HALL = "http://events.example/hall"
HOST_KIND = 273
SETTINGS = harness.settings()

# The auditorium map's dialog and its parts (client coordinates).
MAP = "Auditorium Map"
CHOOSE, LOCATE = 1004, 1005
SELECTOR = (3, 11)
GRID = (193 + 7, 11 + 18)
LABEL_WIDTH, SEAT_WIDTH, ROW_HEIGHT = 58, 19, 29
# The main window's location box.
LOCATION = 758
# Commands of the main window.
SEAT_MAP_COMMAND, PARTICIPATE_COMMAND, CHOOSE_THIS_SEAT = 32844, 32835, 32853
LOCATE_COMMAND = 32810
# A row label's menu: Join Row (Leave Row) and, for a host, Speak Loud.
ROW_JOIN_LEAVE, ROW_SPEAK_LOUD = 32839, 32842
# The people pane's Person menu: Speak Loud.
SPEAK_LOUD = 32840
ENTER = "13"


def say(run, line):
    """A line typed into the room pane's input and sent with Enter."""
    run.require(run.standin("type", "ZuFrame", line) == 0, "the room pane's input took no text")
    run.standin("key", "ZuFrame", ENTER)


def wire_hex(data):
    return data.hex()


# The floor plan's sections as the program lays them out: eight arcs around
# the stage, the drawn plan's own corners for sections 0, 1, 4 and 107.
ARCS = [9, 11, 13, 15, 15, 15, 15, 15]
FIXED = {0: [(52, 182), (45, 174), (49, 164), (56, 172)], 1: [(57, 170), (50, 164), (57, 154), (64, 160)],
         4: [(87, 148), (84, 138), (101, 138), (99, 147)], 107: [(161, 46), (167, 33), (175, 40), (169, 52)]}


def plan_corners():
    def on_arc(radius, degrees):
        a = degrees * math.pi / 180
        x = math.floor(93 + radius * math.sin(a) + 0.5)
        y = math.floor(190 - radius * math.cos(a) + 0.5)
        return min(176, max(7, x)), min(182, max(8, y))
    sections = []
    for arc, count in enumerate(ARCS):
        inner = 42 + 16.5 * arc
        outer = inner + 10 + 6.0 * arc / 7
        half = min(80.0, math.asin(min(1.0, 83 / outer)) * 180 / math.pi)
        slot = 2 * half / count
        gap = slot * 0.08
        for i in range(count):
            low, high = -half + i * slot + gap / 2, -half + (i + 1) * slot - gap / 2
            sections.append([on_arc(inner, low), on_arc(outer, low), on_arc(outer, high), on_arc(inner, high)])
    for s, corners in FIXED.items():
        sections[s] = corners
    return sections


def section_point(section):
    """The centre of the section's bounding box in the dialog's client area."""
    corners = plan_corners()[section]
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return SELECTOR[0] + (min(xs) + max(xs)) // 2, SELECTOR[1] + (min(ys) + max(ys)) // 2


def seat_point(row, seat):
    """A seat (from 0) of a row of the seat map; seat -1 is the row's label."""
    if seat < 0:
        return GRID[0] + LABEL_WIDTH // 2, GRID[1] + ROW_HEIGHT * row + ROW_HEIGHT // 2
    return GRID[0] + LABEL_WIDTH + SEAT_WIDTH * seat + SEAT_WIDTH // 2, GRID[1] + ROW_HEIGHT * row + ROW_HEIGHT // 2


def dialog_handle(run, caption):
    code, out = run.standin_output("caption", caption)
    return out.strip() if code == 0 else None


def is_open(run, caption):
    return run.standin("caption", caption) == 0


def child_line(run, caption, child_id, children=None):
    """The children line of one child: ID, class, text, enabled, visible
    (from children read before, else read now); [] when it is not there."""
    if children is None:
        children = run.standin_output("children", caption)[1]
    for line in children.splitlines():
        if line.split("\t")[0] == str(child_id):
            return line.rstrip("\r").split("\t")
    return []


def choose_title(run):
    line = child_line(run, MAP, CHOOSE)
    return line[2] if len(line) > 2 else None


def enabled(run, caption, child_id):
    line = child_line(run, caption, child_id)
    return bool(line) and len(line) > 3 and line[3] == "1"


def command(run, command_id):
    run.standin("post", "ZuFrame", "0x111", str(command_id))


def link(run, url):
    run.check(run.standin("send", "ZuFrame", "1553", url) == 0, "link %r not delivered" % url)


# A point of the map that is neither a section nor a seat: below the plan.
OFF_MAP = (100, 276)


def tip_shown(run):
    """The seat or row tip the name bubble holds, or None."""
    tips = (text(1302), text(1303))
    return next((w.text for w in windows(run) if w.text in tips), None)


def wait_map_ready(run, handle):
    """Waits until the map takes clicks: while it loads a section's rows it
    shows the hourglass and ignores clicks and the pointer; then the pointer
    over a seat or a row's label puts that tip in the name bubble. The
    probe points at whichever of the two the bubble does not hold yet, so
    an old tip is not taken for the answer."""
    seat_tip = tip_shown(run) != text(1302)
    tip = text(1302) if seat_tip else text(1303)
    x, y = seat_point(0, 0 if seat_tip else -1)

    def answered():
        # Off the map first: the map answers a move only where the pointer
        # was not before.
        run.standin("mouse", handle, "move", str(OFF_MAP[0]), str(OFF_MAP[1]))
        run.standin("mouse", handle, "move", str(x), str(y))
        return tip_shown(run) == tip
    return run.check(run.wait(answered), "the map did not finish loading its rows")


def empty_seats(run):
    return sorted((w for w in windows(run) if w.text == text(350) and w.visible), key=lambda w: w.left)


def row_queries(run, row_id):
    return run.server.count(r"row query from Tester for %d$" % row_id)


def row_item_after_server(run, row, command_id, label, send, dropped_or_done):
    """The row's label menu (row from 0 in the section shown), moved to the item (which reads label);
    the program is held while the server's message (send()) and Enter on
    the item queue up behind each other. Whether the item's command did
    nothing but say it was dropped, as it must: what it showed no longer
    holds once the message has come."""
    driver = MenuDriver(run)
    handle = dialog_handle(run, MAP)

    def drop():
        x, y = seat_point(row, -1)
        run.standin("mouse", handle, "right", str(x), str(y))

    def body():
        menu, start = driver.drop_context("the row's menu", drop)
        driver.move_to(menu, command_id, start)
        return menu
    wait_map_ready(run, handle)
    menu = driver.attempt("the menu of row %d" % (row + 1), body)
    if not menu:
        return False
    run.check(menu.get(command_id, ("", ""))[1] == label.replace(" ", "_"), "the row's menu: %r" % menu)
    run.mark()
    with Paused(types.SimpleNamespace(run=run, s=run.server)) as paused:
        send()
        paused.server_sent()
        run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_RETURN))
    run.check(run.wait(lambda: not driver.looping(), 20), "the row's menu stayed open after Enter")
    dropped = "room RowCommandDropped %d " % command_id
    run.wait(lambda: run.ui_lines(dropped) or dropped_or_done(), 20)
    return run.check(run.ui_lines(dropped), "the row's %s was not dropped" % label)


def enter_hall(run, rows, seats, staff):
    """The hall with its rows and the hostess in it, zuchat started into it
    (as a host when staff is set) and asking its event service about it;
    answers the place's id, the first row's and the outside area's."""
    s = run.server
    place_id, open_id, outside_id = s("place %s auditorium" % HALL).split()
    first_row = int(s("seatrows %s %d %d Row" % (HALL, rows, seats)))
    if staff:
        s("staff Tester %d" % HOST_KIND)
    s("bot hostess %d" % HOST_KIND)
    s("join hostess %s 4000 2000" % HALL)
    run.start("Place=" + HALL)
    run.require(run.expect_server(r"Tester entered %s" % HALL, seconds=60), "zuchat did not enter %s" % HALL)
    run.expect_server(r"to service 7002 from Tester number=0 kind=2 text=%s data=$" % HALL)
    return place_id, first_row, int(outside_id)


def case_auditorium(h):
    run = Run(h, "auditorium", SETTINGS)
    try:
        s = run.server
        place_id, first_row, outside_id = enter_hall(run, 20, 12, True)
        run.check(first_row == outside_id + 1, "rows begin at %d, not after the outside area" % first_row)

        # -- the event starts: the welcome (7 characters of the start text
        # skipped), then its picture; Participate offers the three kinds.
        run.mark()
        s("service-msg 7002 22 START: EVT 3,Question,Comment,Guest, Welcome all+")
        welcome = text(361)
        shown = run.wait_children(welcome, lambda children: "778\tEdit\tWelcome all\t" in children)
        run.check("778\tEdit\tWelcome all\t" in shown, "no welcome: %r" % shown)
        run.check(re.search(r"^3\tButton\t[^\t]*\t\d\t0\r?$", shown, re.M), "the transcript button shows")
        s("service-hex 7002 23 %s" % wire_hex(PIXEL_GIF))
        s("service-msg 7002 20 2")
        run.expect_box(text(294).replace("%s", "Comment"))
        run.screenshot("auditorium-welcome.png")
        run.standin("press", welcome, "2")
        run.check(run.wait(lambda: not is_open(run, welcome)), "OK left the welcome open")
        # A receipt for a kind beyond the event's names nothing.
        s("service-msg 7002 20 5")
        run.expect_box(text(294).replace("%s", ""))
        participate = text(359)
        command(run, PARTICIPATE_COMMAND)
        children = run.wait_children(participate)
        run.require(children, "no participate dialog")
        prompt = text(514) + "Question, Comment or Guest" + text(380)
        for line in ("1147\tButton\tQuestion\t", "1148\tButton\tComment\t", "1149\tButton\tGuest\t",
                     "1194\tStatic\t%s\t" % prompt):
            run.check(line in children, "participate lacks %r: %r" % (line, children))
        run.screenshot("auditorium-participate.png")
        # Anonymous + Comment: an empty question is refused, a typed one
        # goes to the event service as kind 1 with the place and "-a".
        run.standin("press", participate, "1148")
        run.expect_box(text(293) % "Comment")
        run.standin("settext", participate, "756", "is it live?")
        run.standin("setcheck", participate, "757", "1")
        run.standin("press", participate, "1148")
        run.expect_server(r"to service 7002 from Tester number=0 kind=1 text=ADD %s 2 -a is it live\?" % HALL)
        run.check(run.wait(lambda: not is_open(run, participate)), "participate stayed open")
        s("service-msg 7002 22 START: UNKNOWNEVENT ")
        run.expect_box(text(316))

        # -- a host's vote: 2 of 3. A third choice is refused; unchecking
        # the first lets the second in, in the order the choices were made.
        run.mark()
        lunch = text(1315) + "Lunch"
        s("sayhex hostess 0406 VOTE:  v9 Lunch,3 2 A Pizza,B Soup,C_dish Salad,Vote now")
        options = run.wait_children(lunch)
        run.require(options, "no vote dialog")
        for label in ("1153\tButton\tA\t", "1155\tButton\tC dish\t", "1165\tStatic\tSalad\t",
                      "767\tButton\t%s" % (text(1317) % 2)):
            run.check(label in options, "vote dialog lacks %r: %r" % (label, options))
        for option in ("1153", "1155", "1154"):
            run.standin("press", lunch, option)
        run.expect_box(text(298) % 2)
        for option in ("1153", "1154", "1173"):
            run.standin("press", lunch, option)
        run.expect_server(r"to service 7002 from Tester number=0 kind=3 text=VOTE v9 2 3 2  data=")
        run.check(run.wait(lambda: not is_open(run, lunch)), "the vote stayed open after voting")
        # A broken vote opens nothing; a new one replaces the open one.
        s("sayhex hostess 0406 VOTE:  v10 Tea,2 1 A Green,B,x")
        s("sayhex hostess 0406 VOTE:  v11 Tea,1 1 Only one,Go")
        coffee = text(1315) + "Coffee"
        s("sayhex hostess 0406 VOTE:  v12 Coffee,4 1 A Black,B White,C Latte,D Mocha,Pick one")
        coffee_options = run.wait_children(coffee)
        run.check(coffee_options, "the four-option vote did not open")
        run.check(not is_open(run, text(1315) + "Tea"), "a replaced vote stayed open")
        run.check("1166\tStatic\tMocha\t" in coffee_options, "the fourth option is missing: %r" % coffee_options)
        run.screenshot("auditorium-vote.png")
        run.standin("press", coffee, "2")
        run.check(run.wait(lambda: not is_open(run, coffee)), "Cancel left the vote open")

        # -- a host's item fills the queue; the answer goes to the event
        # service and back to the host, and the emptied queue closes.
        run.mark()
        s("whisper hostess 4 7 ITEM Question,42,ann,why, and how?")
        queue = text(409)
        items = run.wait_children(queue)
        run.require(items, "no interaction queue")
        run.check("1175\tListBox\t" in items, "queue lacks its list: %r" % items)
        run.check(re.search(r"^1176\tButton\t[^\t]*\t0\t1", items, re.M), "Respond enabled at first: %r" % items)
        run.check(re.search(r"^1177\tButton\t[^\t]*\t0\t1", items, re.M), "Delete enabled at first: %r" % items)
        # The queue may show before its list holds the item: the selection
        # is tried until there is one to select.
        run.check(run.wait(lambda: run.standin("select", queue, "1175", "0") == 0, 15),
                  "the queue's item could not be selected")
        run.standin("press", queue, "1176")
        response = text(410)
        answer = run.wait_children(response)
        run.require(answer, "no response dialog")
        for line in ("1205\tStatic\tQuestion From:\t", "1179\tEdit\tann\t", "1178\tEdit\twhy, and how?\t"):
            run.check(line in answer, "response lacks %r: %r" % (line, answer))
        run.standin("settext", response, "1176", "because")
        run.standin("press", response, "1")
        run.expect_server(r"to service 7002 from Tester number=0 kind=4 text=ANSWER 42,because")
        run.expect_server(r"whisper from Tester to hostess kind=4 sub=22 text=ANSWER Question,ann,why, and how\?<,>because")
        run.check(run.wait(lambda: not is_open(run, queue)), "the emptied queue stayed open")

        # -- hosts fill the queue (a host's commands pass one a second): it
        # holds 32 items, the newest past that are refused, and the guest
        # can still empty it.
        run.mark()
        for n in range(36):
            time.sleep(1.1)
            s("whisper hostess 4 7 ITEM Question,%d,ann,flood %d" % (500 + n, n))
        run.require(run.wait_children(queue), "no interaction queue for the flood")
        held = []

        def dropped():
            return len(run.ui_lines("room InteractionDropped"))
        run.wait(lambda: held.__setitem__(slice(None), run.standin_output("lines", queue, "1175")[1].splitlines())
                 or len(held) >= 36 or (len(held) == 32 and dropped() >= 2))
        # A whisper the rate filter dropped under load is not in the queue;
        # the queue still holds 32 of them, the first that came.
        run.check(len(held) == 32 and all(line.startswith("ann flood ") for line in held),
                  "the filled queue holds %d items: %r" % (len(held), held[-3:]))
        run.expect_ui("room InteractionDropped")
        run.standin("press", queue, "2")
        run.check(run.wait(lambda: not is_open(run, queue)), "Cancel left the filled queue open")

        # -- the event service floods invitations into other rooms: at
        # most 16 invitation windows stand open, the newest are refused.
        run.mark()
        for n in range(20):
            s("service-msg 7002 25 Come along %d,http://events.example/room%d" % (n, n))

        def invitations():
            return [w for w in windows(run) if w.text.startswith("Come along ") and w.visible]
        run.wait(lambda: len(run.ui_lines("app InvitationDropped")) >= 4 or len(invitations()) >= 20)
        shown = invitations()
        run.check(len(shown) == 16, "%d invitation windows open" % len(shown))
        run.check(len(run.ui_lines("app InvitationDropped")) == 4, "refused: %r" % run.ui_lines("app Invitation"))
        for w in shown:
            run.standin("command", "%x" % w.parent, "2")
        run.check(run.wait(lambda: not invitations()), "Cancel left invitations open")

        # -- a link shown by the browser is carried out only from the
        # community's own pages: the event management address's host (once
        # the event service has named it) or the chat server's.
        run.mark()
        # The page's own links: a link the user typed is his own and is
        # carried out wherever he stands.
        run.standin("send", "ZuBrowserStandIn", "0", "click zum://e?actn=1&msg=From+a+page")
        run.expect_ui("browser InteractionRefused %s" % HALL)
        s("service-msg 7002 24 http://events.example/manage")
        run.expect_ui("game GameSendFromService 7002 321|24|")
        run.standin("send", "ZuBrowserStandIn", "0", "click zum://e?actn=1&msg=From+the+page")
        run.expect_server(r"data from Tester to %s number=5 text=From the page" % place_id)
        run.check(run.server.count(r"text=From a page") == 0, "a link from another page spoke")

        # -- the event management page's links through the directory
        # program (code 1553, answered 1546): on the stage the host speaks,
        # an action goes to the event service, audience items go to the
        # invited guest of the online service as one ITEM whisper each.
        run.mark()
        links = run.recorder("ZuDirectory")
        s("bot guest")
        s("botcommunity guest 3")
        s("join guest %s 7000 2000" % HALL)
        for url in ("zum://e?actn=1&msg=Hello+there", "ZuM://e?actn=6&msg=next%20slide",
                    "ZuM://e?actn=2&intrctionId=1%2C2&intrctionType=3&sndr=ann%3C%2C%3Ebob"
                    "&msg=a%3C%2C%3Eb&guestName=guest@orb"):
            link(run, url)
        run.expect_server(r"data from Tester to %s number=5 text=Hello there" % place_id)
        run.expect_server(r"to service 7002 from Tester number=0 kind=5 text=next slide")
        run.expect_server(r"whisper from Tester to guest kind=4 sub=7 text=ITEM 3,1,ann,a data=")
        run.expect_server(r"whisper from Tester to guest kind=4 sub=7 text=ITEM 3,2,bob,b data=")
        run.check(run.wait(lambda: read(links).count("1546|") >= 3),
                  "the directory program got %r" % read(links).splitlines()[1:])
        # A link whose one long sender serves hundreds of ids would repeat it
        # in a whisper per id: the whispers stop at twice the link's length
        # (each counted with 32 bytes for what carries it) and the user is
        # told once how many went.
        run.mark()
        flood = ("ZuM://e?actn=2&intrctionType=1&guestName=guest@orb&sndr=" + "s" * 1000 +
                 "&intrctionId=" + "1%2C" * 600)
        item = "ITEM 1,1," + "s" * 1000 + ","
        sent = max(1, (2 * len(flood) + 1024) // (len(item) + 32))
        link(run, flood)
        run.expect_box(text(61262).replace("%s", str(sent)))
        flooded = r"whisper from Tester to guest kind=4 sub=7 text=ITEM 1,1,s{1000}, data="
        run.expect_server(flooded, count=sent)
        run.check(run.server.count(flooded) == sent,
                  "%d whispers for one link, %d expected" % (run.server.count(flooded), sent))
        # A guest nobody knows, and a guest who is not on this stage.
        link(run, "ZuM://e?actn=2&intrctionId=1&guestName=nobody")
        run.expect_box(text(208).replace("%s", "nobody"))
        s("out guest")
        link(run, "ZuM://e?actn=3&msg=q&answer=a&guestName=guest@orb")
        run.expect_box(text(61261))

        # -- the map: 20 rows of 12 make three used sections of 8, 8 and 4
        # rows. It opens on section 1 (the user has no seat) and asks for
        # that section's eight rows.
        run.mark()
        s("bot sitter")
        s("join sitter %s" % HALL)
        s("into sitter Row 2")
        command(run, SEAT_MAP_COMMAND)
        first = child_line(run, MAP, CHOOSE, run.wait_children(MAP))
        run.require(first, "no auditorium map")
        for row in range(8):
            run.expect_server(r"row query from Tester for %d$" % (first_row + row))
        run.check(first[3] == "0", "Choose this Seat enabled before a choice")
        run.check(first[2] == text(1318) + text(1320), "choose button reads %r" % first)
        handle = dialog_handle(run, MAP)
        # Loaded, the map has had every row it asked for answered.
        wait_map_ready(run, handle)
        run.check(row_queries(run, first_row + 8) == 0, "a row of another section was asked for")
        # The third section (rows 17 to 20) is in use, the fourth is not.
        x, y = section_point(2)
        run.standin("mouse", handle, "left", str(x), str(y))
        for row in range(16, 20):
            run.expect_server(r"row query from Tester for %d$" % (first_row + row))
        wait_map_ready(run, handle)
        x, y = section_point(3)
        asked = run.server.count(r"row query from Tester")
        run.standin("mouse", handle, "left", str(x), str(y))
        x, y = section_point(0)
        run.standin("mouse", handle, "left", str(x), str(y))
        # The section's rows are asked for in order: once its last row is,
        # every query the clicks made is in the log.
        run.check(run.wait(lambda: row_queries(run, first_row + 7) >= 2), "section 1 was not loaded again")
        run.check(run.server.count(r"row query from Tester") == asked + 8,
                  "the unused fourth section asked for rows")
        wait_map_ready(run, handle)
        # A row's label chooses the row; a seat chooses the seat.
        x, y = seat_point(0, -1)
        run.standin("mouse", handle, "left", str(x), str(y))
        run.check(run.wait(lambda: enabled(run, MAP, CHOOSE)), "choosing a row left Choose disabled")
        run.check(run.wait(lambda: choose_title(run) == text(1318) + text(1319)),
                  "a chosen row's button reads %r" % choose_title(run))
        # The seat taken meanwhile (the sitter has seat 1 of row 2): refused
        # with 310, message 318, and the map takes another choice.
        x, y = seat_point(1, 0)
        run.standin("mouse", handle, "left", str(x), str(y))
        run.check(run.wait(lambda: choose_title(run) == text(1318) + text(1320)),
                  "a chosen seat's button reads %r" % choose_title(run))
        run.screenshot("auditorium-map.png")
        run.standin("press", MAP, str(CHOOSE))
        run.expect_server(r"Tester refused seat 1 of Row 2 with 310")
        run.expect_box(text(318))
        run.check(run.wait(lambda: enabled(run, MAP, CHOOSE)), "Choose this Seat stayed disabled after 310")
        # A row's menu runs what its item said when it dropped, or nothing:
        # Speak Loud chosen while another host lists the row does not take
        # it off the list, and Join Row chosen while the server seats the
        # user in that row does not take him out of it.
        speakers = run.server.count(r"attribute 22 of")
        row_item_after_server(run, 0, ROW_SPEAK_LOUD, text(413),
                              lambda: s("attr %s 22 0 %d " % (HALL, first_row)),
                              lambda: run.server.count(r"attribute 22 of") > speakers)
        run.check(run.server.count(r"attribute 22 of") == speakers,
                  "a Speak Loud chosen before another host listed the row changed the list")
        moves = run.server.count(r"Tester (moved to|took seat)")
        row_item_after_server(run, 1, ROW_JOIN_LEAVE, text(414), lambda: s("into Tester Row 2"),
                              lambda: run.server.count(r"Tester (moved to|took seat)") > moves)
        run.check(run.server.count(r"Tester (moved to|took seat)") == moves,
                  "a Join Row chosen before the server seated the user moved him: %r"
                  % re.findall(r"tester (?:moved to|took seat).*", run.server.log(), re.I)[-1:])
        s("unattr %s 22" % HALL)
        s("out Tester")
        # A free seat: the move asks for it, and the map closes on the move.
        x, y = seat_point(0, 2)
        run.standin("mouse", handle, "left", str(x), str(y))
        run.standin("press", MAP, str(CHOOSE))
        run.expect_server(r"Tester took seat 3 of Row 1$")
        run.check(run.wait(lambda: not is_open(run, MAP)), "the map stayed open after the move")

        # -- the docked row: 11 empty seats beside the user, one fewer once
        # somebody sits down; an empty seat's command moves the user there.
        run.check(run.wait(lambda: len(empty_seats(run)) == 11),
                  "the docked row shows %d empty seats" % len(empty_seats(run)))
        s("bot neighbour")
        s("join neighbour %s" % HALL)
        s("into neighbour Row 1")
        run.check(run.wait(lambda: len(empty_seats(run)) == 10),
                  "with a neighbour the row shows %d empty seats" % len(empty_seats(run)))
        run.screenshot("auditorium-row.png")
        seats = empty_seats(run)
        # Seat 1 is the neighbour's, seat 3 the user's: the first free cell is seat 2.
        if seats:
            run.standin("command", "%x" % seats[0].handle, str(CHOOSE_THIS_SEAT))
        run.expect_server(r"Tester took seat 2 of Row 1$")
        run.check(run.wait(lambda: len(empty_seats(run)) == 10), "moving along the row lost an empty seat")

        # -- a seat row is part of the stage; outside it the host cannot
        # speak, and leaving the row takes the docked row away. Without an
        # event service the auditorium is not active.
        run.mark()
        s("out Tester")
        run.check(run.wait(lambda: not empty_seats(run)), "the docked row stayed after leaving it")
        link(run, "ZuM://e?actn=1&msg=offstage")
        run.expect_box(text(61260))
        run.check(run.server.count(r"text=offstage") == 0, "a link spoke from off the stage")
        s("service-remove 7002")
        run.expect_ui("auditorium EventReset")
        link(run, "ZuM://e?actn=6&msg=x")
        run.expect_box(text(316))
        # Signed on as a host (type 273): the Auditorium menu offers Event
        # Invitee Selection, Slide Show and UnInvite all Guests, and Tools
        # Event Management without Broadcast.
        menus_test.staff_menus(menus_test.Menus(run), menus_test.AUDITORIUM_BAR, HOST_KIND)
        run.finish()
    finally:
        run.stop()


def case_moved_out(h):
    """The server moves the user out of the hall while the event's windows
    are open (Welcome, Participate, a vote, the map): every one of them
    closes with the place, so nothing typed into them afterwards reaches
    the hall's event service under the place the user is in now."""
    lobby = "http://places.example/lobby"
    run = Run(h, "auditorium_moved", SETTINGS)
    try:
        s = run.server
        enter_hall(run, 4, 6, False)
        s("service-msg 7002 22 START: EVT 3,Question,Comment,Guest, Welcome all+")
        welcome, participate, vote = text(361), text(359), text(1315) + "Lunch"
        run.require(run.wait_children(welcome), "no welcome")
        command(run, PARTICIPATE_COMMAND)
        run.require(run.wait_children(participate), "no participate dialog")
        run.standin("settext", participate, "756", "still here?")
        s("sayhex hostess 0406 VOTE:  v9 Lunch,3 2 A Pizza,B Soup,C_dish Salad,Vote now")
        run.require(run.wait_children(vote), "no vote dialog")
        command(run, SEAT_MAP_COMMAND)
        run.require(run.wait(lambda: is_open(run, MAP)), "no map")

        entered = run.server.count(r"Tester entered %s " % lobby)
        s("send Tester %s 2700 2700" % lobby)
        run.expect_server(r"Tester entered %s " % lobby, count=entered + 1)
        for caption in (welcome, participate, vote, MAP):
            run.check(run.wait(lambda: not is_open(run, caption)), "%r stayed open after the move" % caption)
        # Were Participate still there, its question would go now.
        run.standin("press", participate, "1147")
        time.sleep(1)
        run.check(run.server.count(r"text=ADD ") == 0, "a question went after the move: %r"
                  % re.findall(r"text=ADD .*", run.server.log())[-1:])
        run.finish()
    finally:
        run.stop()


def case_queue_host_gone(h):
    """A host forwards an item into the queue and leaves the community; the
    server gives his id to someone who says nothing. The guest's answer
    still goes to the event service, but not to the id's new holder: the
    guest is told the host is not found."""
    run = Run(h, "auditorium_queue_host_gone", SETTINGS)
    try:
        s = run.server
        enter_hall(run, 4, 6, True)
        host_id = s("bot cohost %d" % HOST_KIND)
        s("join cohost %s 4400 2000" % HALL)
        s("whisper cohost 4 7 ITEM Question,42,ann,why, and how?")
        queue = text(409)
        run.require(run.wait_children(queue), "no interaction queue")
        run.require(run.wait(lambda: run.standin("select", queue, "1175", "0") == 0, 15),
                    "the queue's item could not be selected")
        s("forget cohost")
        s("bot sly 256 %s" % host_id)
        run.mark()
        run.standin("press", queue, "1176")
        response = text(410)
        run.require(run.wait_children(response), "no response dialog")
        run.standin("settext", response, "1176", "because")
        run.standin("press", response, "1")
        run.expect_server(r"to service 7002 from Tester number=0 kind=4 text=ANSWER 42,because")
        run.expect_box("User cohost not found.")
        run.check(run.server.count(r"whisper from Tester to sly") == 0, "the answer went to sly: %r"
                  % re.findall(r"whisper from Tester to sly.*", run.server.log(), re.I))
        run.finish()
    finally:
        run.stop()


def dropped(run, member_id):
    """How many kind 4, sub-kind 20 whispers of the member the client's
    rate filter dropped."""
    return len(run.ui_lines("place WhisperDropped %s 4 20" % member_id))


def relayed(run, place_id, line):
    """How often the hall heard the line relayed as the user's own data."""
    return run.server.count(r"data from Tester to %s number=5 text=.* says: %s" % (place_id, re.escape(line)))


def case_speak_loud_id_given_again(h):
    """A host on the stage lets amy and bob, seated in rows, speak to the
    stage (Speak Loud in the Person menu of their seats on the auditorium
    map); each one's kind 4, sub-kind 20 whisper is relayed into the hall.
    Amy leaves the community and the server gives her id to eve, who was
    never let speak: eve's line is not relayed as the host's own data,
    while bob's still is."""
    run = Run(h, "auditorium_speak_loud_id_again", SETTINGS)
    try:
        s = run.server
        place_id, _, _ = enter_hall(run, 4, 6, True)
        amy_id = s("bot amy")
        bob_id = s("bot bob")
        # Row 1 stays empty: the map's readiness is probed on its seats.
        for name, row in (("amy", "Row 3"), ("bob", "Row 4")):
            s("join %s %s" % (name, HALL))
            s("into %s %s" % (name, row))
        command(run, SEAT_MAP_COMMAND)
        run.require(run.wait_children(MAP), "no auditorium map")
        handle = dialog_handle(run, MAP)
        wait_map_ready(run, handle)
        driver = MenuDriver(run)
        for name, row in (("amy", 2), ("bob", 3)):
            x, y = seat_point(row, 0)
            menu = driver.choose_context("the Person menu of %s's seat" % name,
                                         lambda: run.standin("mouse", handle, "right", str(x), str(y)), SPEAK_LOUD)
            run.require(menu is not None, "Speak Loud was not chosen for %s" % name)
            run.expect_server(r"data from Tester to %s number=5 text=%s%s" % (place_id, name, re.escape(text(324))))
            run.expect_server(r"whisper from Tester to %s kind=4 sub=4 text= data=0404$" % name)
        time.sleep(1.1)
        s("whisper amy 4 20 amy was granted")
        run.check(run.wait(lambda: relayed(run, place_id, "amy was granted") == 1), "amy's line was not relayed")

        s("forget amy")
        s("bot eve 256 %s" % amy_id)
        # Whispers are handled in order: once bob's later line is relayed,
        # eve's has been handled too. The client drops a kind 4 whisper
        # that comes within a second of the last one, however late the
        # server's lines reach it: a pair that met the filter goes again.
        went = False
        for _ in range(4):
            eve_drops, bob_drops = dropped(run, amy_id), dropped(run, bob_id)
            bob_lines = relayed(run, place_id, "bob was granted")
            time.sleep(1.1)
            s("whisper eve 4 20 eve was never granted")
            time.sleep(1.1)
            s("whisper bob 4 20 bob was granted")
            run.wait(lambda: relayed(run, place_id, "bob was granted") > bob_lines or dropped(run, bob_id) > bob_drops)
            went = relayed(run, place_id, "bob was granted") > bob_lines and dropped(run, amy_id) == eve_drops
            if went:
                break
        run.check(went, "bob's line was not relayed after eve's was handled")
        run.check(relayed(run, place_id, "eve was never granted") == 0, "eve's line went to the hall: %r"
                  % re.findall(r"data from Tester .*eve was never granted.*", s.log(), re.I))
        run.finish()
    finally:
        run.stop()


def case_stage_inviter_gone(h):
    """A host invites the user to speak; the user's stage line goes to her
    as a kind 4, sub-kind 20 whisper. She leaves the community and the
    server gives her id to sly: the user's next line does not go to sly,
    and with no host left on the stage the user is told he may not speak."""
    run = Run(h, "auditorium_stage_inviter_gone", SETTINGS)
    try:
        s = run.server
        enter_hall(run, 4, 6, False)
        # The hall's hostess goes; another host comes on the stage.
        s("leave hostess")
        host_id = s("bot hostess2 %d" % HOST_KIND)
        s("join hostess2 %s 4000 2200" % HALL)
        s("out Tester")
        time.sleep(1.1)
        s("whisper hostess2 4 4")
        run.expect_ui("place InvitedToSpeak 1 %s" % host_id)
        run.expect_box(text(297))
        say(run, "a word from the floor")
        run.expect_server(r"whisper from Tester to hostess2 kind=4 sub=20 text=a word from the floor data=0414$")

        s("forget hostess2")
        s("bot sly 256 %s" % host_id)
        run.mark()
        say(run, "another word")
        run.expect_box(text(323))
        run.check(s.count(r"whisper from Tester to sly") == 0, "the stage line went to sly: %r"
                  % re.findall(r"whisper from Tester to sly.*", s.log(), re.I))
        run.finish()
    finally:
        run.stop()


def invitation_windows(run, wanted):
    """The handles of the shown Invitation dialogs whose text is one of wanted."""
    return [w.parent for w in windows(run) if w.text in wanted and w.visible]


def case_session_ended(h):
    """Stage invitations, one from a host's whisper and one from the event
    service, and Locate stand open when the connection drops. The client
    reconnects by itself; by then all are gone, so an Accept can no longer
    take the user, as whoever is signed on now, to the place it named and
    onto its stage."""
    annex, annex2 = "http://events.example/annex", "http://events.example/annex2"
    run = Run(h, "auditorium_session_ended", SETTINGS)
    try:
        s = run.server
        enter_hall(run, 4, 6, True)
        wanted = ("" + text(329) + annex, "Come along" + text(329) + annex2)
        s("whisper hostess 4 3 %s" % annex)
        s("service-msg 7002 25 Come along,%s" % annex2)
        run.require(run.wait(lambda: len(invitation_windows(run, wanted)) == 2),
                    "the invitations were not both shown: %r" % invitation_windows(run, wanted))
        # Locate too: its results name members by the connection's ids.
        command(run, LOCATE_COMMAND)
        run.require(run.wait(lambda: is_open(run, "Locate")), "Locate did not open")

        signed = run.server.count(r"Tester signed on as")
        entered = run.server.count(r"Tester entered %s " % HALL)
        s("drop")
        run.require(run.wait(lambda: run.server.count(r"Tester signed on as") > signed, 60), "no sign-on after the drop")
        run.require(run.wait(lambda: run.server.count(r"Tester entered %s " % HALL) > entered, 60),
                    "did not enter the hall again after the drop")
        left = []

        def all_gone():
            left[:] = invitation_windows(run, wanted)
            return not left
        run.check(run.wait(all_gone), "invitations outlived the session: %r" % left)
        run.check(run.wait(lambda: not is_open(run, "Locate")), "Locate outlived the session")
        # Were one still there, its Accept would go to its place now.
        for handle in left:
            run.standin("command", "%x" % handle, "1")
        time.sleep(2)
        run.check(run.server.count(r"Tester entered http://events\.example/annex") == 0,
                  "an old invitation was accepted as the new session: %r"
                  % re.findall(r"Tester entered http://events\.example/annex.*", run.server.log(), re.I))
        run.finish()
    finally:
        run.stop()


CASES = [
    ("auditorium", case_auditorium),
    ("moved_out", case_moved_out),
    ("queue_host_gone", case_queue_host_gone),
    ("session_ended", case_session_ended),
    ("speak_loud_id_given_again", case_speak_loud_id_given_again),
    ("stage_inviter_gone", case_stage_inviter_gone),
]


if __name__ == "__main__":
    # The page browser is the stand-in control.
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
