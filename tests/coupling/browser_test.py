#!/usr/bin/python3
"""Whole-program tests of the page browser: the real zuchat.exe under Wine
against the scripted community. One case hosts Wine's own web browser
control; the others run with the stand-in control (tests/standins/
BrowserStandIn.cpp) registered for the run, which logs every call in
browserstandin.log and is driven by WM_COPYDATA ("click URL", "title T",
"redirect URL"). What the user sees is read from outside: the location
combo box 758, the caption, the status bar, the favourites file.

    browser_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "community"))

import harness  # noqa: E402
from harness import Run, read, text, wait_value, WINE_EXEC  # noqa: E402
from standin_control import StandInControl  # noqa: E402

BASE = "http://places.example/"
LOBBY = BASE + "lobby"
ROOM = BASE + "room"
DEN = BASE + "den"
TYPED = BASE + "typed"
HALL = "http://events.example/hall"
FULL = BASE + "full"
DIRECTORY = "ZuQuickDirectory"
LOCATION = 758
HOST_KIND = 273

SETTINGS = harness.settings(width=760, height=560, community=["HomeURL=places.example/home"])


class Page:
    """The page browser of one run, read and driven from outside."""

    def __init__(self, run):
        self.run = run
        self.log_path = os.path.join(run.folder, "browserstandin.log")

    def tool(self, *args):
        out = subprocess.run([WINE_EXEC, os.path.join(self.run.h.standins, "browsertool.exe")] + list(args),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.run.env(), timeout=60)
        return out.returncode, out.stdout.decode("latin-1").replace("\r", "")

    def location(self):
        code, out = self.tool("text", "ZuFrame", str(LOCATION))
        return out.rstrip("\n") if code == 0 else None

    def items(self):
        """The lengths of the location list's entries."""
        return [int(line) for line in self.tool("items", "ZuFrame", str(LOCATION))[1].split("\n") if line]

    def caption(self):
        return self.tool("caption", "ZuFrame")[1].rstrip("\n")

    def participate_shown(self):
        """The PARTICIPATE indicator is a visible window of the main window."""
        code, out = self.run.standin_output("windows", "ZuFrame")
        return any(line.split("\t")[3:4] == [text(349)] and line.rstrip().endswith("\t1")
                   for line in out.splitlines())

    def directory_status(self):
        code, out = self.tool("text", DIRECTORY, "0xE801")
        return out.rstrip("\n") if code == 0 else ""

    def enter(self, url):
        """Types url into the location and presses Enter; a location bar
        that was not there to type into fails the check here, not as a
        wait for what Enter should have done."""
        code, _ = self.tool("type", "ZuFrame", str(LOCATION), url)
        return self.run.check(code == 0, "%r could not be typed into the location bar (browsertool exit %d)" % (
            url, code))

    def command(self, command_id):
        self.tool("command", "ZuFrame", str(command_id))

    def control(self, line):
        """A line to the stand-in control."""
        self.run.standin("send", "ZuBrowserStandIn", "0", line)

    def calls(self):
        return [line for line in read(self.log_path).splitlines() if line]

    def expect_call(self, line, seconds=30):
        ok = self.run.wait(lambda: line in self.calls(), seconds)
        return self.run.check(ok, "the control was not asked %r; it saw %r" % (line, self.calls()[-8:]))

    def expect_location(self, url, seconds=30):
        seen = wait_value(self.location, lambda v: v == url, seconds)
        return self.run.check(seen == url, "the location shows %r, not %r" % (self.location(), url))

    def entered(self, url, count=1):
        return self.run.expect_server(r"Tester entered %s " % url, count=count)


def start(run, url, *extra):
    run.start("Place=" + url, *extra)
    run.require(run.expect_server(r"Tester entered %s " % url, seconds=60), "zuchat did not enter %s" % url)


# -- Wine's own control ---------------------------------------------------

def case_wine_control(h):
    """Wine's control is hosted (no message 560); a typed URL shows its
    status text, then "Done."."""
    run = Run(h, "wine_control", SETTINGS)
    try:
        page = Page(run)
        start(run, LOBBY)
        run.check(not any(text(560)[:40] in line for line in run.boxes()), "the control was not hosted")
        run.check(page.location() is not None, "no location bar")
        run.mark()
        page.enter("about:blank")
        done = wait_value(run.status_text, lambda t: t == "Done.", 30)
        run.check(done == "Done.", "the status line shows %r, not Done." % run.status_text())
        run.finish()
    finally:
        run.stop()


# -- the stand-in control: one run through the page-to-place cases ----------

def case_pages(h):
    run = Run(h, "pages", SETTINGS)
    try:
        s = run.server
        page = Page(run)
        s("place %s page" % LOBBY)
        s("staff Tester %d" % HOST_KIND)
        start(run, LOBBY)
        page.expect_call("Created")

        # 1. A link followed: the place of the page, its location, its
        # caption and one page report.
        page.control("title Room title")
        page.control("click " + ROOM)
        page.entered(ROOM)
        page.expect_location(ROOM)
        caption = wait_value(page.caption, lambda c: c.endswith(" - [Tester: Room title]"), 30)
        run.check(caption, "the caption reads %r" % page.caption())
        time.sleep(1.0)
        run.check(s.count(r"page report from Tester: %s\|Room title$" % ROOM) == 1,
                  "not one page report of the room: %d" % s.count(r"page report from Tester: %s\|" % ROOM))
        run.screenshot("browser_page.png")

        # 2. A chat URL clicked in the page is cancelled in the control and
        # its place opens.
        chat_url = DEN + "?ZuURL=1"
        page.control("click " + chat_url)
        page.expect_call("Cancelled " + chat_url)
        run.expect_server(r"Tester entered %s" % DEN)
        run.check(page.location() != chat_url, "the location shows the chat URL")

        # 3. A typed URL: Navigate with flags 4, its place, listed once.
        page.enter(TYPED)
        page.expect_call("Navigate %s 4" % TYPED)
        page.entered(TYPED)
        page.enter(TYPED + "/")
        time.sleep(1.0)
        page.enter(TYPED)
        time.sleep(1.0)
        run.check(page.items() == [len(TYPED)], "the list holds entries of %r characters" % page.items())

        # 6. Back and Forward go through the location; a new page after two
        # steps back drops what lay ahead.
        a, b, c, d = BASE + "a", BASE + "b", BASE + "c", BASE + "d"
        for url in (a, b, c):
            page.control("click " + url)
            page.entered(url)
        page.command(32629)
        page.expect_call("Navigate %s 4" % b)
        page.entered(b, count=2)
        page.command(32629)
        page.expect_call("Navigate %s 4" % a)
        page.entered(a, count=2)
        page.control("click " + d)
        page.entered(d)
        navigations = [line for line in page.calls() if line.startswith(("Navigate", "Click")) and
                       line.split()[1] in (a, b, c, d)]
        run.check(navigations[-3:] == ["Navigate %s 4" % b, "Navigate %s 4" % a, "Click " + d],
                  "the control saw %r" % navigations)
        page.enter(d)
        page.expect_call("Refresh")
        run.mark()
        page.control("redirect " + BASE + "redirect/elsewhere")
        time.sleep(1.5)
        run.check(not s.count(r"Tester entered %sredirect" % BASE), "a redirect moved the user")
        run.check(page.location() == d, "a redirect changed the location to %r" % page.location())

        # 8. Favourites: added in the order d, a; the file lists them by URL.
        # The same page again is refused with a message.
        page.command(32855)
        page.command(32855)
        run.expect_box(harness.message(260, 261, d, d))
        page.control("title Alpha")
        page.control("click " + a)
        page.entered(a, count=3)
        time.sleep(0.5)
        page.command(32855)
        time.sleep(0.5)

        # 4. A tour's follower stays where the tour is.
        s("bot amy")
        s("join amy %s 3000 3000" % a)
        s("group tour5 513 %s 7000 7000 11" % a)
        s("into amy tour5")
        s("into Tester tour5")
        time.sleep(1.5)
        e = BASE + "e"
        page.control("click " + e)
        page.expect_location(e)
        time.sleep(1.0)
        run.check(not s.count(r"Tester entered %s " % e), "a tour follower moved with a page")
        s("dissolve tour5")
        time.sleep(1.0)

        # 5. A host in an auditorium: pages loading by themselves move
        # nobody; with the stage switch on Go To sets the stage, off it moves.
        s("place %s auditorium" % HALL)
        page.enter(HALL)
        page.entered(HALL)
        # An event starts: PARTICIPATE blinks at the page's bottom right.
        s("service-msg 7002 22 the show starts")
        shown = run.wait(lambda: page.participate_shown(), 30)
        run.check(shown, "no PARTICIPATE indicator during the event")
        run.screenshot("browser_participate.png")
        f = BASE + "f"
        page.control("click " + f)
        time.sleep(1.5)
        run.check(not s.count(r"Tester entered %s " % f), "a page that loaded by itself moved the host")
        page.command(32843)
        stage = BASE + "stage"
        page.enter(stage)
        run.expect_server(r"attribute 21 of Tester set to .*%s" % stage)
        run.check(not s.count(r"Tester entered %s " % stage), "the host left for the stage page")
        page.command(32843)
        g = BASE + "g"
        page.enter(g)
        page.entered(g)

        # Home: the first after a start with a place only arms it; the next
        # goes to the home page ("http://" put in front). Reload refreshes.
        page.command(32631)
        time.sleep(1.0)
        run.check(not any("/home" in line for line in page.calls()), "the first Home went home")
        page.command(32631)
        page.expect_call("Navigate %shome 4" % BASE)
        page.entered(BASE + "home")
        refreshes = page.calls().count("Refresh")
        page.command(32632)
        run.check(run.wait(lambda: page.calls().count("Refresh") > refreshes, 30), "Reload did not refresh the page")

        # 7. The Quick Directory: both lists asked for, rows shown in the
        # status bar as the arrow keys select them, the next part, Go.
        s("places 101")
        s("placeentry %s 0x800 20 0 20 0 Full room" % FULL)
        s("placeentry %sspecial 0x880 2 0 10 0 Special" % BASE)
        page.command(32874)
        run.expect_server(r"place list request from Tester: 0 0 0")
        run.expect_server(r"place list request from Tester: 0 100 1")
        status = wait_value(page.directory_status, lambda t: t.startswith(FULL), 30)
        run.check(status == FULL + text(473), "the Quick Directory's status shows %r" % page.directory_status())
        run.screenshot("browser_quick_directory.png")
        page.tool("key", DIRECTORY, "1016", "0x28")
        second = wait_value(page.directory_status, lambda t: t.startswith(BASE + "p"), 30)
        run.check(second and text(473) not in second, "the second row shows %r" % page.directory_status())
        page.tool("click", DIRECTORY, "1187")
        run.expect_server(r"place list request from Tester: 100 100 1")
        # The second part keeps the row chosen before: p098 of p098 to p100.
        chosen = wait_value(page.directory_status, lambda t: t in (BASE + "p098", BASE + "p099", BASE + "p100"), 30)
        run.check(chosen == BASE + "p098", "the second part shows %r" % page.directory_status())
        page.tool("click", DIRECTORY, "1021")
        page.entered(chosen or BASE + "p098")
        time.sleep(1.0)
        run.check(not s.count(r"client error message"), "the client refused what the server sent")

        # The favourites menu of the command button, then Escape.
        page.command(32845)
        time.sleep(1.5)
        run.screenshot("browser_favorites_menu.png")
        page.tool("key", "ZuFrame", "0", "0x1B")
        time.sleep(0.5)

        # 9. Favourites the file must hold as one line: a long title gives
        # way to a long URL; a URL longer than any line is refused with a
        # message rather than kept until the next start drops it.
        long_url = BASE + "long/" + "w" * 900
        page.control("title " + "T" * 200)
        page.control("click " + long_url)
        page.entered(long_url)
        page.command(32855)
        too_long = BASE + "longer/" + "v" * 1100
        page.control("click " + too_long)
        page.entered(too_long)
        run.mark()
        page.command(32855)
        run.expect_box(harness.message(260, 262))

        # Exit: the favourites file is written; a name that is the URL
        # itself is left out, and the line of the long URL fits. The file
        # keeps who chose each page: a's and d's links were in the page
        # typed (entering d again only reloaded it), the long URL's in a
        # page the Quick Directory offered; each keeps the page whose link
        # chose it. a was entered last from a link of the redirection's
        # stop the control held over d: d stayed the page shown (its
        # favourite keeps a's link), but the stop chose what came next.
        run.stop()
        lines = [l for l in read(os.path.join(run.folder, "zuchat.txt")).replace("\r", "").split("\n") if l]
        offered = "*offered<%sp098 " % BASE
        cut = "T" * (1022 - len(offered) - len(long_url) - 1)
        stop = BASE + "redirect/elsewhere"
        run.check(lines == ["*page<%s %s Alpha" % (stop, a), "*page<%s %s" % (a, d), "%s%s %s" % (offered, long_url, cut)],
                  "zuchat.txt holds %r" % [line[:60] for line in lines])
        run.finish()
    finally:
        run.stop()


WM_CLOSE, WM_TIMER = 0x10, 0x113


def held_windows(run):
    """The page frame (the state indicator's parent), the page browser's own
    frame inside it and that frame's view: the windows the client holds by
    pointer, as (name, window)."""
    from room_windows import INDICATOR_TEXT, windows
    every = windows(run)
    marker = [w for w in every if w.text == INDICATOR_TEXT]
    if not marker:
        return []
    spy = [w for w in every if w.handle == marker[0].parent]
    frames = [w for w in every if spy and w.parent == spy[0].handle and w.cls.startswith("Afx")
              and any(v.parent == w.handle for v in every)]
    views = [w for w in every if frames and w.parent == frames[0].handle]
    found = [("page frame", spy), ("browser frame", frames), ("browser view", views)]
    return [(name, windows[0]) for name, windows in found if windows]


def case_held_windows(h):
    """Another program posts WM_TIMER and WM_CLOSE to the windows the client
    holds by pointer (the page frame, the page browser's frame and its
    view): none of them goes, and the server's next move still takes the
    page browser to the new place."""
    run = Run(h, "held_windows", SETTINGS)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place %s page" % ROOM)
        page = Page(run)
        start(run, LOBBY)
        page.expect_call("Created")
        held = wait_value(lambda: held_windows(run), lambda w: len(w) == 3, 30)
        if not run.check(held and len(held) == 3, "the held windows were not found: %r" % held):
            return
        for _, w in held:
            for message in (WM_TIMER, WM_CLOSE):
                run.check(run.standin("postto", "%x" % w.handle, str(message), "1", "0") == 0,
                          "message %x was not posted to %r" % (message, w))
        # The server's move comes after the posted messages were taken.
        s("send Tester " + ROOM)
        page.entered(ROOM)
        run.check(run.wait(lambda: any(line.startswith("Navigate " + ROOM) for line in page.calls()), 30),
                  "the page browser was not taken to the new place: %r" % page.calls()[-8:])
        after = {w.handle for _, w in held_windows(run)}
        for name, w in held:
            run.check(w.handle in after, "the %s went on another program's message" % name)
        run.finish()
    finally:
        run.stop()


def directory_shown(run):
    from room_windows import windows
    return any(w.cls == DIRECTORY and w.visible for w in windows(run))


def case_held_top_level_windows(h):
    """The Quick Directory is a top-level window the client holds by
    pointer. Another program posts it WM_CLOSE: it goes through its holder,
    and the user's next Quick Directory is a new one that the server's lists
    fill; Go closes it the same way, and it opens again. Under Wine's heap
    checking, the program's output holds no heap report."""
    from place_test import heap_reports
    run = Run(h, "held_top_level_windows", SETTINGS, heap_checked=True)
    try:
        s = run.server
        page = Page(run)
        s("places 3")
        start(run, LOBBY)

        def open_directory(requests):
            """The row the reopened directory shows chosen, or None."""
            page.command(32874)
            run.expect_server(r"place list request from Tester: 0 100 1", count=requests)
            status = wait_value(page.directory_status, lambda t: t.startswith(BASE + "p"), 30)
            shown = run.check(status and directory_shown(run), "the Quick Directory shows %r" % status)
            return status if shown else None

        run.require(open_directory(1), "the Quick Directory did not open")
        for attempt in range(3):
            if run.standin("post", DIRECTORY, "0x10", "0") == 0:
                break
        run.check(run.wait(lambda: run.standin("find", DIRECTORY) != 0, 30),
                  "the Quick Directory stayed after another program's close")
        chosen = open_directory(2)
        page.tool("click", DIRECTORY, "1021")
        run.check(run.wait(lambda: not directory_shown(run), 30), "Go left the Quick Directory open")
        page.entered(chosen or BASE + "p000")
        open_directory(3)
        run.check(not heap_reports(run), "heap reports: %r" % heap_reports(run)[:5])
        run.finish()
    finally:
        run.stop()


def case_no_browser(h):
    """A computer whose browser is too old: the plain view says which
    browsers are supported and shows no page."""
    run = Run(h, "no_browser", SETTINGS + "[Browser]\nMSIE_MAJOR_MIN=99\n")
    try:
        page = Page(run)
        start(run, LOBBY)
        run.expect_box(text(579)[:40])
        run.check(not any("Created" in line for line in page.calls()), "a browser control was made")
        run.finish()
    finally:
        run.stop()


CASES = [
    ("wine_control", case_wine_control),
    ("pages", case_pages),
    ("no_browser", case_no_browser),
    ("held_windows", case_held_windows),
    ("held_top_level_windows", case_held_top_level_windows),
]


def main():
    from program_cases import arguments, run_cases
    args = arguments(__doc__)
    h = harness.Harness(os.path.abspath(args.build))
    selected = args.case
    failed = False
    try:
        wine = [c for c in CASES if c[0] == "wine_control"]
        rest = [c for c in CASES if c[0] != "wine_control"]
        failed = run_cases(wine, selected, lambda case: case(h)) or failed
        with StandInControl(WINE_EXEC, os.path.join(h.standins, "browserstandin.dll")):
            failed = run_cases(rest, selected, lambda case: case(h)) or failed
    finally:
        h.restore()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
