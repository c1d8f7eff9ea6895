#!/usr/bin/python3
"""The chat client driven over DDE by a program of its own (ddeprobe): one
zuchat run against the scripted community; the probe connects to the
service ZuChat, pokes commands before and after the place is entered,
makes requests and holds an advise loop. Expected bytes come from
dde_records.py. A second run drives the stand-in Navigator (ddeprobe's
navigator.exe, embedded through navitem.dll) as the page browser; its
"Check Server" value, read with reg, is 0 while the client runs. Further
runs: Navigator's directory window, a document object served inside the
client, and Navigator reading the client's window while the client ends
their conversation.

    dde_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import harness  # noqa: E402
from harness import Run, read, wait_value, WINE_EXEC  # noqa: E402
import dde_records as rec  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402
from room_windows import windows  # noqa: E402

LOBBY = "http://places.example/lobby"
SETTINGS = harness.settings()


def case_automation(h):
    run = Run(h, "dde_automation", SETTINGS, users="tester=")
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s page" % LOBBY).split()
        amy = s("bot amy")
        s("join amy %s 2000 3000" % LOBBY)
        run.start("Place=" + LOBBY)
        # Poked as soon as the service runs, while the client still connects:
        # both lines wait for the place and are said in order.
        early = Probe(run, "early", "connectwait", "ZuChat", "Zu_Message", 60,
                      "poke", "Say", rec.say_command("first", 2).hex(),
                      "poke", "Say", rec.say_command("second", 2).hex())
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the place")
        run.check(early.finish()[:3] == ["connect ok", "poke ok", "poke ok"], "early pokes: %r" % early.lines())
        run.check(run.expect_server(r"data from Tester to %s number=5 text=first" % open_id, seconds=30),
                  "the first queued line was not said")
        run.check(run.expect_server(r"data from Tester to %s number=5 text=second" % open_id, seconds=30),
                  "the second queued line was not said")
        log = run.server.log()
        run.check(log.find("text=first") < log.find("text=second"), "the queued lines were said out of order")

        # Requests: the open area as group 0, the version, the place.
        asks = Probe(run, "requests", "connect", "ZuChat", "Zu_GroupInfo", "request", "0",
                     "connect", "ZuChat", "Zu_Version", "request", "ParametersList",
                     "connect", "ZuChat", "ZU_PLACE", "request", "PlaceInfo")
        lines = asks.finish()
        group = [l for l in lines if l.startswith("request ")]
        run.check(len(group) == 3, "requests answered: %r" % lines)
        if len(group) == 3:
            run.check(group[0].split()[1].startswith(rec.D(0).hex() + "2c"), "open area kind: %r" % group[0])
            run.check(group[1] == "request " + rec.version().hex(), "version: %r" % group[1])
            run.check(group[2].split()[1].startswith((rec.S("127.0.0.1") + b",").hex()), "place info: %r" % group[2])

        # An advise loop on Say follows a bot's line.
        loop = Probe(run, "advise", "connect", "ZuChat", "Zu_Message", "advise", "Say", "wait", 1, 30)
        run.check(loop.wait_line("waiting"), "the advise loop did not start: %r" % loop.lines())
        s("say amy hello from amy")
        lines = loop.finish()
        data = [l.split()[-1] for l in lines if l.startswith("data ")]
        wanted = [rec.say_notice(int(amy), "amy", "hello from amy", kind).hex() for kind in (1, 2)]
        run.check(data and data[0] in wanted, "advise data %r, wanted one of %r" % (data, wanted))

        # The user's position in the chat room: in the room, in its open
        # area, at the landing pair divided by 100.
        landed = re.findall(r"Tester entered %s \(open area at (\d+),(\d+)\)" % LOBBY, run.server.log(), re.I)
        where = Probe(run, "position", "connect", "ZuChat", "Zu_MyInfo", "request", "MyPosition", "request", "MyInfo")
        lines = where.finish()
        if run.check(landed, "no landing position in the server's log"):
            x, y = int(landed[0][0]), int(landed[0][1])
            wanted = rec.fields(rec.D(0), rec.D(0), rec.D(x // 100), rec.D(y // 100), rec.D(0)).hex()
            run.check(lines[1:2] == ["request " + wanted], "MyPosition %r, wanted %s" % (lines, wanted))
        # The user's own identity: id and nickname (as the server spells it) first.
        me = re.findall(r"Tester signed on as (\d+)", run.server.log(), re.I)
        if run.check(me, "no sign-on in the server's log"):
            wanted = rec.fields(rec.D(int(me[0])), rec.S("tester")).hex()
            run.check(len(lines) > 2 and lines[2].startswith("request " + wanted), "MyInfo %r" % lines[2:3])

        # The whole place list asked over DDE: of 600 places the first 500
        # reach the advise loop, in the server's order.
        s("places 600")
        listing = Probe(run, "places", "connect", "ZuChat", "Zu_Place", "advise", "QueryPlaces",
                        "poke", "QueryPlaces", "00", "wait", 1, 30)
        lines = listing.finish()
        run.check(run.expect_server(r"whole place list request from Tester: 0 \(600 places\)", seconds=5),
                  "the whole place list was not asked for")
        data = [l.split()[-1] for l in lines if l.startswith("data ")]
        wanted = rec.place_entries(("http://places.example/p%03d" % i, "Place %03d" % i, 0, i % 5 + 1)
                                   for i in range(500)).hex()
        run.check(data == [wanted], "QueryPlaces advise: %r" % [(l[:60], len(l)) for l in lines])
        run.finish()
    finally:
        run.stop()


# -- Navigator ---------------------------------------------------------------

# Navigator's automation server (whose program's version the client checks)
# and its document object.
NAVIGATOR_SERVER = r"HKEY_CLASSES_ROOT\CLSID\{E67D6A10-4438-11CE-8CE4-0020AF18F905}"
NAVIGATOR_ITEM = r"HKEY_CLASSES_ROOT\CLSID\{61D8DE20-CA9A-11CE-9EA5-0080C82BE3B6}"
LOCATION = 758


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def reg(*args):
    subprocess.run([WINE_EXEC, "reg"] + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)


def register_navigator(h):
    """The stand-in Navigator's programs, as Navigator registers its own."""
    reg("add", NAVIGATOR_SERVER + r"\LocalServer32", "/ve", "/d", windows_path(os.path.join(h.bin, "navigator.exe")),
        "/f")
    reg("add", NAVIGATOR_ITEM + r"\InprocServer32", "/ve", "/d", windows_path(os.path.join(h.bin, "navitem.dll")),
        "/f")


# Navigator's own cache switch, which the client sets to check the server
# for every page while it runs and puts back at exit.
NAVIGATOR_MAIN = r"HKCU\Software\Netscape\Netscape Navigator\Main"


def check_server():
    """Navigator's "Check Server" value as read from outside the client."""
    out = subprocess.run([WINE_EXEC, "reg", "query", NAVIGATOR_MAIN, "/v", "Check Server"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=120).stdout.decode("latin-1")
    found = re.search(r"Check Server\s+REG_DWORD\s+(0x[0-9a-fA-F]+)", out)
    return int(found.group(1), 16) if found else None


def unregister_navigator():
    reg("delete", NAVIGATOR_SERVER, "/f")
    reg("delete", NAVIGATOR_ITEM, "/f")


class Navigator:
    """The stand-in Navigator of one run: its log and its commands."""

    def __init__(self, run):
        self.run = run
        self.path = os.path.join(run.folder, "navigator.log")

    def lines(self):
        return [line for line in read(self.path).splitlines() if line]

    def send(self, line):
        self.run.standin("send", "ZuNavigatorStandIn", "0", line)

    def expect(self, line, seconds=30):
        ok = wait_value(self.lines, lambda lines: line in lines, seconds) is not None
        return self.run.check(ok, "Navigator did not see %r; it saw %r" % (line, self.lines()[-8:]))

    def answer(self, prefix, seconds=30):
        """The answer logged for the last call that starts with prefix."""
        lines = wait_value(lambda: [l for l in self.lines() if l.startswith(prefix)], bool, seconds) or []
        return lines[-1].rsplit(" -> ", 1)[-1] if lines else None

    def type_url(self, url):
        subprocess.run([WINE_EXEC, os.path.join(self.run.h.standins, "browsertool.exe"), "type", "ZuFrame",
                        str(LOCATION), url], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=self.run.env(), timeout=60)

    def expect_end(self):
        """Leaving the program ends Navigator's process once, with code 0."""
        self.run.standin("close", "ZuFrame", "10")
        ended = wait_value(lambda: [l for l in self.lines() if l.startswith("exited")], bool, 30)
        self.run.check(ended == ["exited 0"], "Navigator ended %r" % ended)

    def caption(self):
        out = subprocess.run([WINE_EXEC, os.path.join(self.run.h.standins, "browsertool.exe"), "caption", "ZuFrame"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.run.env(), timeout=60)
        return out.stdout.decode("latin-1").strip()


def start_in_lobby(run):
    """zuchat started into the lobby with the stand-in Navigator as its
    browser; the Navigator of the run."""
    run.server("place %s page" % LOBBY)
    nav = Navigator(run)
    run.start("Place=" + LOBBY)
    run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
    return nav


def case_navigator(h):
    base = "http://places.example/"
    typed, room, den = base + "typed", base + "room", base + "den"
    register_navigator(h)
    reg("add", NAVIGATOR_MAIN, "/v", "Check Server", "/t", "REG_DWORD", "/d", "2", "/f")
    run = Run(h, "navigator", harness.settings(width=760, height=560, more="[Browser]\nNetscape=1\n"))
    try:
        s = run.server
        nav = start_in_lobby(run)
        run.check(check_server() == 0, "with Navigator's view, Check Server is %r" % check_server())

        # At start: URL echoes to the server "Mirevale" ("<null>" and its
        # NUL), then the four protocols in order.
        start = ["poke WWW_RegisterURLEcho Mirevale " + b"<null>\0".hex()] + [
            "request WWW_RegisterProtocol Mirevale," + p for p in ("Zu", "ZuS", "ZuM", "Orb")]
        seen = wait_value(lambda: [l for l in nav.lines() if l.startswith(("poke WWW_Reg", "request WWW_Reg"))],
                          lambda lines: len(lines) >= 5, 30)
        run.check(seen == start, "Navigator was registered with %r" % seen)

        # Navigator's page shows in the view, its bars stripped out of it.
        rows = [line.split("\t") for line in run.standin_output("windows", "ZuFrame")[1].splitlines()]
        pages = [r for r in rows if len(r) > 5 and r[2] == "ZuNavigatorPage"]
        if run.check(pages and pages[0][5] == "1", "Navigator's page is not shown in the view: %r" % pages):
            bars = [r for r in rows if len(r) > 5 and r[2] in ("AfxControlBar40", "ToolbarWindow32",
                                                                "msctls_statusbar32") and r[1] == pages[0][0]]
            run.check(not bars, "Navigator's page keeps its bars: %r" % bars)
            stripped = [r for r in rows if len(r) > 5 and r[2] in ("AfxControlBar40", "ToolbarWindow32")]
            run.check(len(stripped) == 2 and all(r[5] == "0" for r in stripped), "the bars are %r" % stripped)

        # A typed URL opens in any window while Navigator named none (its
        # one-byte answer holds no window id).
        nav.type_url(typed)
        nav.expect('request WWW_OpenURL "%s",,0xFFFFFFFF,0x3,,,Mirevale' % typed)
        nav.send("window 42")
        nav.type_url(room)
        nav.expect('request WWW_OpenURL "%s",,0xFFFFFFFF,0x3,,,Mirevale' % room)
        nav.type_url(den)
        nav.expect('request WWW_OpenURL "%s",,0x2A,0x3,,,Mirevale' % den)

        # The end of a download enters the page's place; "X - [T]" gives
        # the caption T.
        nav.send("progress %s|Navigator - [Room title]" % room)
        run.check(nav.answer("call WWW_BeginProgress 42,") == "01000000", "the first progress id is not 1")
        run.expect_server(r"Tester entered %s" % room, seconds=30)
        nav.expect("request WWW_GetWindowInfo 0x2A")
        caption = wait_value(nav.caption, lambda c: "Room title" in c, 30)
        run.check(caption and "Navigator - [" not in caption, "the caption reads %r" % nav.caption())
        # The page loaded again under a new title: Navigator's object tells
        # that its view changed, the download is complete ("Done.") and the
        # new title is announced to the community.
        nav.send("progress %s|Navigator - [Room again]" % room)
        done = wait_value(run.status_text, lambda t: t == "Done.", 30)
        run.check(done == "Done.", "the status line shows %r, not Done." % run.status_text())
        run.expect_server(r"page report from Tester: %s\|Room again" % room)

        # An HTML echo of another URL enters its place; a picture's echo
        # only shows in the status line; the same echo again loads nothing.
        nav.send("echo %s|text/html" % den)
        run.expect_server(r"Tester entered %s" % den, seconds=30)
        picture = base + "face.gif"
        nav.send("echo %s|image/gif" % picture)
        shown = wait_value(run.status_text, lambda t: t == picture, 30)
        run.check(shown == picture, "the status line shows %r" % run.status_text())
        asked = len([l for l in nav.lines() if l.startswith("request WWW_GetWindowInfo")])
        nav.send("echo %s|text/html" % den)
        nav.answer("call WWW_URLEcho \"%s\",\"text/html\"" % den)
        time.sleep(1.0)
        run.check(len([l for l in nav.lines() if l.startswith("request WWW_GetWindowInfo")]) == asked,
                  "a repeated echo asked for the page again")
        run.check(s.count(r"Tester entered %s" % den) == 1, "a repeated echo entered the place again")
        run.check(not s.count(r"entered %s" % picture), "a picture's echo entered a place")

        # A page the server moves the user to reaches Navigator with its
        # URL, asked once the server's message has returned: the entry's
        # own work (the people already there shown) does not wait behind
        # Navigator's answer, and a server message that comes while
        # Navigator keeps the client waiting (another member entering) is
        # handled after the answer, not inside the wait.
        moved = base + "moved"
        s("place %s page" % moved)
        s("bot bob")
        s("join bob %s 3000 3000" % moved)
        s("bot cat")
        nav.send("hold 3000")
        run.mark()
        s("send Tester %s 2000 2000" % moved)
        if nav.expect('request WWW_OpenURL "%s",,0x2A,0x3,,,Mirevale' % moved):
            s("join cat %s 3500 3000" % moved)
            nav.expect("answered WWW_OpenURL %s" % moved)
        opened = "browser NavigatorOpenUrl answered %s" % moved
        run.expect_ui(opened)
        run.expect_ui("people rows", "cat")
        lines = run.ui()

        def first(found):
            return next((n for n, line in enumerate(lines) if found(line)), len(lines))
        answer = first(lambda line: line == opened)
        shown = first(lambda line: line.startswith("people rows") and "bob" in line)
        entering = first(lambda line: line.startswith("people rows") and "cat" in line)
        run.check(shown < answer, "the entry's people waited behind Navigator's answer: %r"
                  % [line[:60] for line in lines if line.startswith(("people rows", "browser Nav", "place "))])
        run.check(answer < entering, "a member entering was handled inside the wait for Navigator: %r"
                  % [line[:60] for line in lines if line.startswith(("people rows", "browser Nav", "place "))])

        # A "ZuS" URL Navigator hands back gets the window id and is
        # screened: Navigator's own process hands it back, so it is the
        # page's link, or where the server's move not shown yet sent
        # Navigator on, and is judged as the lower of the two, the
        # server's, which signs nobody on.
        zus = "ZuS://signon?nickname=Mallory&pswd=x"
        nav.send("openurl " + zus)
        answer = nav.answer("call WWW_OpenURL")
        run.check(answer is not None and answer.startswith(b"0x2A\0".hex()) and len(answer) == 2 * 255,
                  "the handed-back URL was answered %r" % answer)
        run.expect_ui("gate Asked server", "| Sign on to")
        run.expect_ui("gate No")
        run.check(not s.count(r"Mallory"), "a handed-back sign-on URL signed on")
        # Any DDE peer may call the view's callback service: while the view
        # shows a page of the community's own server, another program's
        # WWW_OpenURL still signs nobody on.
        own = "http://127.0.0.1/own"
        nav.send("echo %s|text/html" % own)
        run.expect_server(r"Tester entered %s" % own, seconds=30)
        run.mark()
        peer = Probe(run, "wwwopenurl", "connect", "Zu Chat    ", "WWW_OpenURL", "request",
                     '"%s",,0x2A,0x0,,,' % zus).finish()
        run.check(any(line.startswith("request ") and line != "request fail" for line in peer),
                  "the callback service did not answer the peer: %r" % peer)
        run.expect_ui("gate Asked program", "| Sign on to")
        run.expect_ui("gate No")
        run.check(not s.count(r"Mallory"), "another program's WWW_OpenURL signed on")
        # The same URL handed back by Navigator is the community page's
        # link: no sign-on of the program's waits, so it asks, and Yes
        # signs on.
        run.answer_boxes("yes")
        nav.send("openurl " + zus)
        run.check(run.expect_server(r"sign-on of Mallory", seconds=30),
                  "the community page's sign-on link in Navigator did not sign on")
        run.screenshot("navigator_page.png")

        # Leaving the program ends Navigator's process once, with code 0,
        # and puts Navigator's cache switch back.
        nav.expect_end()
        run.check(wait_value(check_server, lambda v: v == 2, 30) == 2,
                  "after the run, Check Server is %r" % check_server())
        run.finish()
    finally:
        run.stop()
        unregister_navigator()
        reg("delete", NAVIGATOR_MAIN, "/f")


def case_navigator_in_process(h):
    """A document object served inside the client: closing the last view
    leaves the client to end as programs end (its libraries are told), not
    ended with Navigator's process."""
    register_navigator(h)
    run = Run(h, "navigator_in_process", harness.settings(more="[Browser]\nNetscape=1\n"))
    os.environ["ZU_NAVITEM_IN_PROCESS"] = "1"
    try:
        run.server("place %s page" % LOBBY)
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
        pages = wait_value(lambda: [l for l in run.standin_output("windows", "ZuFrame")[1].splitlines()
                                    if "\tZuNavigatorOwnPage\t" in l], bool, 30)
        run.check(pages, "the document object's page is not in the view")
        run.standin("close", "ZuFrame", "10")
        try:
            run.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        run.check(read(os.path.join(run.folder, "navitem.log")).startswith("process end"),
                  "the client did not end as programs end")
        run.finish()
    finally:
        del os.environ["ZU_NAVITEM_IN_PROCESS"]
        run.stop()
        unregister_navigator()


def case_navigator_slow_to_embed(h):
    """Navigator refuses its document object a few times, as one still
    starting does: between the tries the client's window answers and the
    user's line reaches the server, and the page asked for meanwhile opens
    in the view once the object is there."""
    register_navigator(h)
    run = Run(h, "navigator_slow_to_embed", harness.settings(more="[Browser]\nNetscape=1\n"))
    os.environ["ZU_NAVITEM_REFUSE"] = "3"
    try:
        run.server("place %s page" % LOBBY)
        nav = Navigator(run)
        refused = os.path.join(run.folder, "navitem-refused.log")
        run.start("Place=" + LOBBY)
        run.require(run.wait(lambda: "refused 1" in read(refused), 60), "Navigator's object was not asked for")
        code, out = run.standin_output("answer", "ZuFrame", "30")
        took = int(out.strip()) if code == 0 and out.strip().isdigit() else None
        print("  answer time between the tries: %r ms" % took, flush=True)
        # Before, the client slept between the tries, answering nothing.
        run.check(took is not None and took < 2500, "the window answered after %r ms" % took)
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
        run.check(run.wait(lambda: any(line.startswith('request WWW_OpenURL "%s",' % LOBBY) for line in nav.lines()), 30),
                  "the lobby was not asked of Navigator: %r" % nav.lines()[-6:])
        run.check(run.ui_lines("browser NavigatorItemRefused 3"), "the object was not asked for a fourth time")
        run.finish()
    finally:
        del os.environ["ZU_NAVITEM_REFUSE"]
        run.stop()
        unregister_navigator()


WM_COMMAND = 0x111
CHAT_ROOMS = 32895


def directory_window(run):
    """The application's browser window showing the directory, the view in
    it and Navigator's page in the view (None for what is missing)."""
    rows = windows(run)
    main = rows[0].handle if rows else None
    frames = [w for w in rows if w.parent == main and w.text == harness.text(153)]
    frame = frames[0] if len(frames) == 1 else None
    views = [w for w in rows if frame and w.parent == frame.handle]
    view = views[0] if views else None
    pages = [w for w in rows if view and w.parent == view.handle and w.cls == "ZuNavigatorPage"]
    return frame, view, (pages[0] if pages else None)


def fills(page, view):
    """The page covers the view (give or take the view's border)."""
    return page and view and all(abs(a - b) <= 4 for a, b in ((page.left, view.left), (page.top, view.top),
                                                             (page.right, view.right), (page.bottom, view.bottom)))


def case_navigator_directory(h):
    """With the Navigator view, Tools > Chat Rooms opens the community's
    directory in the application's own browser window: a finished download
    lays the window out again, a place chosen in it closes it, the next
    Chat Rooms shows the same window, a place chosen in the directory
    program closes it too, and the program's end closes its browser with
    Navigator."""
    directory, den = "http://places.example/directory", "http://places.example/den"
    register_navigator(h)
    run = Run(h, "navigator_directory", harness.settings(width=760, height=560, more="[Browser]\nNetscape=1\n"),
              attributes=[(0, 1002, directory)])
    try:
        nav = start_in_lobby(run)
        nav.send("window 42")
        run.require(run.standin("post", "ZuFrame", str(WM_COMMAND), str(CHAT_ROOMS)) == 0, "Chat Rooms not posted")
        nav.expect('request WWW_OpenURL "%s",,0xFFFFFFFF,0x3,,,Mirevale' % directory)
        seen = []

        def shown(holds):
            def check():
                seen[:] = directory_window(run)
                return holds(*seen)
            return run.wait(check, 30)

        run.require(shown(lambda frame, view, page: frame and frame.visible and fills(page, view)),
                    "the directory does not show Navigator's page: %r" % (seen,))
        first = seen[0].handle
        run.screenshot("navigator_directory.png")

        # Navigator lays its window out anew while loading; the finished
        # download lays the directory window out again around it.
        nav.send("shrink")
        run.require(shown(lambda frame, view, page: page and page.width == 100),
                    "Navigator's page did not shrink: %r" % (seen,))
        nav.send("progress %s|Directory" % directory)
        run.check(shown(lambda frame, view, page: frame and frame.visible and fills(page, view)),
                  "the directory was not laid out after the download: %r" % (seen,))

        # A place chosen in the directory: Navigator hands its chat URL back
        # to the directory's view, the window goes and the page browser
        # loads the place's page, whose arrival enters the place.
        nav.send("openurl Zu:///?Place=%s" % den)
        run.check(shown(lambda frame, view, page: frame and not frame.visible),
                  "the directory stayed open: %r" % (seen,))
        asked = wait_value(lambda: [l for l in nav.lines() if l.startswith('request WWW_OpenURL "%s",,' % den)], bool, 30)
        run.check(asked, "the page browser did not load the chosen place's page")
        # The closed directory's browser waits on the blank page.
        parked = wait_value(lambda: [l for l in nav.lines() if l.startswith('request WWW_OpenURL "file:///')
                                     and '/blank.htm",,' in l], bool, 30)
        run.check(parked, "the directory's browser was not parked on the blank page")
        nav.send("progress %s|Den" % den)
        run.check(run.expect_server(r"Tester entered %s" % den, seconds=30), "the chosen place was not entered")

        # Chat Rooms again: the same window, shown again.
        run.require(run.standin("post", "ZuFrame", str(WM_COMMAND), str(CHAT_ROOMS)) == 0, "Chat Rooms not posted")
        run.check(shown(lambda frame, view, page: frame and frame.visible and fills(page, view)),
                  "the directory did not come back: %r" % (seen,))
        run.check(seen[0] and seen[0].handle == first, "a second directory window: %r" % (seen,))
        # A place chosen in the directory program (its chat URL by
        # WM_COPYDATA 1553) ends the application's directory window too.
        run.require(run.standin("send", "ZuFrame", "1553", "Zu:///?Place=%s" % LOBBY) == 0, "the chat URL was not taken")
        run.check(shown(lambda frame, view, page: frame and not frame.visible),
                  "the directory stayed open after the directory program's chat URL: %r" % (seen,))

        # The program's end closes both browsers; Navigator ends once.
        nav.expect_end()
        run.finish()
    finally:
        run.stop()
        unregister_navigator()


def case_navigator_read_while_ending(h):
    """Navigator busy right after it answered, then reading the client's
    window (as a browser does) while the client ends the conversation: the
    client's end of it takes the read meanwhile. Before, the two programs
    waited on each other, each for the other's message, until Navigator
    gave up on its read and the client on Navigator's end."""
    typed = "http://places.example/typed"
    register_navigator(h)
    run = Run(h, "navigator_read_while_ending", harness.settings(width=760, height=560,
                                                                   more="[Browser]\nNetscape=1\n"))
    try:
        nav = start_in_lobby(run)
        nav.send("busythenread 1000")
        nav.expect("command busythenread 1000")
        nav.type_url(typed)
        nav.expect('request WWW_OpenURL "%s",,0xFFFFFFFF,0x3,,,Mirevale' % typed)
        read = wait_value(lambda: [l for l in nav.lines() if l.startswith("late read")], bool, 30) or []
        run.check(len(read) == 1 and read[0].startswith("late read ok "),
                  "Navigator's read of the client's window while the client ended their conversation: %r" % read)
        run.expect_ui("browser NavigatorOpenUrl answered %s" % typed)
        run.finish()
    finally:
        run.stop()
        unregister_navigator()


CASES = [
    ("automation", case_automation),
    ("navigator", case_navigator),
    ("navigator_directory", case_navigator_directory),
    ("navigator_in_process", case_navigator_in_process),
    ("navigator_slow_to_embed", case_navigator_slow_to_embed),
    ("navigator_read_while_ending", case_navigator_read_while_ending),
]

if __name__ == "__main__":
    sys.exit(harness.main(__doc__.splitlines()[0], CASES))
