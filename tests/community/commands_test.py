#!/usr/bin/python3
"""Whole-program tests of the application's commands: the real zuchat.exe
under Wine against the scripted community, in one program run. Each case is
a command posted to the main window (as its menu item or button would send
it), its set-up, and the record it must leave: the argument recorder
(tests/standins PingwellStandIn.cpp) copied as ZuDirectory.exe and as the
prefix's http and https open command, the stand-in "Orb Frame25" window,
the stand-in game component's log (tests/standins GameStandIn.cpp), the
dialogs read from outside, and the scripted server's log.

Menu item states are not read here: Wine does not hand another process a
program's menu items, so the update rules are checked as a table by
tests/zuchat/CommandRulesTest.cpp and the routing by these commands' records.

A second, shorter run in a real-name community drives Start Audio/Video
with a copy of ddeprobe as the conferencing program, and starts the program
again to see the choice kept.

    commands_test.py --build WIN32_TREE [--case NAME]...
"""
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import threading

import harness
from harness import Run, WINE_EXEC, children_fields, message, read
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import calls, registered_for, windows_path  # noqa: E402
from room_windows import MEMBER_TEXT, by_handle, close_tour_tip, grab, member_at, members, windows  # noqa: E402
from broadcast_test import Broadcasts, click  # noqa: E402
from room_windows import wait_tab  # noqa: E402
from dialog_windows import command, control, set_text, wait_gone, wait_shown  # noqa: E402
from menu_driver import MenuDriver, click as mouse_click  # noqa: E402

LOBBY = "http://places.example/lobby"
HELP = "help.example/zuchat"
GAME_CLASS = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B11}"
# Registered with COM, but not as a game.
PLAIN_CLASS = "{7A1F2C40-5B6E-4D1A-9C3B-2E8F0A6D4B12}"
JOIN_GAME = 126
# The stand-in component's own window (tests/standins GameStandIn.cpp),
# which paints itself in this colour.
BOARD_CLASS = "TestGameBoard"
BOARD_COLOUR = (0x20, 0x80, 0x40)
GAME_DETAILS = 32638
SETTINGS = harness.settings(width=760, height=560)
WM_COMMAND = 0x111
WM_KEYDOWN = 0x100
WM_CHAR = 0x102
VK_ESCAPE = 0x1B
MENU_CLASS = "#32768"
LAYOUT_BUTTON = 32804
BROWSER_ONLY = 32850
CLASSIC = 32847
OPEN_COMMANDS = [r"HKEY_CLASSES_ROOT\http\shell\open\command", r"HKEY_CLASSES_ROOT\https\shell\open\command"]


def reg(*args):
    out = subprocess.run([WINE_EXEC, "reg"] + list(args), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=120)
    return out.returncode, out.stdout.decode("latin-1")


class Prefix:
    """The prefix's web open commands point at the recorder and the stand-in
    game component is registered, for the run; both are put back after."""

    def __init__(self, recorder, component):
        self.recorder = recorder
        self.component = component
        self.saved = {}

    def __enter__(self):
        for key in OPEN_COMMANDS:
            code, out = reg("query", key, "/ve")
            for line in out.splitlines():
                parts = line.strip().split(None, 2)
                if len(parts) == 3 and parts[1].startswith("REG_"):
                    self.saved[key] = parts[2]
            reg("add", key, "/ve", "/d", '"%s" "%%1"' % windows_path(self.recorder), "/f")
        subprocess.call([WINE_EXEC, "regsvr32", "/s", windows_path(self.component)],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return self

    def __exit__(self, *exc):
        subprocess.call([WINE_EXEC, "regsvr32", "/s", "/u", windows_path(self.component)],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        for key in OPEN_COMMANDS:
            if key in self.saved:
                reg("add", key, "/ve", "/d", self.saved[key], "/f")
            else:
                reg("delete", key, "/f")
        return False


class Commands:
    def __init__(self, run):
        self.run = run
        self.s = run.server
        self.started = os.path.join(run.folder, "started.log")
        self.web = os.path.join(run.folder, "web", "started.log")
        self.game_log = os.path.join(run.folder, "game.log")
        self.fire_file = os.path.join(run.folder, "fire.txt")

    def command(self, command_id):
        self.run.require(self.run.standin("post", "ZuFrame", str(WM_COMMAND), str(command_id)) == 0,
                         "command %d was not posted" % command_id)

    def expect_record(self, path, pattern, what, seconds=30):
        ok = self.run.wait(lambda: re.search(pattern, read(path), re.M), seconds)
        return self.run.check(ok, "%s: no %r in %r" % (what, pattern, read(path)[-400:]))

    def game(self):
        return read(self.game_log)

    def expect_game(self, pattern, what, seconds=30):
        return self.expect_record(self.game_log, pattern, what, seconds)

    def fire(self, request):
        with open(self.fire_file, "a") as f:
            f.write(request + "\n")

    def board(self):
        """The component's board, the page pane and the listed game's window
        (which stands in the pane's avatar area), from one read; None for
        what is not there."""
        wins = windows(self.run)
        boards = [w for w in wins if w.cls == BOARD_CLASS]
        listed = by_handle(wins, self.listed.handle)
        pane = by_handle(wins, listed.parent) if listed else None
        return (boards[0] if boards else None), pane, listed

    def dialog(self, caption, seconds=30):
        """Waits for the shown dialog; its children by id, (text, enabled,
        visible) each, from the read that found it."""
        out = self.run.wait_children(caption, seconds=seconds)
        self.run.require(out, "no %r dialog" % caption)
        return {child: (f[2], f[3] == "1", f[4] == "1") for child, f in children_fields(out).items()}


def case_directory(c):
    # The Internet Explorer view without a running directory program: it is
    # started with the title, the resource library and the centred rectangle.
    c.command(32832)
    c.expect_record(c.started, r"^Directory (?i:zures\.dll) 0 -?\d+ -?\d+ 560 450$", "Directory")


def case_help(c):
    # The server's help page (setting 1004) is opened by the system's web
    # browser, here the recorder; "http://" is put in front.
    c.command(32827)
    c.expect_record(c.web, r"^http://%s$" % re.escape(HELP), "Help")
    # The help file command asks the platform's help for RUdoz.hlp, which
    # this installation does not have.
    c.command(32799)
    c.run.expect_ui("help WinHelp RUdoz.hlp 3 missing")


def case_event_management(c):
    # With the Internet Explorer view, event management is the directory
    # program in its second mode; Chat Rooms goes to the start page, which
    # is the directory program too.
    c.command(32868)
    c.expect_record(c.started, r"^Event_Management (?i:zures\.dll) 1 -?\d+ -?\d+ 720 600$", "Event Management")
    lines = len(re.findall(r"^Directory ", read(c.started), re.M))
    # The list has 15 links; the maker's menu takes the first 11, so the
    # 14th does not take over the id of Chat Rooms.
    c.run.expect_ui("app PartnerLinks 15 downloaded")
    c.command(32895)
    c.run.check(c.run.wait(lambda: len(re.findall(r"^Directory ", read(c.started), re.M)) > lines),
                "Chat Rooms did not start the directory program")
    c.run.check("link-13" not in read(c.web), "Chat Rooms opened the 14th partner link")


def case_directory_window(c):
    # A directory program that runs is told title, rectangle and mode.
    record = c.run.recorder("ZuDirectory")
    c.command(32832)
    c.expect_record(record, r"^1547\|Directory$", "title")
    c.expect_record(record, r"^1549\|-?\d+ -?\d+ 560 450$", "rectangle")
    c.expect_record(record, r"^1542\|$", "directory mode")
    c.command(32868)
    c.expect_record(record, r"^1548\|$", "event management mode")


def case_partner_links(c):
    # The server's list was downloaded at sign-on: its first link opens in
    # the web browser; a link that is no web address opens nothing.
    c.run.expect_ui("app PartnerLinks 15 downloaded")
    c.command(32882)
    c.expect_record(c.web, r"^http://partner\.example/one$", "partner link 0")
    c.command(32883)
    c.run.expect_ui("app ShellOpenRefused file:///C:/windows/notepad.exe")
    c.run.check("notepad" not in read(c.web), "a partner link that is no web address was opened")


def case_news_lines(c):
    # The list's section with a "bul" address is a headline of the What's
    # Hot pane; a click on it opens that address in the web browser.
    run = c.run
    b = Broadcasts(run)
    b.wait_lines(lambda l: "\xb0 Partner News" in l, "the What's Hot pane shows the news line")
    pane = b.show_pane()
    if not run.check(pane is not None and pane.visible, "the What's Hot pane cannot be shown"):
        return
    _, _, _, lines = b.parts()
    line = next((w for w in lines if w.text == "\xb0 Partner News"), None)
    if run.check(line is not None and line.visible, "no news line window"):
        click(line.left + 8, line.top + 5)
        c.expect_record(c.web, r"^http://partner\.example/news$", "news line")


def case_layout_button(c):
    # The Layout button drops its menu of view modes; a chosen mode is taken
    # and marks the layout changed, an escaped menu changes nothing.
    run = c.run
    run.require(run.wait(lambda: members(run, visible=True), 15), "no avatar window shown")
    run.mark()
    c.command(LAYOUT_BUTTON)
    run.require(run.wait(lambda: run.standin("find", MENU_CLASS) == 0, 15), "the Layout button dropped no menu")
    run.standin("post", MENU_CLASS, str(WM_CHAR), str(ord("b")))
    run.expect_ui("app LayoutMenu %d" % BROWSER_ONLY)
    run.check(run.wait(lambda: not members(run, visible=True), 15), "Browser Only left the avatars shown")
    c.command(LAYOUT_BUTTON)
    run.require(run.wait(lambda: run.standin("find", MENU_CLASS) == 0, 15), "the Layout button dropped no menu")
    run.standin("post", MENU_CLASS, str(WM_KEYDOWN), str(VK_ESCAPE))
    run.expect_ui("app LayoutMenu 0")
    run.check(not members(run, visible=True), "an escaped menu changed the view")
    # Back to the classic view for the cases that follow.
    c.command(CLASSIC)
    run.check(run.wait(lambda: members(run, visible=True), 15), "Classic did not show the avatars again")


def case_back_to_orb(c):
    orb = c.run.recorder("Orb Frame25")
    c.command(32851)
    # The client is minimised (Wine parks minimised windows far off screen).
    def minimised():
        code, out = c.run.standin_output("rect", "ZuFrame")
        left = int(out.split(",")[0]) if code == 0 and out.strip() else 0
        return left <= -3000
    c.run.check(c.run.wait(minimised, 20), "Back to Orb did not minimise the client")
    c.run.check(os.path.exists(orb), "no Orb Frame25 stand-in")
    c.run.standin("post", "ZuFrame", "0x112", "0xF120")  # SC_RESTORE
    c.run.wait(lambda: not minimised(), 20)


def case_registered_games(c):
    # A peer's game names its component by attribute 1: only an installed
    # game is loaded; any other class is neither created nor joined.
    run, s = c.run, c.s
    wins = {}

    def new_window(name, line):
        before = {w.handle for w in members(run, visible=False)}
        group_id = int(s(line))
        found = []
        run.require(run.wait(lambda: found.extend(w for w in members(run, visible=False) if w.handle not in before)
                             or found), "no window for the game %s" % name)
        wins[name] = found[0]
        return group_id

    plain = new_window("plain", "group plain 518 %s 6000 2500 3" % LOBBY)
    s("pattr plain 1 %s" % PLAIN_CLASS)
    listed = new_window("listed", "group listed 518 %s 6000 6000 3" % LOBBY)
    s("pattr listed 1 %s" % GAME_CLASS)
    # Game Details of a peer's game: name and number fixed; the peer's link
    # (attribute 4) is opened only when it is a web address (a web link
    # would take the user to its page: that path is the target test's).
    link = "file:///C:/windows/notepad.exe"
    s("pattr listed 4 %s" % link)
    run.standin("command", "%x" % wins["listed"].handle, str(GAME_DETAILS))
    kids = c.dialog("Game Details")
    run.check(kids.get(763) == ("listed", False, True), "name field %r" % (kids.get(763),))
    run.check(kids.get(764, ("", True))[1] is False, "number field %r" % (kids.get(764),))
    run.check(kids.get(793, ("",))[0] == link, "link %r" % (kids.get(793),))
    run.standin("press", "Game Details", "794")
    run.check(run.wait(lambda: run.standin("caption", "Game Details") != 0), "Go To left the dialog open")
    run.check(not any("notepad" in line for line in calls(run)), "Go To opened %s" % link)
    moves = s.count(r"tester moved to")
    run.standin("command", "%x" % wins["plain"].handle, str(JOIN_GAME))
    run.standin("command", "%x" % wins["listed"].handle, str(JOIN_GAME))
    run.expect_server(r"tester moved to %d" % listed)
    run.check(s.count(r"tester moved to %d" % plain) == 0, "the user joined the game of an unlisted class")
    run.check("Created Plain" not in c.game(), "the unlisted class was created: %r" % c.game())
    c.expect_game(r"^Created Test Game$", "the listed game's component")
    c.listed = wins["listed"]
    c.expect_game(r"^Board [0-9a-f]+$", "the listed game's board")
    # A player's Join command leaves the game again: the board goes and the
    # page pane shows the place again.
    run.standin("command", "%x" % wins["listed"].handle, str(JOIN_GAME))
    run.expect_server(r"tester moved to", count=moves + 2)
    c.expect_game(r"^Close$", "the listed game's component closed")
    seen = []

    def page_back():
        seen[:] = c.board()
        board, pane, listed = seen
        return board is None and listed and listed.visible

    run.check(run.wait(page_back, 20), "after the game: board, pane, game window: %r" % (seen,))
    s("dissolve plain")
    with open(c.game_log, "w"):
        pass


def case_start_game(c):
    run, s = c.run, c.s
    amy = int(s("bot amy"))
    s("join amy %s 3000 3000" % LOBBY)
    c.command(32833)
    c.dialog("Games")
    code, items = run.standin_output("lines", "Games", "778")
    run.check("Test Game" in items.splitlines(), "the game list shows %r" % items)
    run.standin("press", "Games", "1")
    kids = c.dialog("Game Details")
    # The local user's name as the community knows it.
    run.check(kids.get(763, ("",))[0] == "tester's Test Game", "proposed name %r" % (kids.get(763),))
    run.check(kids.get(789, ("",))[0] == "[ 2 - 4 ]", "range %r" % (kids.get(789),))
    run.check(kids.get(793, ("",))[0] == "http://games.example.test/test-game", "link %r" % (kids.get(793),))
    run.screenshot("game_details.png")
    # Five players: the range message, the dialog stays.
    run.standin("settext", "Game Details", "764", "5")
    run.standin("press", "Game Details", "1")
    run.expect_box(message(199, 61222, 2, 4))
    run.check(run.standin("caption", "Game Details") == 0, "the dialog closed on a number out of range")
    run.standin("settext", "Game Details", "764", "3")
    run.standin("press", "Game Details", "1")
    run.expect_server(r"group \d+ tester's Test Game of tester \(type 518, capacity 3, picture \d+ bytes\) "
                      r"attributes 1=%s 2= 3=\S+ 4=http://games.example.test/test-game 5=42 6=32 7=Y 8=N 10=N"
                      % re.escape(GAME_CLASS))
    found = re.search(r"group (\d+) tester's Test Game", s.log())
    run.require(found, "no game group")
    group = int(found.group(1))
    c.expect_game(r"^StartGame I4:%d\|BSTR:tester's Test Game\|" % group, "StartGame")
    # The component's board takes the page's place in the page pane while
    # the game's tab (active once the game starts) is: the avatars go.
    c.expect_game(r"^Board [0-9a-f]+$", "the component's board")
    seen = []

    def board_shown():
        seen[:] = c.board()
        board, pane, listed = seen
        return board and pane and board.parent == pane.handle and board.visible and not listed.visible

    if not run.check(run.wait(board_shown, 20), "board, pane, avatar: %r" % (seen,)):
        run.screenshot("game-board.png")
    board, pane, listed = seen
    run.check(pane.left <= board.left and board.right <= pane.right and board.width >= pane.width - 8,
              "the board does not fill the pane: %r in %r" % (board, pane))
    # Codes that are no window the pane can take leave the board where it
    # is: plain numbers, among them the low half of a window's handle (which
    # the window manager would take for that window), and the main window
    # (an ancestor of the pane).
    main = windows(run)[0]
    run.require(listed.handle > 0xffff, "the game window's handle %x has no high half" % listed.handle)
    for code in (302, listed.handle & 0xffff, main.handle):
        c.fire("NotifyParent %d" % code)
    run.require(run.wait(lambda: c.game().count("Callback NotifyParent") >= 3, 20), "no NotifyParent: %r" % c.game())
    top = windows(run)
    run.check(top and top[0].handle == main.handle and top[0].parent == 0, "the main window moved: %r" % top[:1])
    run.check(board_shown(), "after other codes: board, pane, avatar: %r" % (seen,))
    run.check(run.wait(lambda: board_painted(c, board), 20), "the shown board is not painted on the screen")
    # Another tab: the page and its avatars are back, the board hidden.
    room_tab = wait_tab(run, harness.text(345))
    click(*room_tab.centre())

    def board_hidden():
        seen[:] = c.board()
        board, pane, listed = seen
        return board and pane and board.parent == pane.handle and not board.visible and listed.visible

    run.check(run.wait(board_hidden, 20), "room tab: board, pane, avatar: %r" % (seen,))
    run.check(run.wait(lambda: not board_painted(c, board), 20), "the hidden board is still on the screen")
    # The game's tab again: the board is back in the page pane, the avatars go.
    game_tab = wait_tab(run, harness.text(339))
    click(*game_tab.centre())
    if not run.check(run.wait(board_shown, 20), "game tab again: board, pane, avatar: %r" % (seen,)):
        run.screenshot("game-board-again.png")
    run.check(run.wait(lambda: board_painted(c, seen[0] or board), 20), "the board shown again is not painted")
    run.check(wait_tab(run, harness.text(339)).current, "the game's tab is not the selected one")
    # A bot joins at a slot; its data reaches the component.
    s("into amy group%d" % group)
    c.expect_game(r"^JoinGroup I4:%d\|BSTR:tester's Test Game\|I4:%d\|" % (group, amy), "JoinGroup")
    s("datain amy group%d 00ff41 move" % group)
    c.expect_game(r"^Send I4:%d\|BSTR:amy\|I2:3\|I4:0\|I2:0\|BSTR:move\|BSTR&:len=3:00ff41$" % amy, "Send")
    game_avatars = show_game_avatars(c, amy, group)
    # The component's data reaches the bots of the group and one member.
    c.fire("Send 0 3 game 0041ff")
    run.expect_server(r"data for amy from tester number=0 data=0041ff")
    # Straight to one member: the library sends member messages to the
    # place's service members.
    c.fire("SendToMember 9100 7 hi 00ff 1")
    run.expect_server(r"to service 9100 from tester number=1 kind=7 text=hi data=00ff")
    # Its LeaveGroup leaves the game, which ends and closes the component.
    moves = s.count(r"tester moved to")
    c.fire("LeaveGroup")
    run.expect_server(r"tester moved to", count=moves + 1)
    c.expect_game(r"^EndGame$", "EndGame")
    run.check(run.wait(lambda: not game_avatars()), "avatars stayed in the ended game's window")
    c.expect_game(r"^Close$", "Close")
    # The game's end takes its board with it.
    c.expect_game(r"^Board gone$", "the board destroyed")
    run.check(run.wait(lambda: c.board()[0] is None, 20), "the board outlived the game: %r" % (c.board(),))


def case_game_details_outlive_the_game(c):
    """Set Game Details is open on the user's own game when the server
    dissolves the game: OK then sets nothing (the game is gone; on the code
    that kept the group across the dialog it wrote into the freed group),
    and the program goes on."""
    run, s = c.run, c.s
    before = {w.handle for w in members(run, visible=False)}
    c.command(32833)
    c.dialog("Games")
    run.standin("press", "Games", "1")
    c.dialog("Game Details")
    run.standin("settext", "Game Details", "764", "2")
    groups = s.count(r"group \d+ tester's Test Game")
    run.standin("press", "Game Details", "1")
    run.require(run.expect_server(r"group \d+ tester's Test Game", count=groups + 1), "no second game")
    group = int(re.findall(r"group (\d+) tester's Test Game", s.log())[-1])
    c.expect_game(r"^StartGame I4:%d\|" % group, "StartGame of the second game")
    found = []
    run.require(run.wait(lambda: found.extend(w for w in members(run, visible=False) if w.handle not in before)
                         or found), "no window for the user's game")
    run.mark()
    run.standin("command", "%x" % found[0].handle, str(GAME_DETAILS))
    kids = c.dialog("Game Details")
    run.check(kids.get(765, ("", False))[1], "the leader's comment is not editable: %r" % (kids.get(765),))
    run.standin("settext", "Game Details", "765", "too late")
    s("dissolve group%d" % group)
    c.expect_game(r"^EndGame$", "the dissolved game ended")
    run.standin("press", "Game Details", "1")
    run.check(run.wait(lambda: run.standin("caption", "Game Details") != 0), "OK left the dialog open")
    run.expect_ui("app GameDetailsDropped", str(group))
    run.check(run.proc.poll() is None, "zuchat ended after the dialog's OK: %r" % run.proc.poll())
    run.check(s.count("too late") == 0, "the comment went to the dissolved game")
    said_after(c, "after the game details")


def shown_titled(run, caption):
    """The handles of the shown top-level windows whose title is caption."""
    code, out = run.standin_output("titles", caption)
    return [line.split("\t")[0] for line in out.splitlines() if line.rstrip("\r").split("\t")[-1] == caption]


def case_server_texts(c):
    """The server floods host warnings and texts: they open one at a time,
    each after the one before was answered, from one queue that holds 16
    (the rest are dropped; on the code that opened each inside the one
    before, every warning stood open at once and every text came). The
    program answers afterwards."""
    run, s = c.run, c.s
    caption = harness.text(427)
    run.mark()
    for i in range(3):
        s("notice warning %d" % i)
    for i in range(40):
        s("servertext flood %d" % i)
    warnings = 0
    while True:
        shown = []
        if not run.wait(lambda: shown.extend(shown_titled(run, caption)) or shown, 10):
            break
        run.check(len(shown) == 1, "%d host warnings open at once" % len(shown))
        run.check(not [b for b in run.boxes() if "flood" in b], "a text came while a warning was open")
        warnings += 1
        if warnings > 3:
            break
        run.standin("command", shown[0], "1")
        run.wait(lambda: shown[0] not in shown_titled(run, caption))
    run.check(warnings == 3, "host warnings shown: %d" % warnings)
    texts = []
    run.wait(lambda: texts.__setitem__(slice(None), [b for b in run.boxes() if "flood" in b]) or len(texts) >= 13)
    # Those that found the queue full were dropped; the rest came in order.
    numbers = [int(b.rsplit(" ", 1)[1]) for b in texts]
    run.check(13 <= len(texts) <= 16, "texts shown after the warnings: %d" % len(texts))
    run.check(numbers == sorted(numbers) and numbers[:13] == list(range(13)),
              "the texts came out of order: %r" % numbers)
    run.expect_ui("app BoxDropped")
    said_after(c, "after the flood")
    run.check(not shown_titled(run, caption), "a host warning is still open")


def board_painted(c, board):
    """Whether the screen shows the component's board where its window is:
    most of its pixels in the board's colour."""
    pixels = grab(os.path.join(c.run.folder, "board.ppm"), board.left, board.top, board.width, board.height)
    flat = [p for row in pixels for p in row]
    return bool(flat) and sum(1 for p in flat if p == BOARD_COLOUR) > 0.9 * len(flat)


def show_game_avatars(c, amy, group):
    """The component shows both players' avatars in a window of its own (here
    the main window, which it asks for); a player who leaves the game takes
    his avatar out of it. Returns a reader of the game's avatar windows, both
    shown again."""
    run, s = c.run, c.s
    found = re.search(r"^StartGame (?:[^|]*\|){2}I4:(\d+)\|", c.game(), re.M)
    run.require(found, "no member id of the user in %r" % c.game()[-400:])
    # The component names the players by their member ids.
    ids = {"tester": int(found.group(1)), "amy": amy}
    c.fire("GetMainWindow")
    c.expect_game(r"^Callback GetMainWindow -> \w+ [0-9a-f]+$", "GetMainWindow")
    main = int(re.findall(r"^Callback GetMainWindow -> \w+ ([0-9a-f]+)$", c.game(), re.M)[-1], 16)
    # The game's avatar windows are the member windows that were not there
    # before the component asked for them.
    before = {w.handle for w in windows(run) if w.text == MEMBER_TEXT}
    seen = []

    def avatars():
        seen.append([w for w in windows(run) if w.text == MEMBER_TEXT and w.handle not in before])
        return seen[-1]

    def show(names):
        for name in names:
            c.fire("CreateMemberWnd %d %x" % (ids[name], main))
        run.require(run.wait(lambda: len(avatars()) == 2), "the game does not show both players: %r" % seen[-1:])
    show(("tester", "amy"))
    # amy leaves the game for the open area: her avatar goes, the user's stays.
    joins = len(re.findall(r"^JoinGroup ", c.game(), re.M))
    s("move amy 3000 3000")
    c.expect_game(r"^LeaveGroup I4:%d\|BSTR:tester's Test Game\|I4:%d\|" % (group, amy), "LeaveGroup of amy")
    run.check(run.wait(lambda: len(avatars()) == 1), "amy's avatar stayed in the game's window: %r" % seen[-1])
    # She comes back, in her seat again.
    s("into amy group%d" % group)
    run.require(run.wait(lambda: len(re.findall(r"^JoinGroup ", c.game(), re.M)) > joins), "amy did not join again")
    show(("amy",))
    return avatars


# -- group commands that come late --------------------------------------------

TOUR_PANE, GAME_PANE, ROOM_PANE = 338, 339, 345
LEAVE_GAME = 32637
WM_SYSCOMMAND, SC_KEYMENU = 0x112, 0xF100
VK_RETURN, VK_RIGHT, VK_DOWN = 0x0D, 0x27, 0x28
# The menu bar's Guided Tours popup, fifth from the left; Guide a Tour
# (Leave Tour, End Tour) is its first item.
TOURS_POPUP = 4
# A tour or a game the user asked the server for.
OWN_GROUP = r"group \d+ .* of tester \(type 51[38]"
TESTER_MOVED = r"tester moved to"


class Paused:
    """The program's process stopped for the with-block: what is posted to
    it and what the server sends meanwhile wait in its queue in that order,
    and run in that order once it goes on."""

    def __init__(self, c):
        self.c = c
        self.pid = c.run.proc.pid

    def state(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return ""

    def __enter__(self):
        os.kill(self.pid, signal.SIGSTOP)
        self.c.run.require(self.c.run.wait(lambda: self.state() == "T", 10), "zuchat did not stop")
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGCONT)
        return False

    def server_sent(self):
        """Waits until what the server sent lies unread at the program's end
        of the connection (the stopped program cannot read it)."""
        port = "%04X" % self.c.s.port

        def unread():
            for table in ("/proc/net/tcp", "/proc/net/tcp6"):
                for line in read(table).splitlines()[1:]:
                    fields = line.split()
                    if fields[2].endswith(":" + port) and fields[3] == "01" and int(fields[4].split(":")[1], 16):
                        return True
            return False
        self.c.run.require(self.c.run.wait(unread, 20), "the server's message did not reach the program")


def join_tour(c, name):
    """A tour of the server's, ann and the user in it; its id."""
    run, s = c.run, c.s
    group = int(s("group %s 513 %s 2000 7000 4" % (name, LOBBY)))
    s("into ann %s" % name)
    s("into Tester %s" % name)
    run.expect_pane(harness.text(TOUR_PANE))
    close_tour_tip(run)
    return group


def said_after(c, words):
    """A line the user types in the room pane reaches the server after any
    request made before it."""
    run = c.run
    title = harness.text(ROOM_PANE)
    pane = "ZuFrame|" + title
    # The stand-in types nothing and gives up after 30 seconds while no
    # pane of that title has an enabled input line; a program still working
    # through what came before (a flood of server texts under load) is
    # asked again, up to a bound that holds on a busy machine.
    codes = []
    typed = run.wait(lambda: codes.append(run.standin("type", pane, words)) or codes[-1] == 0, 90)
    run.require(typed, "the room pane took no text (stand-in exit codes %r; panes %r; its input line %r)%s"
                % (codes, run.panes(), run.input_line(title), standin_complaints(run)))
    run.require(run.standin("key", pane, "13") == 0, "the room pane's input line took no Enter")
    run.expect_server(r"data from Tester to \d+ number=5 text=%s data=$" % words)


def standin_complaints(run):
    """The last lines the stand-in wrote to its error output in this run."""
    lines = read(os.path.join(run.folder, "standin.err")).splitlines()[-5:]
    return "; stand-in said %r" % lines if lines else ""


def drop_tours_popup(c):
    """The menu bar's Guided Tours popup dropped with the keyboard, its first
    item selected; its traced items."""
    run = c.run
    run.mark()
    run.standin("post", "ZuFrame", str(WM_SYSCOMMAND), str(SC_KEYMENU))
    run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_DOWN))
    for n in range(TOURS_POPUP + 1):
        if n:
            run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_RIGHT))
        run.require(run.wait(lambda: len(run.ui_lines("menu ")) > n, 30), "the menu bar's popups were not traced")
    return run.ui_lines("menu ")[-1]


def case_stale_group_commands(c):
    # A Leave that comes after the server ended the group, or after it made
    # the user the tour's leader, starts no group and ends none: the program
    # is held while the command and the server's message queue up behind
    # each other.
    run, s = c.run, c.s
    tour = harness.text(TOUR_PANE)
    game = harness.text(GAME_PANE)
    s("bot ann")
    s("join ann %s 2500 7000" % LOBBY)
    # The game tab's Leave Game, then the game ends.
    s("group stale0 518 %s 2000 7000 4" % LOBBY)
    s("into ann stale0")
    s("into Tester stale0")
    run.expect_pane(game)
    panes = [w for w in windows(run) if w.text == game and w.cls == "#32770"]
    run.require(panes, "no game pane")
    started = s.count(OWN_GROUP)
    with Paused(c) as paused:
        run.standin("command", "%x" % panes[0].handle, str(LEAVE_GAME))
        s("dissolve stale0")
        paused.server_sent()
    run.expect_pane(game, None)
    said_after(c, "after-the-game-ended")
    if not run.check(run.standin("caption", "Games") != 0, "a Leave Game after the game's end offered a new game"):
        run.standin("press", "Games", "2")
    run.check(s.count(OWN_GROUP) == started, "a Leave Game after the game's end asked for a new group")
    # The menu bar's Leave Tour, then the lead passes to the user: the
    # command does not end the tour for everyone.
    group = join_tour(c, "stale2")
    items = drop_tours_popup(c)
    run.check(" 32789:e:%s " % harness.text(402).replace(" ", "_") in items + " ",
              "the Guided Tours popup: %r" % items)
    moves = s.count(TESTER_MOVED)
    with Paused(c) as paused:
        s("request Tester 12 %08x" % group)
        paused.server_sent()
        run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_RETURN))
    said_after(c, "after-the-lead-passed")
    run.check(s.count(TESTER_MOVED) == moves, "a Leave Tour chosen before the lead passed ended the tour")
    run.check(run.panes().get(tour), "the user is no longer in the tour")
    # The menu bar's End Tour, then the tour ends: no new tour.
    items = drop_tours_popup(c)
    run.check(" 32789:e:%s " % harness.text(401).replace(" ", "_") in items + " ",
              "the Guided Tours popup of the leader: %r" % items)
    run.mark()
    with Paused(c) as paused:
        s("dissolve stale2")
        paused.server_sent()
        run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_RETURN))
    run.expect_pane(tour, None)
    said_after(c, "after-the-tour-was-gone")
    run.check(s.count(OWN_GROUP) == started, "an End Tour after the tour's end asked for a new tour")
    # The place entered again after the tour, for the cases after.
    run.expect_ui("place EnteredPlace %s" % LOBBY)


# A tour window's one group item (Join, Leave, End Tour or Enter Room), a
# game window's first seat, and what those items read.
JOIN_TOUR, FIRST_SEAT = 32795, 32644
SEATS = "4,4,30,40,North;40,4,30,40,East;76,4,30,40,"


def new_member_window(c, make):
    """make() puts a group in the place: what it returned and the group's
    window (the largest new one: the members in it may get new ones too)."""
    run = c.run
    before = {w.handle for w in members(run, visible=False)}
    made = make()
    found = []
    run.require(run.wait(lambda: found.extend(w for w in members(run) if w.handle not in before) or found, 30),
                "no window for the new group")
    return made, max(found, key=lambda w: w.width * w.height)


def window_menu(c, driver, win, what, to_item):
    """A right click on the window drops its menu; to_item(menu, start)
    moves to the item and leaves the menu open. The menu's traced items."""
    def drop():
        mouse_click(win.left + win.width // 2, win.top + win.height // 2, 3)

    def body():
        menu, start = driver.drop_context(what, drop)
        to_item(menu, start)
        return menu
    return driver.attempt(what, body)


def chosen_after_server(c, driver, send):
    """The program is held while the server's message (send()) and Enter on
    the selected item queue up behind each other; then the menu closes."""
    run = c.run
    with Paused(c) as paused:
        send()
        paused.server_sent()
        run.standin("post", "ZuFrame", str(WM_KEYDOWN), str(VK_RETURN))
    run.check(run.wait(lambda: not driver.looping(), 20), "the menu stayed open after Enter")


def case_stale_window_commands(c):
    # A tour or game window's menu runs what its item said when it dropped,
    # or nothing: the leader's End Tour does not become Enter Room when the
    # server moved the tour out of the chat room meanwhile, and a seat does
    # not pull the user across into the game he was put in meanwhile. (A
    # tour out of the chat room shows no window, so its Enter Room cannot
    # be dropped from outside: the note's table covers that direction.)
    run, s = c.run, c.s
    tour = harness.text(TOUR_PANE)
    driver = MenuDriver(run)
    group, tour_window = new_member_window(c, lambda: join_tour(c, "stale3"))
    s("request Tester 12 %08x" % group)
    said_after(c, "the-lead-passed-to-the-user")
    menu = window_menu(c, driver, tour_window, "the tour window's menu",
                       lambda menu, start: driver.move_to(menu, JOIN_TOUR, start))
    if menu:
        run.check(menu.get(JOIN_TOUR, ("", ""))[1] == harness.text(401).replace(" ", "_"),
                  "the leader's tour window in the room: %r" % menu)
        moves = s.count(TESTER_MOVED)
        run.mark()
        chosen_after_server(c, driver, lambda: s("out stale3"))
        run.wait(lambda: run.ui_lines("app GroupCommandDropped %d" % JOIN_TOUR) or s.count(TESTER_MOVED) > moves, 20)
        run.check(s.count(TESTER_MOVED) == moves, "an End Tour chosen before the tour went out entered the room: %r"
                  % re.findall(r"tester moved to .*", s.log(), re.I)[-1:])
        run.check(run.ui_lines("app GroupCommandDropped %d" % JOIN_TOUR), "the stale End Tour was not dropped")
        run.check(run.panes().get(tour), "the user is no longer in the tour")
    run.mark()
    s("dissolve stale3")
    run.expect_pane(tour, None)
    run.expect_ui("place EnteredPlace %s" % LOBBY)
    # A game window's first seat, then the server puts the user into
    # another game: the seat does not pull him across.
    _, game_window = new_member_window(c, lambda: s("group seats0 518 %s 6000 4200 3 %s" % (LOBBY, SEATS)))
    s("pattr seats0 1 %s" % GAME_CLASS)
    s("group stale4 518 %s 2000 7000 4" % LOBBY)
    said_after(c, "the-games-are-there")

    def to_first_seat(menu, start):
        # Down to the seats' submenu, Right into it, Down to the first seat.
        for _ in range(len(menu) + 2):
            if str(driver.selected(driver.lines()[start:])).startswith("popup:"):
                break
            driver.key("Down to the seats", WM_KEYDOWN, VK_DOWN,
                       lambda since: any(line.startswith("menuselect ") for line in since))
        seats_start = len(driver.lines())
        seats = driver.drop_next("Right to the seats", VK_RIGHT)
        driver.move_to(seats, FIRST_SEAT, seats_start)
    menu = window_menu(c, driver, game_window, "the game window's menu", to_first_seat)
    if menu:
        moves = s.count(TESTER_MOVED)
        run.mark()
        chosen_after_server(c, driver, lambda: s("into Tester stale4"))
        run.expect_pane(harness.text(GAME_PANE))
        said_after(c, "after-the-other-game")
        run.check(s.count(TESTER_MOVED) == moves, "a seat chosen before the user was put into another game "
                  "pulled him across: %r" % re.findall(r"tester moved to .*", s.log(), re.I)[-2:])
        run.check(run.ui_lines("app GroupCommandDropped %d" % FIRST_SEAT), "the stale seat was not dropped")
    run.mark()
    s("dissolve stale4")
    s("dissolve seats0")
    run.expect_pane(harness.text(GAME_PANE), None)
    said_after(c, "after-the-games")


def case_exit(c):
    # In the game again, then the exit command: the component is ended and
    # closed before the program ends.
    run = c.run
    with open(c.game_log, "w"):
        pass
    run.standin("command", "%x" % c.listed.handle, str(JOIN_GAME))
    c.expect_game(r"^StartGame ", "StartGame on joining")
    c.command(32880)
    run.check(harness.wait_for(lambda: run.proc.poll() is not None, 30), "the exit command did not end zuchat")
    run.check(re.search(r"^EndGame\n(.*\n)*Close$", c.game(), re.M), "exit: %r" % c.game())


CASES = [
    ("directory", case_directory),
    ("help", case_help),
    ("event management", case_event_management),
    ("directory window", case_directory_window),
    ("partner links", case_partner_links),
    ("news lines", case_news_lines),
    ("back to orb", case_back_to_orb),
    # Before the games: a tour's end enters the place again, which makes
    # its windows anew.
    ("stale group commands", case_stale_group_commands),
    ("stale window commands", case_stale_window_commands),
    ("registered games", case_registered_games),
    ("start a game", case_start_game),
    ("game details outlive the game", case_game_details_outlive_the_game),
    ("layout button", case_layout_button),
    ("server texts", case_server_texts),
    ("exit", case_exit),
]


PARTNERS = """[Partner One]\r
url=http://partner.example/one\r
[Bad Link]\r
url=file:///C:/windows/notepad.exe\r
""" + "".join("[Link %d]\r\nurl=http://partner.example/link-%d\r\n" % (n, n) for n in range(2, 14)) + """\
[Partner News]\r
url=http://partner.example/menu\r
bul=http://partner.example/news\r
"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """A small web server for the partner list; its port."""
    handler = lambda *a, **k: Quiet(*a, directory=folder, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def case_commands(h):
    pages = os.path.join(h.work, "commands-pages")
    os.makedirs(pages, exist_ok=True)
    with open(os.path.join(pages, "partners.ini"), "w", newline="") as f:
        f.write(PARTNERS)
    web_server = serve(pages)
    partners = "127.0.0.1:%d/partners.ini" % web_server.server_address[1]
    run = Run(h, "commands", SETTINGS, users="tester=", attributes=[(0, 1004, HELP), (0, 1024, partners)])
    recorder = os.path.join(h.standins, "pingwell", "pingwell.exe")
    shutil.copy(recorder, os.path.join(run.folder, "ZuDirectory.exe"))
    os.makedirs(os.path.join(run.folder, "web"))
    web = os.path.join(run.folder, "web", "browser.exe")
    shutil.copy(recorder, web)
    os.environ["ZU_GAME_LOG"] = windows_path(os.path.join(run.folder, "game.log"))
    os.environ["ZU_GAME_FIRE"] = windows_path(os.path.join(run.folder, "fire.txt"))
    try:
        with Prefix(web, os.path.join(h.standins, "gamestandin.dll")):
            s = run.server
            s("place %s page" % LOBBY)
            s("service-add 9100 400")
            run.start_in(LOBBY)
            c = Commands(run)
            run.run_cases(CASES, c)
            run.finish()
    finally:
        run.stop()
        web_server.shutdown()


# -- audio/video conferencing --------------------------------------------------

START_AUDIO_VIDEO, CALL = 32772, 32831
CONFERENCING = "ZuConfStandIn"
CONFERENCING_KEY = r"HKCU\Software\ZuTestVendor"


def hex_text(text):
    return (text.encode("latin-1") + b"\0").hex()


def radio_app(run):
    """The audio/video program the run's settings file names."""
    found = re.search(r"^RadioApp=(.*?)\r?$", read(os.path.join(run.folder, "zuchat.ini")), re.M)
    return found.group(1) if found else None


def choose_program(run, name):
    """Start Audio/Video with name typed in; the text the edit showed first."""
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(START_AUDIO_VIDEO))
    dialog = wait_shown(run, "Audio/Video Application")
    run.require(dialog, "Start Audio/Video showed no dialog")
    edit = control(dialog, cls="Edit")
    shown_first = edit.text
    if name is None:
        command(run, dialog, 2)
    else:
        set_text(run, edit, name)
        command(run, dialog, 1)
    wait_gone(run, "Audio/Video Application")
    return shown_first


def case_audio_video(h):
    """In a real-name community (whose display names are full names or
    "Guest"), Start Audio/Video starts the chosen conferencing program (a
    copy of ddeprobe, found in the registry as such programs register) and
    tells it the user's member name; Call tells it the member's name. The
    choice is in the settings file and the next start offers it."""
    run = Run(h, "audio_video", SETTINGS, users="tester=", attributes=[(2, 1019, 1)])
    folder = os.path.join(run.folder, "conf")
    os.makedirs(folder)
    shutil.copy(os.path.join(h.bin, "ddeprobe.exe"), os.path.join(folder, CONFERENCING + ".exe"))
    log = os.path.join(folder, CONFERENCING + ".log")
    settings = CONFERENCING_KEY + "\\" + CONFERENCING + r"\Settings"
    reg("add", settings, "/v", "Path", "/d", windows_path(folder) + "\\", "/f")
    reg("add", settings, "/v", "Topic", "/d", "Conf", "/f")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("bot amy")
        s("texts amy Amy Adams|Leeds|amy@example.org")
        s("join amy %s 3000 6000" % LOBBY)
        run.start_in(LOBBY)
        choose_program(run, CONFERENCING)
        run.require(run.wait(lambda: "poke UserID" in read(log), 60), "the program was not told the user: %r" %
                    read(log))
        poked = re.findall(r"^poke UserID ([0-9a-f]+)", read(log), re.M)
        run.check(poked == [hex_text("tester")] or poked == [hex_text("Tester")],
                  "UserID %r is not the member name" % [bytes.fromhex(p) for p in poked])
        amy = []
        run.wait(lambda: amy.append(member_at(run, 3000, 6000)) or amy[-1])
        amy = amy[-1] if amy else None
        if run.check(amy is not None, "no member window for amy"):
            run.standin("command", "%x" % amy.handle, str(CALL))
            run.check(run.wait(lambda: re.search(r"^exec " + hex_text("Call ")[:-2] + r"[0-9a-f]*2c" +
                                                  hex_text("amy") + "$", read(log), re.M), 30),
                      "Call did not name amy: %r" % read(log)[-300:])
        run.standin("close", "ZuFrame", "10")
        run.proc.wait(timeout=60)
        run.check(radio_app(run) == CONFERENCING, "the settings file names %r" % radio_app(run))
        # The next start offers the chosen program.
        run.start()
        run.require(run.expect_server(r"Tester signed on as", seconds=60, count=2), "zuchat did not start again")
        run.check(choose_program(run, None) == CONFERENCING, "the next start forgot the program")
        run.finish()
    finally:
        run.stop()
        reg("delete", CONFERENCING_KEY, "/f")


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, [("commands", case_commands),
                                                                         ("audio_video", case_audio_video)])))
