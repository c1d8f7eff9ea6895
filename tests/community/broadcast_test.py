#!/usr/bin/python3
"""Whole-program tests of broadcasts: the real zuchat.exe under Wine against
the scripted community, in one program run. The What's Hot pane is read
through its windows (the time and text lines are static children), the
banner panel through the pixels of the people page, and the pane is
clicked with the real mouse (xdotool); click reports reach the scripted
service of type 329, whose messages the server logs.

    broadcast_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import subprocess
import sys
import time

import harness
import menus_test
from chat_test import Probe, say
from room_windows import tab_of, wait_tab
from harness import Run, WINE_EXEC, children_fields, text
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import calls, expect_navigation, registered_for  # noqa: E402
from room_windows import member_at, members, window_pixels, windows

LOBBY = "http://places.example/lobby"
CLICK_SERVICE = 329
SERVICE_ID = 9329
SETTINGS = harness.settings(width=760, height=560)
MAGENTA = (255, 0, 255)
CLOCK = re.compile(r"^\d\d:\d\d [AP]M$")


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(x, y):
    # --sync: the click comes once the pointer is there.
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


def write_picture(folder, name, width, height, colour):
    path = os.path.join(folder, name)
    subprocess.check_call(["convert", "-size", "%dx%d" % (width, height), "xc:%s" % colour, path])
    return path


class Broadcasts:
    """The run's What's Hot pane and banner panel, read and driven from outside."""

    def __init__(self, run, probe=None):
        self.run = run
        self.s = run.server
        self.probe = probe

    # -- the What's Hot pane -----------------------------------------------------
    def pane(self, wins=None):
        wins = wins or windows(self.run)
        found = [w for w in wins if w.cls == "#32770" and w.text == text(1322) and w.parent]
        return max(found, key=lambda w: w.visible) if found else None

    def parts(self):
        """The pane, its picture window, its text window and the two lines."""
        wins = windows(self.run)
        pane = self.pane(wins)
        if pane is None:
            return None, None, None, []
        children = [w for w in wins if w.parent == pane.handle]
        image = next((w for w in children if w.text == "Broadcast Image"), None)
        text_wnd = next((w for w in children if w.text == "Broadcast Text"), None)
        lines = [w for w in wins if text_wnd and w.parent == text_wnd.handle]
        return pane, image, text_wnd, lines

    def lines(self):
        _, _, _, lines = self.parts()
        return [w.text for w in lines]

    def wait_lines(self, predicate, what, seconds=15):
        seen = []

        def holds():
            seen[:] = self.lines()
            return predicate(seen)
        self.run.check(self.run.wait(holds, seconds), "%s; lines: %r" % (what, seen))
        return seen

    def show_pane(self):
        """Makes the What's Hot tab the selected one with a click where the
        tab row says the tab is; the pane once it shows with its tab
        selected, else as it stands."""
        run = self.run
        pane = self.pane()
        if pane is None or pane.visible:
            return pane
        caption = text(1322)
        click(*wait_tab(run, caption).centre())
        seen = [pane]

        def selected():
            seen[0] = self.pane()
            tab = tab_of(run, caption)
            return seen[0] is not None and seen[0].visible and tab is not None and tab.current
        run.check(run.wait(selected, 15), "a click on the What's Hot tab did not select it: %r" % tab_of(run, caption))
        return seen[0]

    # -- the banner panel --------------------------------------------------------
    def banner_pixels(self, name):
        wins = windows(self.run)
        pages = [w for w in wins if w.cls == "#32770" and w.visible and
                 sum(1 for c in wins if c.parent == w.handle and c.cls.startswith("Afx")) >= 6]
        if not pages:
            return None
        page = pages[0]
        left = max((page.width - 134) // 2, 0)
        # The picture rectangle is 125 x 90 from (left + 3, 6); the people
        # list (from y 9) covers all of it but its top three rows, which
        # are read here, in screen pixels.
        class Rect:
            pass
        rect = Rect()
        rect.left, rect.top, rect.width, rect.height = page.left + left + 3, page.top + 6, 125, 3
        return window_pixels(self.run, rect, name)

    def banner_share(self, colour, name):
        pixels = self.banner_pixels(name)
        if not pixels:
            return 0.0
        flat = [p for row in pixels for p in row]
        return sum(1 for p in flat if tuple(p) == colour) / float(len(flat))


# -- the cases, in the order of one run ------------------------------------------

def case_whats_hot(b):
    run, s = b.run, b.s
    picture = write_picture(run.folder, "hot.gif", 120, 60, "#ff00ff")
    s("broadcast 1 30 0 77 picture=%s link=http://ads.example/text piclink=http://ads.example/pic hot news" % picture)
    lines = b.wait_lines(lambda l: len(l) == 2 and l[1] == "hot news", "the pane shows the broadcast's text")
    run.check(len(lines) == 2 and CLOCK.match(lines[0] or ""), "the time line reads the arrival time: %r" % lines)
    pane = b.show_pane()
    if not run.check(pane is not None and pane.visible, "the What's Hot pane cannot be shown"):
        return
    time.sleep(0.5)
    run.screenshot("whats-hot.png")
    pane, image, text_wnd, text_lines = b.parts()
    run.check(image is not None and image.visible, "the broadcast's picture window is hidden")
    # A click on the pane's empty part: one report, no link.
    run.mark()
    loads = [line for line in calls(run) if line.startswith("Navigate ")]
    click(pane.left + 3, pane.top + pane.height // 2)
    run.expect_server(r"to service %d from tester number=0 kind=101 text= data=0000004d" % SERVICE_ID)
    run.check([line for line in calls(run) if line.startswith("Navigate ")] == loads,
              "a click on the pane's empty part opened a link")
    # A click on the text opens its link in the browser frame, and reports again.
    line = text_lines[1] if len(text_lines) == 2 else None
    if run.check(line is not None, "no text line"):
        click(line.left + 8, line.top + line.height // 2)
        expect_navigation(run, "http://ads.example/text")
        run.expect_server(r"kind=101 text= data=0000004d", count=2)
    if image is not None:
        click(image.left + 5, image.top + 5)
        expect_navigation(run, "http://ads.example/pic")
        # The link's page is a place of its own: the user goes there, and
        # back to the lobby for the cases that follow.
        run.expect_server(r"Tester entered http://ads.example/pic ")
        entered = run.server.count(r"Tester entered %s " % LOBBY)
        s("send Tester %s 2700 2700" % LOBBY)
        run.expect_server(r"Tester entered %s " % LOBBY, count=entered + 1)
    # With an exit time of 2 the default content comes back.
    s("broadcast 1 2 0 0 picture=%s brief news" % picture)
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "brief news", "the second broadcast is not shown")
    b.wait_lines(lambda l: len(l) == 2 and l[1] not in ("brief news", ""), "the default content did not come back",
                 seconds=10)


def case_banner(b):
    run, s = b.run, b.s
    picture = write_picture(run.folder, "banner.gif", 125, 90, "#ff00ff")
    run.check(b.banner_share(MAGENTA, "banner-default") < 0.5, "the default banner is magenta already")
    # Shown for an hour, so a loaded machine's slow reads still find it
    # (two seconds once ended before the first read); then a banner of two
    # seconds takes its place, and the default comes back once they are
    # over: were the short one ignored, the long one would stay.
    s("broadcast 4 3600 1 0 picture=%s banner" % picture)
    run.check(run.wait(lambda: b.banner_share(MAGENTA, "banner-shown") > 0.9), "the banner does not show the picture")
    run.screenshot("banner-panel.png")
    s("broadcast 4 2 1 0 picture=%s banner" % picture)
    run.check(run.wait(lambda: b.banner_share(MAGENTA, "banner-default") < 0.5, 30),
              "the default picture did not come back after the exit time")
    # Permanent (number 5 = 2): it stays past its exit time.
    s("broadcast 4 1 2 0 picture=%s banner" % picture)
    run.check(run.wait(lambda: b.banner_share(MAGENTA, "banner-kept") > 0.9), "the permanent banner is not shown")
    time.sleep(3)
    run.check(b.banner_share(MAGENTA, "banner-kept-later") > 0.9, "a permanent banner gave way")


def case_promo(b):
    run, s = b.run, b.s
    # A magenta disc on white: the promo's region is the disc's outline.
    picture = os.path.join(run.folder, "promo.gif")
    subprocess.check_call(["convert", "-size", "100x80", "xc:white", "-fill", "#ff00ff", "-draw",
                           "ellipse 50,40 45,35 0,360", "+antialias", picture])
    moves = s.count(r"tester moved to")
    # A member standing at the middle of the place (5000,5000) marks where
    # the avatar area's middle is: his window's top left corner.
    before = {w.handle for w in members(run)}
    s("bot mid")
    s("join mid %s 5000 5000" % LOBBY)
    marks = []
    run.require(run.wait(lambda: marks.extend(w for w in members(run) if w.handle not in before) or marks),
                "no window for the member at the middle")
    middle = marks[0]
    # Then out of the way of the promo's middle pixels.
    s("move mid 1000 1000")
    run.require(run.wait(lambda: any(w.handle == middle.handle and w.top != middle.top for w in members(run))),
                "the member at the middle did not move away")

    # The room pane, found before the promo: its command goes as soon as
    # the promo is seen.
    room = [w for w in windows(run) if w.cls == "#32770" and w.text == text(345)]
    run.check(bool(room), "no room pane")

    def enter_leave():
        if room:
            run.standin("postto", "%x" % room[0].handle, "273", "32822", "0")
    s("broadcast 2 30 0 0 picture=%s shaped=1 blink=1 entry=10 piclink=promo-bubble promo text" % picture)
    found = []

    def promo_up():
        found[:] = [w for w in windows(run) if w.cls == "Zu_PromoWnd" and w.visible]
        return bool(found)
    if not run.check(run.wait(promo_up), "no promo window"):
        return
    promo = found[0]
    # Enter/Leave Chat Room (the room pane's command) waits while the promo
    # is up. A line typed after the command reaches the server after any
    # move the command asks for: once the server has the line, the command
    # has been carried out, during the promo if the promo is still up.
    enter_leave()
    say(run, "said after the command")
    run.expect_server(r"data from tester .* text=said after the command")
    run.check(promo_up(), "the promo ended before the check of its command")
    run.check(s.count(r"tester moved to") == moves, "Enter/Leave Chat Room ran during the promo")
    wins = windows(run)
    run.check(promo.parent == middle.parent, "the promo is not in the place view: %r, %r" % (promo, middle))
    px, py = promo.centre()
    run.check(abs(middle.left - px) <= 2 and abs(middle.top - py) <= 2,
              "the promo is not centred on the avatar area: %r, the middle at %d,%d" % (promo, middle.left, middle.top))
    run.check(promo.width == 100 and promo.height == 80, "the promo is not the picture's size: %r" % promo)
    run.check(any(w.cls == "Zu_PromoBubble" and w.visible and w.text == "promo-bubble" for w in wins),
              "the promo's bubble is not up")
    # Once it has blinked red, green and blue, the promo shows its picture.
    # The outline region itself is checked in-process (room_windows_test):
    # Wine's X11 driver keeps a child's old pixels where its region cuts.
    middle = []

    def shows_picture():
        pixels = window_pixels(run, promo, "promo")
        middle[:] = [tuple(pixels[promo.height // 2][promo.width // 2])] if pixels else []
        return middle == [MAGENTA]
    run.check(run.wait(shows_picture), "the promo's middle is not the picture but %r" % middle)
    run.screenshot("promo.png")
    run.check(run.wait(lambda: not any(w.cls == "Zu_PromoWnd" and w.visible for w in windows(run))),
              "the promo did not go")
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "promo text", "the promo was not handed to the pane")
    s("leave mid")
    # Afterwards the command works again (and once more to come back).
    enter_leave()
    run.expect_server(r"tester moved to", count=moves + 1)
    enter_leave()
    run.expect_server(r"tester moved to", count=moves + 2)


def case_promo_meets_zoom(b):
    """A promo whose time is up while the user's avatar zooms into the room:
    one flight at a time. The avatar lands and shows, the promo still goes
    to the pane, and the mouse is free again: a click reaches a tab."""
    run, s = b.run, b.s
    # The user's own window, found where a move in the room puts it.
    s("move Tester 2000 8000")
    own = []
    run.require(run.wait(lambda: own.extend(filter(None, [member_at(run, 2000, 8000)])) or own),
                "the user's window is not where the move put it")
    s("out Tester")
    run.require(run.wait(lambda: not any(w.handle == own[0].handle and w.visible for w in members(run, False))),
                "the user's window did not go with the user out of the room")
    # Back into the room, and a promo shown for no time right after: its
    # flight would start while the avatar zooms in.
    s("move Tester 9000 9000")
    s("broadcast 2 30 0 0 entry=0 promo meets zoom")
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "promo meets zoom", "the promo was not handed to the pane")
    landed = []
    run.check(run.wait(lambda: landed.extend(filter(None, [member_at(run, 9000, 9000)])) or landed),
              "the user's window did not show again in the room: %r" %
              [w for w in members(run, False) if w.handle == own[0].handle])
    # The tab that is not selected, clicked with the real mouse, is selected.
    row = [t for t in (tab_of(run, text(345)), tab_of(run, text(1322))) if t is not None and not t.current]
    if run.check(row, "no tab to click"):
        click(*row[0].centre())
        run.check(run.wait(lambda: (tab_of(run, row[0].caption) or row[0]).current, 15),
                  "a click on the %r tab did not reach it: the mouse is still held" % row[0].caption)


def case_own_group_out_and_back(b):
    """The server moves the user's own group (a tour he rides) out of the
    room, which flies a rectangle between the state indicator and his
    avatar, and then back into the room. The flight lands and lets the
    program go: it runs at the normal priority again (a flight raises it),
    the mouse is free (a click reaches a tab) and the next line a member
    says shows."""
    run, s = b.run, b.s

    def priority():
        code, out = run.standin_output("priority", "ZuFrame")
        return out.strip() if code == 0 else None
    s("group outbus 513 %s 3300 6600 11" % LOBBY)
    s("into Tester outbus")
    # Riding it: the tour's chat tab is there, and its window (146 x 64).
    run.expect_pane(text(338))
    bus = []
    run.require(run.wait(lambda: bus.extend(w for w in filter(None, [member_at(run, 3300, 6600)])
                                            if (w.width, w.height) == (146, 64)) or bus),
                "the tour's window is not in the room")
    s("out outbus")
    run.require(run.wait(lambda: not any(w.handle == bus[0].handle and w.visible for w in members(run, False))),
                "the tour's window stayed in the room")
    last = []
    run.check(run.wait(lambda: last.append(priority()) or last[-1] == "normal"),
              "the flight did not land: the program runs at priority %r" % last[-1:])
    s("groupmove outbus 6000 3000")
    s("bot rider")
    s("join rider %s 8000 2000" % LOBBY)
    s("say rider back in the room")
    run.expect_line("rider", "back in the room", pane=text(345))
    row = [t for t in (tab_of(run, text(345)), tab_of(run, text(1322))) if t is not None and not t.current]
    if run.check(row, "no tab to click"):
        click(*row[0].centre())
        run.check(run.wait(lambda: (tab_of(run, row[0].caption) or row[0]).current, 15),
                  "a click on the %r tab did not reach it: the mouse is still held" % row[0].caption)
    s("say rider and again")
    run.expect_line("rider", "and again", pane=text(345))
    s("dissolve outbus")
    s("leave rider")


def gdi_counts(run):
    """The program's fonts, brushes and all its GDI objects, counted from
    outside in its GDI handle table (GetGuiResources answers 0 under Wine)."""
    code, out = run.standin_output("gdi", "ZuFrame")
    words = out.split()
    run.require(code == 0 and len(words) == 6, "the GDI objects could not be counted: %r" % out)
    return {words[i]: int(words[i + 1]) for i in range(0, 6, 2)}


PROMOS = 12


def case_promos_free_their_gdi(b):
    """Each promo's bubble font and background brush go with the promo:
    over a dozen promos the program holds no more fonts or brushes."""
    run, s = b.run, b.s

    def promo(n):
        s("broadcast 2 30 0 0 entry=0 promo number %d" % n)
        b.wait_lines(lambda l: len(l) == 2 and l[1] == "promo number %d" % n, "promo %d was not handed over" % n)
    # The first one makes what every promo shares (its window classes, the
    # pane's picture).
    promo(0)
    before = gdi_counts(run)
    for n in range(1, PROMOS + 1):
        promo(n)
    after = gdi_counts(run)
    run.check(after["fonts"] <= before["fonts"] and after["brushes"] <= before["brushes"],
              "%d promos kept GDI objects: %r before, %r after" % (PROMOS, before, after))


DIALOG = "Quorin Chat Broadcast Extension"


def open_dialog(run):
    """Opens the Broadcast dialog; its texts by control id, from the read
    that found it shown ({} when it did not open)."""
    run.standin("postclass", "ZuFrame", "273", "32800", "0")
    out = run.wait_children(DIALOG)
    run.check(out, "the Broadcast dialog did not open")
    return {child: fields[2] for child, fields in children_fields(out).items()}


def case_dialog(b):
    run, s = b.run, b.s
    picture = write_picture(run.folder, "sale.gif", 80, 40, "#00ff00")
    windows_path = "Z:" + picture.replace("/", "\\")
    if not open_dialog(run):
        return
    for control, value in ((1114, windows_path), (1111, "  sale   now "), (1112, "http://sale.example/"),
                           (1116, "http://sale.example/pic"), (1195, "40"), (1193, "7")):
        run.check(run.standin("settext", DIALOG, str(control), value) == 0, "control %d took no text" % control)
    for box in (1201, 1203, 1192, 1194, 1196):
        run.check(run.standin("setcheck", DIALOG, str(box), "1") == 0, "box %d not checked" % box)
    sent = s.count(r"broadcast from tester")
    run.check(run.standin("press", DIALOG, "1") == 0, "Send not pressed")
    # Kind 5: What's Hot and Monitor; numbers 3 (shaped), 4 (blink), 5
    # (permanent) and 9 (exit time); no entry time without Content.
    run.expect_server(r"broadcast from tester kind=5 numbers=5,0,1,1,2,0,0,0,40 picture=\d+ "
                      r"texts=http://sale.example/\|sale now \|http://sale.example/pic")
    run.check(run.wait(lambda: run.standin("caption", DIALOG) != 0), "the dialog stayed open after Send")
    # The server relays it to the other member of the place.
    if b.probe is not None:
        run.check(b.probe.wait_for("OnBroadcast text=sale now ", 30), "chatprobe did not get the broadcast")
    # Reopened, it keeps the values; a Preview of kind 1 shows only here.
    texts = open_dialog(run)
    if not texts:
        return
    run.check(texts.get(1111) == "sale now " and texts.get(1195) == "40", "the dialog lost its values: %r" % texts)
    run.standin("setcheck", DIALOG, "1203", "0")
    run.standin("settext", DIALOG, "1111", "preview only")
    run.standin("press", DIALOG, "1119")
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "preview only", "the preview is not in the pane")
    run.check(s.count(r"broadcast from tester") == sent + 1, "the preview went to the server")
    # Cancel of a reopened dialog ends the preview: what the pane showed comes back.
    if open_dialog(run):
        run.standin("press", DIALOG, "2")
        b.wait_lines(lambda l: len(l) == 2 and l[1] != "preview only", "the preview did not end with Cancel")


def case_preview_meets_broadcast(b):
    """A broadcast that comes while the sender's preview is up stays once
    the preview ends: the Cancel of the reopened dialog puts back nothing
    over it."""
    run, s = b.run, b.s
    picture = write_picture(run.folder, "meanwhile.gif", 90, 45, "#0000ff")
    if not open_dialog(run):
        return
    run.standin("setcheck", DIALOG, "1203", "0")
    run.standin("settext", DIALOG, "1111", "my own preview")
    run.standin("press", DIALOG, "1119")
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "my own preview", "the preview is not in the pane")
    s("broadcast 1 0 0 0 picture=%s news meanwhile" % picture)
    b.wait_lines(lambda l: len(l) == 2 and l[1] == "news meanwhile", "the broadcast is not shown over the preview")
    if not open_dialog(run):
        return
    run.standin("press", DIALOG, "2")
    # Cancel ends the preview before the dialog goes.
    run.check(run.wait(lambda: run.standin("caption", DIALOG) != 0), "the dialog stayed open after Cancel")
    lines = b.lines()
    run.check(len(lines) == 2 and lines[1] == "news meanwhile", "the preview's end wiped the broadcast: %r" % lines)


def case_staff_menus(b):
    # Signed on as a person of type 274: Tools offers Broadcast and Event
    # Management.
    menus_test.staff_menus(menus_test.Menus(b.run), menus_test.BAR, 274)


CASES = [
    ("whats_hot", case_whats_hot),
    ("promo", case_promo),
    ("promo_meets_zoom", case_promo_meets_zoom),
    ("promos_free_their_gdi", case_promos_free_their_gdi),
    ("banner", case_banner),
    ("dialog", case_dialog),
    ("preview_meets_broadcast", case_preview_meets_broadcast),
    ("staff_menus", case_staff_menus),
]


def case_broadcasts(h):
    run = Run(h, "broadcasts", SETTINGS, users="tester=,probe=pr")
    probe = None
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("service-add %d %d" % (SERVICE_ID, CLICK_SERVICE))
        s("staff tester 274")
        run.start_in(LOBBY)
        probe = Probe(run, "probe", "pr", LOBBY)
        run.require(probe.wait_for("OnEnteredPlace", 60), "chatprobe did not enter the place")
        b = Broadcasts(run, probe)
        run.run_cases(CASES, b)
        run.finish()
    finally:
        if probe is not None:
            probe.stop()
        run.stop()


def case_own_group_zoom(h):
    """The own group's trip out of the room and back in a run of its own,
    where no flight of an earlier case is in the air."""
    run = Run(h, "own_group_zoom", SETTINGS, users="tester=")
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        run.run_cases([("own_group_out_and_back", case_own_group_out_and_back)], Broadcasts(run))
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    # The browser frame's page is the stand-in control, whose log shows the
    # links the pane opens.
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, [("broadcasts", case_broadcasts),
                                                                                    ("own_group_zoom", case_own_group_zoom)])))
