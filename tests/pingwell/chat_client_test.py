#!/usr/bin/python3
"""Whole-program checks of pingwell.exe with the real chat client under Wine
and one scripted community: Member Profile, Go To Room and Launch of the
people panel (its person rows, picked with the mouse, come from carol's
list file),
the chat client's registered path in the test prefix's registry, and the
server's banners with their pictures and click reports.

  chat_client_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import WINE_EXEC, Run  # noqa: E402
from program_cases import check, read  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "coupling"))
from standin_control import calls, registered_for  # noqa: E402

frame_test.USERS += ",tester="
CAROL_NAME = "carol@example.com"
CAROL = "server:%s;%s" % (CAROL_NAME, frame_test.CAROL_PASSWORD)
LIST_FILE = "carol@ex.dat"
PEOPLE = ("roomy", "evil", "hider", "nobody", "roamer")
# The rows' height and top margin: the list's 15-pixel font.
ROW_HEIGHT, ROW_MARGIN = 15, 5
ZUCHAT_SETTINGS = "[Community]\r\nHomeServer=127.0.0.1\r\n[Identity-127.0.0.1]\r\nNickName=Tester\r\n" \
                  "[Settings]\r\nMainXPos=300\r\nMainYPos=20\r\nWinWidth=600\r\nWinHeight=400\r\n"
KEY = r"HKCR\Software\Talmeny\Mirevale\PathExe"
START = "http://example.test/start"
PANEL_COMMANDS = {"profile": 32823, "goto": 32824, "launch": 32825}
# A banner's display time that outlasts every check made while it shows: a
# banner whose time ran out gives way to the default and reports no click,
# and a loaded machine may take many seconds from one check to the next.
LASTING = 3600
# The server's help address (How To Use) ends in a quote and goes on with
# an argument of its own; Directory opens the product's plain site.
HELP = 'http://x/" --flag "'
HOW_TO_USE, DIRECTORY, PRODUCT_SITE = 32782, 32784, "http://www.pingwell.example/"
OPEN_COMMANDS = [r"HKEY_CLASSES_ROOT\http\shell\open\command", r"HKEY_CLASSES_ROOT\https\shell\open\command"]


class ChatRun(Run):
    """pingwell.exe signed on as carol, with zuchat.exe beside it in the
    same folder and community."""

    def __init__(self, h, name):
        Run.__init__(self, h, name, {"Settings": {"ConfExit": "1"}, "Users": {CAROL_NAME: LIST_FILE}},
                     help_address=HELP, last_name=CAROL_NAME)
        with open(os.path.join(self.folder, LIST_FILE), "w", newline="") as f:
            f.write("0\n[List]\nG Friends O\n" + "".join("B %s %s\n" % (p, p) for p in PEOPLE))
        for f in ("zuchat.exe", "zures.dll"):
            shutil.copy(os.path.join(h.build, "bin", f), self.folder)
        with open(os.path.join(self.folder, "zuchat.ini"), "w", newline="") as f:
            f.write(ZUCHAT_SETTINGS)
        self.zuchat = None
        try:
            self.start(CAROL)
            self.expect_server("carol@example.com signed on")
            # The panel's rows take the status bar; the people service
            # hearing carol's list shows the session is up.
            self.expect_server("buddy S from carol@example.com")
        except BaseException:
            self.stop()
            raise

    def env(self):
        env = Run.env(self)
        # A chat client that pingwell starts keeps its records here too.
        env["ZUCHAT_UI_LOG"] = os.path.join(self.folder, "zuchat-ui.log")
        env["ZUCHAT_BOX_LOG"] = os.path.join(self.folder, "zuchat-boxes.log")
        return env

    def zuchat_path(self):
        return "Z:" + os.path.join(self.folder, "zuchat.exe").replace("/", "\\")

    def start_zuchat(self, place=START):
        out = open(os.path.join(self.folder, "zuchat.out"), "a")
        self.zuchat = subprocess.Popen([WINE_EXEC, os.path.join(self.folder, "zuchat.exe"), "Place=" + place],
                                       stdout=out, stderr=subprocess.STDOUT, env=self.env(),
                                       stdin=subprocess.DEVNULL)
        if place == START:
            self.expect_server("tester entered %s" % START)

    def zuchat_ui(self):
        return read(os.path.join(self.folder, "zuchat-ui.log")).splitlines()

    def zuchat_running(self):
        return self.standin("windows", "ZuFrame")[0] == 0

    def close_zuchat(self):
        self.standin("close", "ZuFrame", "10")
        self.wait(self.zuchat_running, lambda v: not v, "the chat client ends")
        if self.zuchat is not None:
            try:
                self.zuchat.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.zuchat.kill()
            self.zuchat = None

    def reg(self, *args):
        """Wine's reg command in the run's prefix: its exit code and all it said."""
        out = subprocess.run([WINE_EXEC, "reg"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             env=self.env(), timeout=120)
        return out.returncode, out.stdout.decode("latin-1").strip()

    def registered(self):
        """The chat client's path as the registry holds it; None when none."""
        code, out = self.reg("query", KEY, "/ve")
        for line in out.splitlines() if code == 0 else []:
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1] == "REG_SZ":
                return parts[2]
        return None

    def register(self, value):
        """Sets the chat client's registered path (None: none) and reads it
        back: the case goes on only with the registry as it set it, and a
        write that did not take fails here with what reg answered, not later
        as a chat client the tracker cannot find."""
        said = [self.reg("delete", KEY, "/f")]
        if value is not None:
            said.append(self.reg("add", KEY, "/ve", "/d", value, "/f"))
        held = self.registered()
        check(held == value, "the registry gives the chat client's path as %r, not the %r set; reg answered %r" % (
            held, value, said))

    def bot_in(self, name, url, kind=None):
        if kind:
            self.server("place %s %s" % (url, kind))
        self.server("bot %s" % name)
        self.server("join %s %s" % (name, url))

    def rows(self):
        """The panel's rows as last drawn (groups end in '/', online people
        begin with '*')."""
        lines = [l for l in self.ui() if "PeoplePanel Rows " in l]
        return lines[-1].split("PeoplePanel Rows ", 1)[1].split("|") if lines else []

    def panel(self, person, command):
        """The people panel's person command: the person's row is clicked,
        then the command goes to the panel as its menu sends it."""
        index = self.wait(lambda: [i for i, row in enumerate(self.rows()) if row.lstrip("*") == person], bool,
                          "%s has a row" % person)[0]
        windows = [l.split("\t") for l in self.standin("windows", "JoviantList")[1].splitlines()]
        parents = {w[0]: w[1] for w in windows if len(w) > 2}
        rows = [w[0] for w in windows if len(w) > 2 and w[2] == "PwListRows"]
        check(len(rows) == 1, "the panel has one row window")
        panel = parents[parents[rows[0]]]
        y = ROW_MARGIN + index * ROW_HEIGHT + ROW_HEIGHT // 2
        check(self.standin("mouse", rows[0], "left", "60", str(y))[0] == 0, "%s's row is clicked" % person)
        check(self.standin("command", panel, str(PANEL_COMMANDS[command]))[0] == 0, "the panel takes the command")

    def expect_navigation(self, url):
        """The running chat client sends its browser to exactly this address
        (the stand-in control's log beside it) and enters its place."""
        wanted = "Navigate %s " % url
        self.wait(lambda: [l for l in calls(self) if l.startswith(wanted)], bool,
                  "the chat client's browser is sent to %s" % url)
        return self.expect_server("tester entered %s " % url)

    def entered(self, url):
        return self.server.log().count("tester entered %s " % url)

    def stop(self):
        if self.zuchat is not None and self.zuchat.poll() is None:
            self.close_zuchat()
        self.end()
        Run.stop(self)


def running_chat_client(h):
    """Go To Room sends the running chat client into the member's place with
    no dialog, the place encoded so that it adds no parameters (the chat
    client's browser is told the exact address and it keeps its one
    community connection); Member
    Profile shows the details, a private room and a member not online."""
    r = ChatRun(h, "running")
    try:
        r.start_zuchat()
        r.bot_in("roomy", "http://example.test/a?x=1")
        r.panel("roomy", "goto")
        r.expect_navigation("http://example.test/a?x=1")
        check(r.standin("caption", "roomy's member info...")[0] != 0, "Go To Room shows no dialog")

        r.bot_in("evil", "http://example.test/?x=1&c=evil.example")
        r.panel("evil", "goto")
        r.expect_navigation("http://example.test/?x=1&c=evil.example")
        check(r.zuchat_running(), "the chat client keeps running")
        check(r.server.log().count("tester signed on") == 1, "the chat client keeps its community connection")

        r.panel("roomy", "profile")
        kids = r.shown("roomy's member info...")
        check(kids[1113][2] == "roomy", "the member name reads %r" % kids[1113][2])
        check(kids[1112][2] == "http://example.test/a?x=1", "the room reads %r" % kids[1112][2])
        check(kids[1117][2].isdigit(), "the rep is a number: %r" % kids[1117][2])
        check(kids[1119][3] == "1", "Goto Room is enabled")
        r.screenshot("pingwell_member_info.png")
        r.standin("press", "roomy's member info...", "2")
        r.shown("roomy's member info...", shown=False)

        r.bot_in("hider", "http://example.test/private", kind="private")
        r.panel("hider", "profile")
        kids = r.shown("hider's member info...")
        check(kids[1112][2] == "Private Room", "a private room reads %r" % kids[1112][2])
        check(kids[1119][3] == "0", "Goto Room is disabled in a private room")
        r.standin("press", "hider's member info...", "2")
        r.shown("hider's member info...", shown=False)

        boxes = len(r.boxes())
        r.panel("nobody", "profile")
        r.expect_box("Pingwell|nobody is currently not online!", after=boxes)
    finally:
        r.stop()


def starting_chat_client(h):
    """With no chat client running: the registered path (in quotes) starts it
    in the member's place; a place that could add arguments starts it
    without one; with nothing registered, the not-installed message."""
    r = ChatRun(h, "starting")
    try:
        r.register('"%s"' % r.zuchat_path())
        r.bot_in("roamer", "http://example.test/b")
        r.panel("roamer", "goto")
        r.expect_ui("ChatClient start %s place=http://example.test/b" % r.zuchat_path())
        r.expect_server("tester entered http://example.test/b ", count=1)
        r.close_zuchat()

        r.bot_in("evil", "http://example.test/?x=1&c=evil.example")
        marks = len(r.ui())
        signed = r.server.log().count("tester signed on")
        r.panel("evil", "goto")
        line = r.expect_ui("ChatClient start", after=marks)[0]
        check(line.rstrip().endswith("zuchat.exe"), "the chat client starts without a place: %r" % line)
        r.expect_server("tester signed on", count=signed + 1)
        check(r.entered("http://example.test/?x=1&c=evil.example") == 0, "the evil place is not entered")
        r.close_zuchat()

        not_a_page(r)
        shell_addresses(r)

        r.register(None)
        for command in ("goto", "launch"):
            boxes = len(r.boxes())
            r.panel("roamer", command)
            r.expect_box("Pingwell|You do not have Zu Chat installed on this computer!", after=boxes)
        check(not r.zuchat_running(), "nothing is started")
    finally:
        r.register(None)
        r.stop()


# Rooms the server may name that a browser opens as a file or runs as a
# script: no chat client is sent there or started with them.
NOT_PAGES = (r"\\host\share\x.hta", "javascript:alert(1)")


def not_a_page(r):
    """Go To Room for a member whose room is no web page: the chat client
    starts without a place (and its browser never loads the room); a chat
    client given that command line itself takes its place as another
    program's and does not load it either."""
    signed = r.server.log().count("tester signed on")
    for room in NOT_PAGES:
        r.server("join roamer %s" % room)
        marks = len(r.ui())
        r.panel("roamer", "goto")
        r.expect_ui("ChatClient RoomRefused %s" % room, after=marks)
        line = r.expect_ui("ChatClient start", after=marks)[0]
        check(line.rstrip().endswith("zuchat.exe"), "the chat client starts without a place: %r" % line)
        signed += 1
        r.expect_server("tester signed on", count=signed)
        loaded = [l for l in calls(r) if l.startswith("Navigate %s " % room)]
        check(not loaded, "the chat client's browser was sent to the room: %r" % loaded)
        r.close_zuchat()

        # The command line an older tracker made, or any program.
        r.start_zuchat(room)
        signed += 1
        r.expect_server("tester signed on", count=signed)
        r.wait(r.zuchat_ui, lambda lines: [l for l in lines if "ShellRefused command-line %s" % room in l],
               "the chat client refuses its start place %r" % room)
        loaded = [l for l in calls(r) if l.startswith("Navigate %s " % room)]
        check(not loaded, "the chat client's browser was sent to its start place: %r" % loaded)
        r.close_zuchat()


# A member's room is the member's (the server's answer names it), however it
# reaches the chat client: a room that is a chat URL asking for a nickname
# and a view, and a plain room whose page links to such a chat URL.
NAMING_ROOM = "http://example.test/?ZuURL=1&Name=Mallory&Layout=b"
NAMING_LINK = "Zu://?Name=Mallory&Place=http://example.test/linked"


def zuchat_refused(r, what, marks):
    """Waits for the chat client's record of a refusal after the mark."""
    return r.wait(lambda: [l for l in r.zuchat_ui()[marks:] if what in l], bool,
                  "the chat client records %r" % what)


def click_in_page(r, url):
    """The page shown in the chat client's browser follows a link of its own."""
    check(r.standin("send", "ZuBrowserStandIn", "0", "click " + url)[0] == 0, "the page's link is clicked")


def zuchat_nicknames(r):
    return sorted(set(l for l in read(os.path.join(r.folder, "zuchat.ini")).replace("\r", "").split("\n")
                      if l.startswith("NickName=")))


def tracker_rooms(h):
    """Go To Room hands the chat client a member's room as that member's
    (Offered), running or started: a chat URL room that names a nickname
    asks the user first (No: nothing happens) and never sets the view, and
    the room page's own chat URL link that names one asks too; the settings file keeps Tester
    after the chat client ends. An ordinary room still takes the user there."""
    r = ChatRun(h, "rooms")
    try:
        r.start_zuchat()
        r.bot_in("evil", NAMING_ROOM)
        marks = len(r.zuchat_ui())
        r.panel("evil", "goto")
        zuchat_refused(r, "gate Asked offered", marks)
        zuchat_refused(r, "gate No", marks)
        zuchat_refused(r, "browser LayoutRefused chat-url offered", marks)

        # Calibration: an ordinary room is entered, and its page's link to a
        # chat URL is the member's too.
        r.bot_in("roomy", "http://example.test/a?x=1")
        r.panel("roomy", "goto")
        r.expect_navigation("http://example.test/a?x=1")
        marks = len(r.zuchat_ui())
        click_in_page(r, NAMING_LINK)
        zuchat_refused(r, "gate Asked offered", marks)
        zuchat_refused(r, "gate No", marks)
        r.close_zuchat()
        check(zuchat_nicknames(r) == ["NickName=Tester"], "the settings file holds %r" % zuchat_nicknames(r))

        # Started by the tracker: its command line says who chose the room.
        r.register('"%s"' % r.zuchat_path())
        r.bot_in("roamer", "http://example.test/b")
        marks = len(r.ui())
        r.panel("roamer", "goto")
        r.expect_ui("ChatClient start %s place=http://example.test/b ChosenBy=offered" % r.zuchat_path(), after=marks)
        r.expect_server("tester entered http://example.test/b ")
        marks = len(r.zuchat_ui())
        click_in_page(r, NAMING_LINK)
        zuchat_refused(r, "gate Asked offered", marks)
        zuchat_refused(r, "gate No", marks)
        r.close_zuchat()
        check(zuchat_nicknames(r) == ["NickName=Tester"], "the settings file holds %r" % zuchat_nicknames(r))
    finally:
        r.register(None)
        r.stop()


def reg(*args):
    out = subprocess.run([WINE_EXEC, "reg"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=120)
    return out.returncode, out.stdout.decode("latin-1")


def shell_addresses(r):
    """The shell opens a server's address only whole: the help address with
    a quote and an argument of its own after it is refused (the web open
    command, an argument recorder, never runs with it); the plain product
    site still opens."""
    web = os.path.join(r.folder, "web")
    os.makedirs(web, exist_ok=True)
    browser = os.path.join(web, "browser.exe")
    shutil.copy(os.path.join(r.h.build, "standins", "pingwell", "pingwell.exe"), browser)
    record = os.path.join(web, "started.log")
    saved = {}
    for key in OPEN_COMMANDS:
        for line in reg("query", key, "/ve")[1].splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                saved[key] = parts[2]
        reg("add", key, "/ve", "/d", '"%s" "%%1"' % ("Z:" + browser.replace("/", "\\")), "/f")
    try:
        marks = len(r.ui())
        r.command(HOW_TO_USE)
        r.expect_ui("Shell refused", after=marks)
        r.command(DIRECTORY)
        r.expect_ui("Shell open %s" % PRODUCT_SITE, after=marks)
        r.wait(lambda: read(record), lambda t: PRODUCT_SITE in t, "the web open command gets the product site")
        opened = read(record)
        check("--flag" not in opened and "http://x/" not in opened, "the help address was opened: %r" % opened)
        check(not [l for l in r.ui()[marks:] if "Shell open http://x/" in l], "the help address reached the shell")
    finally:
        for key in OPEN_COMMANDS:
            if key in saved:
                reg("add", key, "/ve", "/d", saved[key], "/f")
            else:
                reg("delete", key, "/f")


def banner_rect(r):
    """The banner window's screen rectangle (a 170 x 35 child of the frame)."""
    for line in r.standin("windows", "JoviantList")[1].splitlines():
        f = line.split("\t")
        if len(f) >= 6:
            left, top, right, bottom = (int(v) for v in f[4].split(","))
            if right - left == 170 and bottom - top == 35:
                return left, top, right, bottom
    return None


def banner_colour(rect):
    left, top, right, bottom = rect
    out = subprocess.run(["import", "-window", "root", "-crop", "4x4+%d+%d" % ((left + right) // 2, (top + bottom) // 2),
                          "+repage", "-resize", "1x1!", "-depth", "8", "txt:-"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode()
    for line in out.splitlines():
        if line.startswith("0,0:"):
            return tuple(int(float(v)) for v in line.split("(")[1].split(")")[0].split(",")[:3])
    return None


def solid_bmp(path, rgb, w=170, h=35):
    stride = (w * 3 + 3) & ~3
    row = bytes([rgb[2], rgb[1], rgb[0]]) * w + b"\0" * (stride - w * 3)
    pixels = row * h
    import struct
    head = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + pixels)


def solid_gif(path, rgb, local=False):
    """A 170 x 35 GIF of one colour, its colours in the global table or,
    local, only in the image's own. The LZW codes are 3 bits wide
    throughout: a clear code before every second pixel keeps the table from
    growing past 8 entries."""
    import struct
    w, h = 170, 35
    codes = []
    for i in range(w * h):
        if i % 2 == 0:
            codes.append(4)  # clear
        codes.append(0)
    codes.append(5)  # end of information
    out, acc, nacc = bytearray(), 0, 0
    for c in codes:
        acc |= c << nacc
        nacc += 3
        while nacc >= 8:
            out.append(acc & 0xff)
            acc >>= 8
            nacc -= 8
    if nacc:
        out.append(acc & 0xff)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    table = bytes(rgb) + b"\0\0\0"
    data = (b"GIF89a" + struct.pack("<HHBBB", w, h, 0 if local else 0x80, 0, 0) + (b"" if local else table) +
            b"," + struct.pack("<HHHHB", 0, 0, w, h, 0x80 if local else 0) + (table if local else b"") +
            b"\x02" + blocks + b"\0;")
    with open(path, "wb") as f:
        f.write(data)


def banners(h):
    """A banner broadcast's picture shows at the top of the frame for its
    display time, then the default returns; a click while it shows reports
    the id on service 329; id 0 reports nothing, an undecodable picture
    changes nothing; pictures the chat client would refuse show."""
    r = Run(h, "banners", {"Settings": {"ConfExit": "1"}})
    try:
        r.start(CAROL)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        rect = r.wait(lambda: banner_rect(r), bool, "the frame shows its banner")
        standard = r.wait(lambda: banner_colour(rect), bool, "the banner's colour can be read")
        red, green = os.path.join(r.folder, "red.bmp"), os.path.join(r.folder, "green.gif")
        solid_bmp(red, (255, 0, 0))
        solid_gif(green, (0, 255, 0))

        def shows(colour):
            return r.wait(lambda: banner_colour(rect), lambda c: c and all(abs(a - b) < 40 for a, b in zip(c, colour)),
                          "the banner shows %r" % (colour,))

        r.server("broadcast-picture %s" % red)
        r.server("broadcast 4 %d 0 4242 click me" % LASTING)
        shows((255, 0, 0))
        r.screenshot("pingwell_banner.png")
        xdotool_click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        r.expect_server("to service 7329 from carol@example.com number=0 kind=101 text= data=%08x" % 4242)
        # A short display time ends by itself: the red banner shown till now
        # gives way to the default once this one's three seconds are over.
        r.server("broadcast 4 3 0 0 brief")
        r.expect_ui("Banner kind=4 id=0 seconds=3 ")
        shows(standard)

        r.server("broadcast-picture %s" % green)
        r.server("broadcast 5 %d 0 0 no id" % LASTING)
        shows((0, 255, 0))
        reports = r.server.log().count("kind=101")
        xdotool_click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        junk = os.path.join(r.folder, "junk.bmp")
        with open(junk, "wb") as f:
            f.write(b"BM" + b"\xff" * 40)
        r.server("broadcast-picture %s" % junk)
        r.server("broadcast 6 2 0 7 broken")
        r.server("broadcast 9 2 0 7 other kind")
        # The same community answers in order: a later request shows both
        # broadcasts were read.
        r.command(32782)
        r.expect_ui("Shell refused")
        check(all(abs(a - b) < 40 for a, b in zip(banner_colour(rect), (0, 255, 0))),
              "neither an undecodable picture nor another kind changes the banner")
        check(r.server.log().count("kind=101") == reports, "a click without an id reports nothing")

        # Pictures only the tracker's build of the picture code reads: a
        # GIF with only a local colour table, a BMP above the chat client's
        # size limits (360,000 bytes of rows) and one shorter than its
        # smallest file.
        pictures = [("local.gif", (0, 0, 255), lambda p, c: solid_gif(p, c, local=True)),
                    ("large.bmp", (255, 255, 0), lambda p, c: solid_bmp(p, c, 400, 300)),
                    ("short.bmp", (255, 0, 255), lambda p, c: solid_bmp(p, c, 4, 2))]
        for name, colour, write in pictures:
            path = os.path.join(r.folder, name)
            write(path, colour)
            r.server("broadcast-picture %s" % path)
            r.server("broadcast 5 %d 0 0 %s" % (LASTING, name))
            shows(colour)
        r.end()
    finally:
        r.stop()


def window_lines(r):
    """(handle, parent, class, text, rect, visible) of the frame and its pop-ups."""
    rows = []
    for line in r.standin("windows", "JoviantList")[1].splitlines():
        f = line.split("\t")
        if len(f) >= 6:
            rows.append((f[0], f[1], f[2], f[3], tuple(int(v) for v in f[4].split(",")), f[5] == "1"))
    return rows


def click_control(r, page, text):
    """A real click on the page's control with that text."""
    for handle, parent, cls, label, rect, visible in window_lines(r):
        if parent == page and label == text and visible:
            xdotool_click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
            return True
    raise frame_test.Failure("no visible %r on the page" % text)


def preferences_socks5(h):
    """Preferences driven from outside: SOCKS5 with a name and a password,
    OK, then the reconnect after a dropped connection passes through
    microsocks with authentication."""
    microsocks = shutil.which("microsocks")
    if not microsocks:
        print("SKIP preferences_socks5: microsocks is not installed")
        return
    r = Run(h, "preferences", {"Settings": {"ConfExit": "1"}})
    proxy = None
    try:
        r.start(CAROL)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        port = frame_test_free_port()
        proxy_log = os.path.join(r.folder, "microsocks.log")
        proxy = subprocess.Popen([microsocks, "-i", "127.0.0.1", "-p", str(port), "-u", "proxyuser", "-P", "proxy pw"],
                                 stdout=open(proxy_log, "w"), stderr=subprocess.STDOUT)
        r.command(32803)
        sheet = r.shown("Preferences") and r.standin("caption", "Preferences")[1].strip()
        r.screenshot("pingwell_preferences_alerts.png")
        pages = {}
        for name in ("Messages", "Connectivity"):
            frame_test.next_sheet_page(r, "Preferences")
            pages[name] = r.wait(lambda: [w[0] for w in window_lines(r) if w[3] == name and w[5]], bool,
                                 "the %s page shows" % name)[0]
            r.screenshot("pingwell_preferences_%s.png" % name.lower())
        page = pages["Connectivity"]
        click_control(r, page, "Use SOCKS proxy")
        r.wait(lambda: [w for w in window_lines(r) if w[1] == page and w[3] == "Socks5" and w[5]], bool,
               "the SOCKS view shows")
        click_control(r, page, "Socks5")
        click_control(r, page, "User Name / Password")
        for ident, value in ((1028, "127.0.0.1"), (1029, str(port)), (1030, "proxyuser"), (1031, "proxy pw")):
            check(r.standin("chars", page, str(ident), value)[0] == 0, "control %d takes %r" % (ident, value))
        r.screenshot("pingwell_preferences_socks5.png")
        r.standin("command", sheet, "1")
        r.shown("Preferences", shown=False)
        r.server("drop")
        r.expect_server("carol@example.com signed on", count=2)
        r.wait(lambda: read(proxy_log), lambda t: "connected to 127.0.0.1:%d" % r.server.port in t,
               "the reconnect passes through microsocks")
        check("proxy pw" not in read(r.ini), "the proxy password is not stored in the clear")
        r.end()
    finally:
        if proxy is not None:
            proxy.kill()
            proxy.wait()
        r.stop()


def frame_test_free_port():
    import socket
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def xdotool_click(x, y):
    subprocess.call(["xdotool", "mousemove", str(x), str(y), "click", "1"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)


CASES = [
    ("running_chat_client", running_chat_client),
    ("starting_chat_client", starting_chat_client),
    ("tracker_rooms", tracker_rooms),
    ("banners", banners),
    ("preferences_socks5", preferences_socks5),
]


if __name__ == "__main__":
    # The chat client's browser is the stand-in control, which enters each
    # page's place the way a real browser's events would.
    sys.exit(frame_test.run_main(__doc__, CASES, lambda h, run: registered_for(h.build, WINE_EXEC, run)))
