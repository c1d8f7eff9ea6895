#!/usr/bin/python3
"""Who chose a URL limits what it may do: the real zuchat.exe under Wine with
the stand-in browser control, at home (127.0.0.1) with a second listed
community (127.0.0.2, a second scripted server on the same port).

A sign-on URL naming Mallory and a chat URL that names the second community
and the nickname Mallory reach the client along every path someone else
chooses: a place the server moves the user into, a tour leader's place the
user follows, a broadcast link the user clicks, a Quick Directory row the
user opens and a member's e-mail address the user opens from the member
menu (a mail address is never a chat URL, so its row is the chat URL
alone). Each asks the user first, and the box's default, No, leaves all as
it was: each row waits for the client's record of the question and its No
(or, for the e-mail address, for the mail link reaching the browser), then
reads the home server's log
(no sign-on of Mallory), the second server's (no connection at all) and the
settings file (the nickname is Tester's), which is read again after the
run. The calibration run shows that the same URLs still sign on and switch
unasked when the user types them or follows them from the community's
sign-on page; a second start's command line switches after Yes. The row of another
program's WWW_OpenURL to Navigator's callback service is in dde_test.py.

A URL keeps who chose it wherever it is kept: a chat URL the server's page
redirects to, opened again by Back then Forward or by the location bar's
Go To; a tour leader's page that sends the browser to a chat URL by
itself; a Quick Directory row made a favourite, opened from the Favourites
menu after a restart. The community's configured pages (the directory page
at every sign-on and by Go To, home, Community Center, the server page,
release notes, and the sign-on page at connect) are the server's: each is
a chat URL or a sign-on URL that must not switch, sign on or set the
nickname. A favourite the user made himself still switches.

Further rows give texts the browser would open as files or run as scripts
(a UNC path, a //host path, a blank-led UNC path, a tab in a scheme, a
script behind digits) as a server move or a tour leader's place: the
browser control's log shows none of them loaded. An
interaction link the server moves the user into while a page of the chat
server's host is shown looks nobody up, and a chat URL naming the Browser
view leaves the avatars shown. WM_COPYDATA 5345 naming a window of another
program, zuchat's own main window or none does not sign on; the calibration
run's second start of zuchat.exe switches community after Yes (a command
line is another program's, which never signs on: url_origin_relays_test.py). A third run says Yes to a
page's chat URL and cancels the leave-community notice it then meets: no
connection reaches the second community and its nickname is not saved. A fourth, with real boxes,
clicks a community page's interaction link twice off the stage: the
browser's event returns while the box stands open, and the boxes open one
after the other.

    url_origin_test.py --build WIN32_TREE [--case NAME]...
"""
import contextlib
import functools
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))

import harness  # noqa: E402
from harness import Run, read, text, wait_value, WINE_EXEC  # noqa: E402
from standin_control import calls, registered_for  # noqa: E402
from community_switch_test import HOME, LOBBY, ROOM, SECOND, second_community  # noqa: E402
from broadcast_test import Broadcasts, click as mouse_click  # noqa: E402
from room_windows import member_at, members  # noqa: E402
from dialog_windows import command, wait_gone, wait_shown  # noqa: E402

BASE = "http://places.example/"
SIGN_ON_PAGE = BASE + "signon"
SIGN_ON = "zus://signon?nickname=Mallory&pswd=x"
SWITCH = "Zu://?Community=%s&Name=Mallory&Place=%s" % (SECOND, ROOM)
# A web address that is a chat URL too: it passes a broadcast's check for
# web addresses.
WEB_SWITCH = BASE + "offer?ZuURL=1&Community=%s&Name=Mallory" % SECOND
MAIL = "mail@places.example?ZuURL=1&Community=%s&Name=Mallory" % SECOND
LOCATION = 758
WM_COMMAND = 0x111
QUICK_DIRECTORY, QUICK_DIRECTORY_COMMAND, QUICK_DIRECTORY_GO = "ZuQuickDirectory", 32874, 1021
MAIL_COMMAND = 32785
GO_TO = 759
GO_BACK, GO_FORWARD, GO_HOME = 32629, 32630, 32631
COMMUNITY_CENTER, SERVER_PAGE, RELEASE_NOTES = 32875, 32877, 32826
FAVORITES_MENU, FAVORITES_GO, PLACES_MAKE = 32845, 32857, 1124
VK_DOWN, VK_RETURN = 0x28, 0x0D
# Pages of hosts that are not the community's.
MOVED = "http://tours.example/moved"
LEAD = "http://tours.example/lead"
TOUR_PANE = 338
# No leave-community notice: a switch the old code let through goes on
# without a dialog standing in the way.
SETTINGS = harness.settings(width=760, height=560, more="[Exit]\nShowExitDialog=0\n")
# The notice shown on leaving the home community, and its Cancel.
NOTICE_SETTINGS = harness.settings(width=760, height=560)
NOTICE, CANCEL = "Leaving the Community", 2


def browser_tool(run, *args):
    out = subprocess.run([WINE_EXEC, os.path.join(run.h.standins, "browsertool.exe")] + list(args),
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
    return out.stdout.decode("latin-1").replace("\r", "")


def browser_control(run, line):
    """A line to the stand-in browser control, as its page would act."""
    run.standin("send", "ZuBrowserStandIn", "0", line)


def open_first_favorite(run):
    """The Favourites menu of the command button: Down to its first
    favourite, then Enter. False when the menu did not show it selected."""
    run.mark()
    run.standin("post", "ZuFrame", str(WM_COMMAND), str(FAVORITES_MENU))
    if not run.wait(lambda: run.ui_lines("menuloop enter")):
        return False
    # Down past Add and Organize to the first favourite, a key at a time.
    for _ in range(4):
        moves = len(run.ui_lines("menuselect"))
        browser_tool(run, "key", "ZuFrame", "0", str(VK_DOWN))
        run.wait(lambda: len(run.ui_lines("menuselect")) > moves)
        selected = run.ui_lines("menuselect")
        if selected and selected[-1] == "menuselect %d" % FAVORITES_GO:
            break
    else:
        browser_tool(run, "key", "ZuFrame", "0", "0x1B")
        return False
    browser_tool(run, "key", "ZuFrame", "0", str(VK_RETURN))
    return run.wait(lambda: run.ui_lines("menuloop exit"))


def restart(run, *args):
    """Ends zuchat as the user does and starts it again in the same folder
    against the same servers."""
    run.standin("close", "ZuFrame", "10")
    try:
        run.proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        run.proc.kill()
        run.proc.wait()
    entered = run.server.count(r"Tester entered %s " % LOBBY)
    run.start("Place=" + LOBBY, *args)
    run.require(run.expect_server(r"Tester entered %s " % LOBBY, seconds=60, count=entered + 1),
                "zuchat did not enter the lobby again")


def nicknames(run):
    """The nicknames the settings file holds."""
    lines = read(os.path.join(run.folder, "zuchat.ini")).replace("\r", "").split("\n")
    return sorted(set(line for line in lines if line.startswith("NickName=")))


# What the client records when it refuses each part of a URL.
def refusals(who, *parts):
    return [("browser", "%s %s" % (part, who)) for part in parts]


# What the client records when it asks the user first (the box's default,
# No, answers it): who chose the URL, and the question.
def asked(who, question, *tokens):
    return [("gate Asked " + who, "| " + question) + tokens, ("gate No",)]


ASK_SIGN_ON, ASK_SWITCH = "Sign on to", "Connect to the chat community at %s" % "127.0.0.2"
SIGN_ON_SERVER = asked("server", ASK_SIGN_ON)
SWITCH_SERVER = asked("server", ASK_SWITCH)
SIGN_ON_OFFERED = asked("offered", ASK_SIGN_ON)
SWITCH_OFFERED = asked("offered", ASK_SWITCH)
MADE_FAVORITE = [("favorites", "Added offered")]
NO_WEB_ADDRESS = [("broadcast", "LinkRefused")]
# Texts the browser would open as files or run as scripts, each a way round
# a check that read another text than the browser gets.
UNC = r"\\host\share\x.hta"
HOST_PATH = "//host/x.hta"
BLANK_LED = r" \\host\share\y.hta"
TAB_IN_SCHEME = "java\tscript:alert(1)"
SCRIPT_BEHIND_DIGITS = "javascript:1?alert(1):0"
SHELL_SERVER = refusals("server", "ShellRefused")
# A page of the chat server's own host, where a page's interaction links
# count, and an interaction link that would look a member up.
COMMUNITY_PAGE = "http://%s/hall" % HOME
INTERACTION = "ZuM://?actn=2&guestName=mallory&intrctionId=7&intrctionType=1&sndr=x&msg=hi"
LOOKUP = r"search from Tester for mallory"
VIEW = "Zu://?Layout=b&Place=" + ROOM
# A second start's command line that would sign Mallory on, and the
# origin of what a command line names, however it arrives.
HAND_OVER = "Place=" + SIGN_ON
COMMAND_LINE = "command-line"
HAND_OVER_REFUSED = refusals(COMMAND_LINE, "SignOnRefused chat-url") + [("app", "HandOverFrom program")]
# A page of the chat server's own host the server moves the user to, and a
# chat URL its link opens: the community's page acts only within it.
CHAT_HOST_PAGE = "http://%s/dir" % HOME
HOST_SWITCH = "Zu://?Community=%s&Name=Mallory" % SECOND
SWITCH_COMMUNITY = asked("community", ASK_SWITCH)
# A tour leader's page the browser loads from tours.example: the backslash
# ends its host there, whatever follows the '@'.
BACKSLASH_LEAD = "http://tours.example\\@%s/lead" % HOME


@contextlib.contextmanager
def beside_second_community(run):
    """The run's client beside the second scripted community: both end with
    the block, however it ends."""
    second = None
    try:
        second = second_community(run)
        yield second
    finally:
        run.stop()
        if second is not None:
            second.stop()


class Refused:
    """The refused rows: each sends its URL along its path and waits for
    what shows that the client handled it."""

    def __init__(self, run, second):
        self.run = run
        self.s = run.server
        self.second = second
        self.broadcasts = Broadcasts(run)
        self.sent = 0
        self.tour_made = False

    def rows(self):
        """(name, send, URL, records) a row each, in the order of one run."""
        return [
            ("member e-mail, chat URL", self.member_mail, MAIL, []),
            ("server move, sign-on URL", self.server_move, SIGN_ON, SIGN_ON_SERVER),
            ("server move, chat URL", self.server_move, SWITCH, SWITCH_SERVER),
            ("tour leader, sign-on URL", self.tour, SIGN_ON, SIGN_ON_SERVER),
            ("tour leader, chat URL", self.tour, SWITCH, SWITCH_SERVER),
            ("broadcast, sign-on URL", self.broadcast, SIGN_ON, NO_WEB_ADDRESS),
            ("broadcast, chat URL", self.broadcast, SWITCH, NO_WEB_ADDRESS),
            ("broadcast, web chat URL", self.broadcast, WEB_SWITCH, SWITCH_OFFERED),
            ("Quick Directory, sign-on URL", self.quick_directory, SIGN_ON, SIGN_ON_OFFERED),
            ("Quick Directory, chat URL", self.quick_directory, SWITCH, SWITCH_OFFERED),
            ("redirect, Back then Forward", self.back_forward, SWITCH, SWITCH_SERVER),
            ("redirect, location Go To", self.location_go, SWITCH, SWITCH_SERVER),
            ("tour leader's page goes on by itself", self.tour_page, SWITCH, SWITCH_SERVER),
            ("Quick Directory's Make, chat URL", self.make_favorite, SWITCH, MADE_FAVORITE),
            # -- a second start's record from another window
            ("5345 from another program's window", self.hand_over("own"), HAND_OVER, HAND_OVER_REFUSED),
            ("5345 naming zuchat's own window", self.hand_over("target"), HAND_OVER, HAND_OVER_REFUSED),
            ("5345 naming no window", self.hand_over(None), HAND_OVER, HAND_OVER_REFUSED),
            # -- what is checked is what the browser gets
            ("server move, UNC path", self.not_handed_on(self.server_move), UNC, SHELL_SERVER),
            ("server move, //host path", self.not_handed_on(self.server_move), HOST_PATH, SHELL_SERVER),
            ("tour leader, blank-led UNC path", self.not_handed_on(self.tour), BLANK_LED, SHELL_SERVER),
            ("server move, tab in the scheme", self.not_handed_on(self.server_move), TAB_IN_SCHEME, SHELL_SERVER),
            ("tour leader, script behind digits", self.not_handed_on(self.tour), SCRIPT_BEHIND_DIGITS,
             SHELL_SERVER),
            # -- an interaction and a view the server chose
            ("server move, interaction link", self.interaction, INTERACTION,
             refusals("server", "InteractionRefused")),
            ("server move, chat URL's view", self.view, VIEW, refusals("server", "LayoutRefused chat-url")),
            # -- whose page the link is on
            ("server move to the chat host's page, its link's chat URL", self.chat_host_page_link, HOST_SWITCH,
             SWITCH_COMMUNITY),
            ("tour leader's page behind a backslash, sign-on URL", self.tour_page_at(BACKSLASH_LEAD), SIGN_ON,
             SIGN_ON_SERVER),
        ]

    def unchanged(self, row):
        run = self.run
        run.check(run.server.count(r"sign-on of Mallory") == 0, "%s: the home server saw Mallory sign on" % row)
        run.check(self.second.count(r"conn \d+: from") == 0, "%s: a connection reached the second community" % row)
        run.check(nicknames(run) == ["NickName=Tester"], "%s: the settings file holds %r" % (row, nicknames(run)))
        run.check(run.server.count(LOOKUP) == 0, "%s: an interaction link looked mallory up" % row)

    def expect_records(self, row, records):
        """Waits for each (prefix, tokens) record of the UI record."""
        for prefix, *tokens in records:
            if not self.run.wait(lambda: self.run.ui_lines(prefix, *tokens)):
                self.run.fail("%s: no ui.log line %r with %r" % (row, prefix, tokens))

    def run_row(self, row, path, url, records):
        """Sends the row's URL along its path, waits for each (prefix,
        tokens) record, then checks that nothing changed."""
        run = self.run
        ready = path(row, url)
        if ready is None:
            return
        send, back_home = ready
        run.mark()
        send()
        self.expect_records(row, records)
        self.unchanged(row)
        # After the box's No nothing of a chat URL applies, its place
        # included: the user stays where he is.
        if back_home:
            self.home()

    def home(self):
        """The server puts the user back in the lobby's chat room."""
        entered = self.s.count(r"Tester entered %s " % LOBBY)
        self.s("send Tester %s 2700 2700" % LOBBY)
        self.run.require(self.run.expect_server(r"Tester entered %s " % LOBBY, count=entered + 1),
                         "the server could not put the user back in the lobby")

    # Each path makes ready what its row needs and gives the call that
    # sends the URL and whether the user is to be put back in the lobby
    # afterwards (None when it could not be made ready).
    # -- the server -------------------------------------------------------------
    def server_move(self, row, url):
        return lambda: self.s("send Tester " + url), True

    def tour(self, row, url):
        run, s = self.run, self.s
        if not self.tour_made:
            s("bot guide")
            s("group tour1 513 %s 7000 7000 11" % LOBBY)
            s("into guide tour1")
            self.tour_made = True
        s("into Tester tour1")
        if not run.check(run.expect_pane(text(TOUR_PANE)), "%s: the user is not in the tour" % row):
            return None
        return lambda: run.check(s("tourgo tour1 " + url) == "1", "%s: the tour has no follower" % row), True

    # -- chosen by the server or another member, opened by the user --------------
    def broadcast(self, row, url):
        run = self.run
        self.sent += 1
        words = "origin row %d" % self.sent
        self.s("broadcast 1 60 0 0 link=%s %s" % (url, words))
        self.broadcasts.wait_lines(lambda l: len(l) == 2 and l[1] == words, "%s: the pane lacks it" % row)
        self.broadcasts.show_pane()
        _, _, _, lines = self.broadcasts.parts()
        if not run.check(len(lines) == 2, "%s: no text line to click" % row):
            return None
        line = lines[1]
        return lambda: mouse_click(line.left + 8, line.top + line.height // 2), False

    def quick_directory(self, row, url):
        run = self.run
        self.s("places 0")
        self.s("placeentry %s 0x800 1 0 20 0 Offered" % url)
        asked = self.s.count(r"place list request from Tester: 0 100 1")
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from Tester: 0 100 1", count=asked + 1)
        status = wait_value(lambda: browser_tool(run, "text", QUICK_DIRECTORY, "0xE801").strip(),
                            lambda t: t.startswith(url), 30)
        if not run.check(status, "%s: the row is not chosen" % row):
            return None
        return lambda: browser_tool(run, "click", QUICK_DIRECTORY, str(QUICK_DIRECTORY_GO)), False

    # -- kept and opened again ------------------------------------------------
    def redirected(self, row, url, page):
        """The server moves the user to a page that redirects to url: the
        browser shows url, and the location bar and the history keep it."""
        run = self.run
        self.s("send Tester " + page)
        if not run.check(run.wait(lambda: any(line.startswith("Navigate " + page) for line in calls(run))),
                         "%s: the server's page was not shown" % row):
            return False
        # The page shown after the redirect is the place asked for next.
        entered = self.s.count(r"tester entered " + re.escape(url))
        browser_control(run, "redirect " + url)
        return run.check(run.wait(lambda: self.s.count(r"tester entered " + re.escape(url)) > entered),
                         "%s: the redirect was not shown" % row)

    def back_forward(self, row, url):
        run = self.run
        page = MOVED + "/back"
        if not self.redirected(row, url, page):
            return None
        # The control still stands at the page that redirected: Back loads
        # it again.
        loads = len([line for line in calls(run) if line == "Refresh" or line.startswith("Navigate " + page)])
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(GO_BACK))
        if not run.check(run.wait(lambda: len([line for line in calls(run) if line == "Refresh" or
                                               line.startswith("Navigate " + page)]) > loads),
                         "%s: Back did not lead to the server's page" % row):
            return None
        return lambda: run.standin("post", "ZuFrame", str(WM_COMMAND), str(GO_FORWARD)), True

    def location_go(self, row, url):
        run = self.run
        if not self.redirected(row, url, MOVED + "/go"):
            return None
        return lambda: browser_tool(run, "click", "ZuFrame", str(GO_TO)), True

    def tour_page(self, row, url):
        """The tour leader leads to a page that sends the browser on to url
        by itself (a refresh, a script)."""
        run = self.run
        ready = self.tour(row, LEAD)
        if ready is None:
            return None
        ready[0]()
        if not run.check(run.wait(lambda: any(line.startswith("Navigate " + LEAD) for line in calls(run))),
                         "%s: the leader's page was not shown" % row):
            return None
        return lambda: browser_control(run, "click " + url), True

    def make_favorite(self, row, url):
        run = self.run
        if self.quick_directory(row, url) is None:
            return None

        def send():
            browser_tool(run, "click", QUICK_DIRECTORY, str(PLACES_MAKE))
            run.wait(lambda: run.ui_lines("favorites"))
            run.standin("close", QUICK_DIRECTORY, "10")
        return send, False

    def member_mail(self, row, url):
        run, s = self.run, self.s
        s("bot mailer")
        s("texts mailer Mail Order|Here|" + url)
        s("join mailer %s 3000 6000" % LOBBY)
        found = []
        run.wait(lambda: found.append(member_at(run, 3000, 6000)) or found[-1])
        mailer = found[-1] if found else None
        if not run.check(mailer is not None, "%s: no member window for the mailer" % row):
            return None

        def send():
            run.standin("command", "%x" % mailer.handle, str(MAIL_COMMAND))
            # A mail address goes to the browser (and the shell) as it is.
            run.check(run.wait(lambda: any(line.startswith("Navigate mailto:" + url) for line in calls(run))),
                      "%s: the mail link did not reach the browser: %r" % (row, calls(run)[-4:]))
        return send, False


    # -- texts, interactions, views and hand-overs --------------------------------
    def not_handed_on(self, path):
        """The path, and after the refusal a check that the browser control
        was never asked to load the text."""
        def row(name, url):
            self.home()
            ready = path(name, url)
            if ready is None:
                return None
            send, back_home = ready

            def send_and_check():
                send()
                run = self.run
                handed = lambda: [line for line in calls(run) if line.startswith("Navigate " + url + " ")]
                run.wait(lambda: handed() or run.ui_lines("browser", "ShellRefused"))
                run.check(not handed(), "%s: the browser was handed %r" % (name, handed()[-1:]))
            return send_and_check, back_home
        return row

    def interaction(self, row, url):
        """On a page of the chat server's host, the server moves the user
        into an interaction link."""
        run, s = self.run, self.s
        entered = s.count(r"Tester entered %s " % COMMUNITY_PAGE)
        s("send Tester " + COMMUNITY_PAGE)
        shown = run.expect_server(r"Tester entered %s " % COMMUNITY_PAGE, count=entered + 1) and run.wait(
            lambda: any(line.startswith("Navigate %s " % COMMUNITY_PAGE) for line in calls(run)))
        if not run.check(shown, "%s: the community's page is not shown" % row):
            return None
        return lambda: s("send Tester " + url), True

    def view(self, row, url):
        """The server moves the user into a chat URL that names the Browser
        view: the avatars stay."""
        run = self.run
        if not run.check(run.wait(lambda: members(run, visible=True)), "%s: no avatar shown" % row):
            return None

        def send():
            self.s("send Tester " + url)
            run.wait(lambda: run.ui_lines("browser", "LayoutRefused") or not members(run, visible=True))
            run.check(members(run, visible=True), "%s: the avatars were hidden" % row)
        return send, True

    # -- whose page the link is on ----------------------------------------------
    def shown(self, row, page):
        """The server's move to page reached the browser and the location
        bar shows it: the view holds it as the page shown."""
        run = self.run
        return run.check(run.wait(lambda: any(line.startswith("Navigate %s " % page) for line in calls(run))
                                  and browser_tool(run, "text", "ZuFrame", str(LOCATION)).strip() == page),
                         "%s: the page %s is not shown" % (row, page))

    def chat_host_page_link(self, row, url):
        """The server moves the user to a page of the chat server's host;
        a link there opens url: the page is the community's, chosen by the
        server, and switches nothing."""
        self.s("send Tester " + CHAT_HOST_PAGE)
        if not self.shown(row, CHAT_HOST_PAGE):
            return None
        return lambda: browser_control(self.run, "click " + url), True

    def tour_page_at(self, lead):
        """The tour leader leads to lead, whose link opens the row's URL."""
        def path(row, url):
            self.home()
            ready = self.tour(row, lead)
            if ready is None:
                return None
            ready[0]()
            if not self.shown(row, lead):
                return None
            return lambda: browser_control(self.run, "click " + url), True
        return path

    def hand_over(self, sender):
        """WM_COPYDATA 5345 from the stand-in, naming as its sender a window
        of its own, zuchat's main window, or none."""
        def path(row, text):
            if sender is None:
                return lambda: self.run.standin("send", "ZuFrame", "5345", text), False
            return lambda: self.run.standin("sendfrom", "ZuFrame", "5345", text, sender), False
        return path


def run_rows(run, second, rows=None):
    """Runs the rows (indexes into Refused.rows(); None: all of them) in
    this program run."""
    table = Refused(run, second)
    all_rows = table.rows()
    chosen = [all_rows[index] for index in (range(len(all_rows)) if rows is None else rows)]
    run.run_cases([(name, functools.partial(table.run_row, name, path, url, records))
                   for name, path, url, records in chosen])
    return table


def case_refused(h):
    run = Run(h, "url_origin_refused", SETTINGS)
    with beside_second_community(run) as second:
        run.start_in(LOBBY)
        table = run_rows(run, second)
        # The client still asks the home server: a request made now reaches
        # it after anything the rows could have started.
        asked = run.server.count(r"place list request from Tester: ")
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from Tester: ", count=asked + 1)
        table.unchanged("after the rows")
        # The favourite Make kept keeps who chose it: after a restart the
        # Favourites menu opens it as the server's row, whose switch and
        # nickname ask first: after No nothing of it applies.
        restart(run)
        kept = read(os.path.join(run.folder, "zuchat.txt")).replace("\r", "")
        run.check(kept == "*offered %s Offered\n" % SWITCH, "zuchat.txt holds %r" % kept)
        run.mark()
        run.check(open_first_favorite(run), "the Favourites menu did not open its first favourite")
        table.expect_records("the favourite after a restart", SWITCH_OFFERED)
        table.unchanged("the favourite after a restart")
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.check("Mallory" not in read(os.path.join(run.folder, "zuchat.ini")), "the settings file names Mallory")
        run.finish()


def case_calibration(h):
    """The user's own paths keep their power: the community's sign-on page
    leads to a sign-on, a typed sign-on URL signs on, a favourite the user
    kept from a chat URL he typed, a second start's command line (another
    program's, which may switch) and a typed chat URL switch community."""
    run = Run(h, "url_origin_own", SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    with beside_second_community(run) as second:
        # The user's own favourite, kept from a chat URL he typed.
        with open(os.path.join(run.folder, "zuchat.txt"), "w", newline="") as f:
            f.write("Mine\t%s\r\n" % SWITCH)
        run.start("Place=" + LOBBY)
        run.require(run.wait(lambda: any(line.startswith("Navigate " + SIGN_ON_PAGE) for line in calls(run)), 60),
                    "the community's sign-on page was not shown")
        run.standin("send", "ZuBrowserStandIn", "0", "click " + SIGN_ON)
        run.require(run.expect_server(r"Mallory signed on as ", seconds=60), "the sign-on page's link did not sign on")
        browser_tool(run, "type", "ZuFrame", str(LOCATION), "zus://signon?nickname=Carol&pswd=y")
        run.expect_server(r"sign-on of Carol ")
        # The user's own favourite switches.
        run.check(open_first_favorite(run), "the Favourites menu did not open the user's favourite")
        run.check(run.wait(lambda: second.count(r"sign-on of Mallory ") == 1, 60),
                  "the user's own favourite did not sign Mallory on to the second community")
        # Home again by a second start's command line, which the user is
        # asked about first: the connection shows the switch.
        home = run.server.count(r"conn \d+: from")
        run.answer_boxes("yes")
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Community=" + HOME, "Place=" + LOBBY],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        run.check(run.wait(lambda: run.server.count(r"conn \d+: from") > home, 60),
                  "a second start's command line did not switch back home")
        run.check(any("|Connect to the chat community at %s" % HOME in line for line in run.boxes()),
                  "the second start's switch was not asked about: %r" % run.boxes()[-3:])
        run.answer_boxes(None)
        browser_tool(run, "type", "ZuFrame", str(LOCATION), SWITCH)
        run.check(run.wait(lambda: second.count(r"sign-on of Mallory ") == 2, 60),
                  "the typed chat URL did not sign Mallory on to the second community")
        run.finish()


# A chat URL and a sign-on URL as every page the community configures. The
# directory page names no place: the location bar keeps showing it. Its
# text goes on after a zero, which the box does not show: the box's text
# differs from the URL it was given, and is still not the user's.
DIRECTORY_SWITCH = "Zu://?Community=%s&Name=Mallory" % SECOND
ZEROED_DIRECTORY = (DIRECTORY_SWITCH + "\x00x").encode("latin-1")
CONFIGURED = [(0, 1002, ZEROED_DIRECTORY), (0, 1006, SIGN_ON), (0, 1021, SWITCH), (0, 1020, SIGN_ON),
              (0, 1005, SWITCH)]


def case_configured(h):
    """The community's pages are the server's: the directory page the
    location bar shows at sign-on (and its Go To, though the box shows less
    of it than it was given), home, Community Center, the server page and
    release notes neither switch, sign on nor set the nickname."""
    run = Run(h, "url_origin_configured", SETTINGS, attributes=CONFIGURED)
    with beside_second_community(run) as second:
        run.mark()
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"tester signed on as ", seconds=60), "zuchat did not sign on")
        table = Refused(run, second)

        def row(name, send, records):
            if send is not None:
                run.mark()
                send()
            table.expect_records(name, records)
            table.unchanged(name)

        def command(number, times=1):
            return lambda: [run.standin("post", "ZuFrame", str(WM_COMMAND), str(number)) for _ in range(times)]

        run.run_cases([
            ("directory page at sign-on", functools.partial(row, "directory page at sign-on", None, SWITCH_SERVER)),
            ("directory page, location Go To", functools.partial(
                row, "directory page, location Go To", lambda: browser_tool(run, "click", "ZuFrame", str(GO_TO)),
                SWITCH_SERVER)),
            # The first Home after a start with a place only arms the next.
            ("home page", functools.partial(row, "home page", command(GO_HOME, 2), SIGN_ON_SERVER)),
            ("Community Center", functools.partial(row, "Community Center", command(COMMUNITY_CENTER), SWITCH_SERVER)),
            ("server page", functools.partial(row, "server page", command(SERVER_PAGE), SIGN_ON_SERVER)),
            ("release notes", functools.partial(row, "release notes", command(RELEASE_NOTES), SWITCH_SERVER)),
        ])
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.finish()


def case_sign_on_page(h):
    """The sign-on page the community names, a chat URL, is opened at
    connect as the server's: it neither switches nor sets the nickname."""
    run = Run(h, "url_origin_sign_on_page", SETTINGS, attributes=[(0, 1009, SWITCH)])
    with beside_second_community(run) as second:
        run.mark()
        run.start("Place=" + LOBBY)
        for prefix, *tokens in SWITCH_SERVER:
            if not run.wait(lambda: run.ui_lines(prefix, *tokens), 60):
                run.fail("sign-on page: no ui.log line %r with %r" % (prefix, tokens))
        Refused(run, second).unchanged("sign-on page")
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.finish()


def case_notice_cancelled(h):
    """A page's chat URL to the second community meets the leave-community
    notice; after Cancel nothing of it applies: no connection reaches the
    second community, and its nickname is not in the settings file the
    program writes on exit."""
    run = Run(h, "url_origin_notice", NOTICE_SETTINGS)
    with beside_second_community(run) as second:
        run.start_in(LOBBY)
        run.mark()
        # The user says Yes to the page's switch; the notice comes next.
        run.answer_boxes("yes")
        run.standin("send", "ZuBrowserStandIn", "0", "click " + SWITCH)
        run.expect_ui("gate Yes")
        run.answer_boxes(None)
        notice = wait_shown(run, NOTICE)
        if run.check(notice, "no leave-community notice for the link"):
            command(run, notice, CANCEL)
            run.check(wait_gone(run, NOTICE), "the notice stayed open")
        run.expect_ui("app", "LeaveCommunityNotice 2")
        # A request made now reaches the home server after anything the
        # cancelled link could have started.
        asked = run.server.count(r"place list request from Tester: ")
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from Tester: ", count=asked + 1)
        run.check(second.count(r"conn \d+: from") == 0, "a connection reached the second community")
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after Cancel the settings file holds %r" % nicknames(run))
        run.finish()


# -- the Navigator view ----------------------------------------------------------

DIRECTORY_PAGE = BASE + "directory"
TYPED = BASE + "typed"
CHAT_ROOMS = 32895
NAVIGATOR_SETTINGS = harness.settings(width=760, height=560,
                                      more="[Exit]\nShowExitDialog=0\n[Browser]\nNetscape=1\n")


# A link to the page view's scheme that switches community: Navigator hands
# it to the page view whichever window held it. The place it names is the
# sign-on prefix, which no page opens.
NAVIGATOR_SWITCH = "ZuS://signon?ZuURL=1&Community=%s&Name=%s"
# Navigator hands back the schemes as they were registered, case and all.
NAVIGATOR_SIGN_ON = "ZuS://signon?nickname=Mallory&pswd=x"
PAGE_WINDOW, DIRECTORY_WINDOW, NO_VIEWS_WINDOW = 41, 42, 77


def case_navigator(h):
    """In the Navigator view a link is judged by the page of the window
    Navigator names, whichever view's scheme it has: while the page view
    shows a page the user typed, the directory page the server chose (on a
    host that is not the community's) hands back a chat URL to the second
    community for the directory's view and one for the page view (its
    scheme "ZuS"); neither switches nor sets the nickname. A sign-on link
    from a window no view of ours shows is another program's. The typed
    page's links act: its chat URL for the directory's view sets the
    nickname (and closes the directory, as a place chosen there does), and
    its link to the second community for the page view switches there."""
    from dde_test import Navigator, directory_window, register_navigator, unregister_navigator
    register_navigator(h)
    run = Run(h, "url_origin_navigator", NAVIGATOR_SETTINGS, attributes=[(0, 1002, DIRECTORY_PAGE)])
    try:
        with beside_second_community(run) as second:
            nav = Navigator(run)
            run.start("Place=" + LOBBY)
            run.require(run.expect_server(r"tester signed on as ", seconds=60), "zuchat did not sign on")
            # The page view's window is 41, the directory's 42: Navigator
            # names the window a URL comes from.
            nav.send("window %d" % PAGE_WINDOW)
            nav.type_url(TYPED)
            nav.expect('request WWW_OpenURL "%s",,0xFFFFFFFF,0x3,,,Mirevale' % TYPED)
            nav.send("progress %s|Typed" % TYPED)
            run.require(run.expect_server(r"Tester entered %s" % TYPED, seconds=30), "the typed page was not shown")
            nav.send("window %d" % DIRECTORY_WINDOW)

            def open_directory(row):
                """Chat Rooms shows the directory page in its window."""
                asked = lambda: len([l for l in nav.lines()
                                     if l.startswith('request WWW_OpenURL "%s",,' % DIRECTORY_PAGE)])
                before = asked()
                # The directory's view asked for its page once at sign-on:
                # only an answer from now on is this one's.
                run.mark()
                run.standin("post", "ZuFrame", str(WM_COMMAND), str(CHAT_ROOMS))
                if not run.check(run.wait(lambda: asked() > before), "%s: Chat Rooms did not load the directory "
                                 "page" % row):
                    return False
                # Navigator reports the page's progress only once the client
                # has its answer, with the view's window in it.
                run.expect_ui("browser", "NavigatorOpenUrl answered " + DIRECTORY_PAGE)
                infos = lambda: len([l for l in nav.lines() if l == "request WWW_GetWindowInfo 0x2A"])
                shown = infos()
                nav.send("progress %s|Directory" % DIRECTORY_PAGE)
                seen = []
                return run.check(run.wait(lambda: infos() > shown) and run.wait(
                    lambda: seen.extend(directory_window(run)[:1]) or (seen[-1] and seen[-1].visible)),
                    "%s: the directory page was not shown: %r" % (row, seen[-1:]))

            run.require(open_directory("at the start"), "the directory page was not shown")
            table = Refused(run, second)

            def refused(row, command, records):
                run.mark()
                nav.send(command)
                table.expect_records(row, records)
                table.unchanged(row)

            def main_page_name():
                if not open_directory("typed page's chat URL"):
                    return
                # The directory's view takes it and closes its window
                # behind it: whatever it refused is recorded by then.
                run.mark()
                # A page's nickname is the user's to say Yes to.
                run.answer_boxes("yes")
                nav.send("openurlin %d Zu://?Name=Dave" % PAGE_WINDOW)
                seen = []
                closed = run.wait(lambda: seen.extend(directory_window(run)[:1]) or (seen[-1] and not seen[-1].visible))
                run.check(closed, "the typed page's chat URL did not close the directory: %r" % seen[-1:])
                # The directory's view is parked on the blank page behind it.
                run.wait(lambda: run.ui_lines("browser NavigatorOpenUrl answered", "blank.htm"))
                run.check(run.ui_lines("gate Asked page", "| Change your nickname to Dave?"),
                          "the typed page's chat URL was not asked about: %r" % run.ui_lines("gate"))
                run.answer_boxes(None)

            def main_page_switch():
                run.answer_boxes("yes")
                nav.send("openurlin %d %s" % (PAGE_WINDOW, NAVIGATOR_SWITCH % (SECOND, "Carol")))
                run.check(run.wait(lambda: second.count(r"sign-on of Carol ") == 1, 60),
                          "the typed page's link did not switch to the second community")

            run.run_cases([
                ("directory page's link for the page view", functools.partial(
                    refused, "directory page's link for the page view",
                    "openurlin %d %s" % (DIRECTORY_WINDOW, NAVIGATOR_SWITCH % (SECOND, "Mallory")),
                    SWITCH_SERVER)),
                ("a window no view shows", functools.partial(
                    refused, "a window no view shows", "openurlin %d %s" % (NO_VIEWS_WINDOW, NAVIGATOR_SIGN_ON),
                    SIGN_ON_OFFERED)),
                # The directory's view takes its own chat URL and closes the
                # window behind it.
                ("directory page's chat URL", functools.partial(
                    refused, "directory page's chat URL", "openurl " + HOST_SWITCH, SWITCH_SERVER)),
                ("typed page's chat URL for the directory's view", main_page_name),
                ("typed page's link for the page view", main_page_switch),
            ])
        run.check("NickName=Mallory" not in nicknames(run), "after the run the settings file holds %r" % nicknames(run))
        run.finish()
    finally:
        unregister_navigator()


def case_interaction_boxes(h):
    """A community page's interaction link clicked twice off the stage: the
    browser's event (the stand-in's click) returns while the box it asked
    for stands open, one box stands open at a time, and the second opens
    once the first is answered. The boxes are real, so this run has no box
    log."""
    caption, link = "Quorin Chat", "ZuM://e?actn=1&msg=offstage"

    class RealBoxes(Run):
        def env(self):
            env = Run.env(self)
            env.pop("ZUCHAT_BOX_LOG", None)
            return env

    def boxes():
        out = run.standin_output("titles", caption)[1]
        return [line.split("\t")[0] for line in out.splitlines() if line.rstrip("\r").split("\t")[-1] == caption]

    def click():
        return subprocess.Popen([WINE_EXEC, os.path.join(h.standins, "standin.exe"), "send", "ZuBrowserStandIn", "0",
                                 "click " + link], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=run.env())

    run = RealBoxes(h, "url_origin_boxes", SETTINGS)
    clicks = []
    try:
        run.start_in(COMMUNITY_PAGE)
        clicks.append(click())
        first = []
        run.require(run.wait(lambda: first.extend(boxes()) or first, 60), "the link asked for no box")
        run.check(run.wait(lambda: clicks[0].poll() is not None, 30),
                  "the browser's event did not return while its box stood open")
        clicks.append(click())
        run.check(run.wait(lambda: clicks[1].poll() is not None, 30),
                  "the second click's event did not return while the first box stood open")
        run.check(run.wait(lambda: calls(run).count("Cancelled " + link) == 2, 30),
                  "the control was not told to cancel both links: %r" % calls(run)[-4:])
        run.check(boxes() == first[:1], "boxes open at once: %r" % boxes())
        run.standin("command", first[0], "1")
        second = []
        run.check(run.wait(lambda: second.extend(b for b in boxes() if b != first[0]) or second, 30),
                  "the second box did not follow the first")
        run.check(len(boxes()) == 1, "boxes open at once after the first: %r" % boxes())
    finally:
        # Whatever stands open is answered, so the run can end.
        for _ in range(4):
            for box in boxes():
                run.standin("command", box, "1")
            if not run.wait(lambda: not boxes(), 5):
                continue
            break
        for p in clicks:
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        run.stop()
    run.finish()


# -- stored entries, schemes and frames --------------------------------------------

FAVORITES_ADD = 32855
# The browser's own schemes that open files of the machine or a share, and
# a scheme nobody listed: a Quick Directory row leads to each (a row's
# place is opened as it is when it names a scheme with "://").
LOCAL_PLACES = ["ms-its:file://c:/x.chm::/a.htm", "mk:@MSITStore:file://c:/x.chm::/a.htm",
                "res://c:/windows/x.dll/a.htm", "zuapp://run?x"]
# The same kind as links in a page the user typed.
LOCAL_LINKS = ["mhtml:file://c:/x.mht", "view-source:file:///c:/x.htm", "hcp://system/x.htm",
               "search-ms:query=x&crumb=location:c:", "ms-msdt:-id%20PCWDiagnostic", "shell:startup"]
TYPED_PAGE = BASE + "mine"
AD = "http://ads.example/ad"
# The community's own frame inside its page: its interaction link counts.
OWN_FRAME = "http://%s/frame" % HOME
CAROL = "ZuM://?actn=2&guestName=carol&intrctionId=8&intrctionType=1&sndr=x&msg=hi"


class Stores(Refused):
    """The rows of what is kept (a favourite), which schemes go on, and
    which page a frame's link is judged by."""

    def rows(self):
        shell_offered, shell_page = refusals("offered", "ShellRefused"), refusals("page", "ShellRefused")
        rows = [("Quick Directory, %s place" % url.split(":")[0], self.not_handed_on(self.quick_directory), url,
                 shell_offered) for url in LOCAL_PLACES]
        rows += [("typed page's %s link" % url.split(":")[0], self.cancelled_in_typed_page, url, shell_page)
                 for url in LOCAL_LINKS]
        rows += [
            ("a frame's first page in the community's page, sign-on URL", self.frame_in_community_page("frame"),
             SIGN_ON, SIGN_ON_SERVER),
            ("a frame's first page in the community's page, interaction link", self.frame_in_community_page("frame"),
             INTERACTION, refusals("server", "InteractionRefused")),
            ("an advert frame's link in the community's page, sign-on URL", self.advert_link, SIGN_ON,
             SIGN_ON_SERVER),
            ("an advert frame's link in the community's page, interaction link", self.advert_link, INTERACTION,
             refusals("server", "InteractionRefused")),
            ("Quick Directory's Make, interaction link", self.make_favorite, INTERACTION,
             [("favorites", "Added offered")]),
        ]
        return rows

    def cancelled_in_typed_page(self, row, url):
        """The user types a page; its link leads to url: the control is
        told to cancel it."""
        run = self.run
        entered = self.s.count(r"Tester entered %s " % TYPED_PAGE)
        browser_tool(run, "type", "ZuFrame", str(LOCATION), TYPED_PAGE)
        if not run.check(run.expect_server(r"Tester entered %s " % TYPED_PAGE, count=entered + 1),
                         "%s: the typed page was not shown" % row):
            return None

        def send():
            browser_control(run, "click " + url)
            run.check(run.wait(lambda: "Cancelled " + url in calls(run)),
                      "%s: the control was not told to cancel it: %r" % (row, calls(run)[-3:]))
        return send, True

    def community_page(self, row):
        """The server moves the user to a page of the chat server's host."""
        self.home()
        self.s("send Tester " + COMMUNITY_PAGE)
        return self.shown(row, COMMUNITY_PAGE)

    def frame_in_community_page(self, verb):
        """A frame of the community's page loads (verb frame) or follows a
        link to (frameclick) the row's URL: the frame's page is not the
        community's, whatever the page around it is."""
        def path(row, url):
            if not self.community_page(row):
                return None

            def send():
                browser_control(self.run, "%s %s" % (verb, url))
                self.run.check(self.run.wait(lambda: "FrameCancelled " + url in calls(self.run)),
                               "%s: the control was not told to cancel it: %r" % (row, calls(self.run)[-3:]))
            return send, True
        return path

    def advert_link(self, row, url):
        """An advert from another host in a frame of the community's page:
        it is shown, the place stays the community's page, and its link
        leads to the row's URL."""
        run = self.run
        if not self.community_page(row):
            return None
        browser_control(run, "frame " + AD)
        if not run.check(run.wait(lambda: "FrameLoaded " + AD in calls(run)), "%s: the advert was not shown" % row):
            return None

        def send():
            browser_control(run, "frameclick " + url)
            run.check(run.wait(lambda: "FrameCancelled " + url in calls(run)),
                      "%s: the control was not told to cancel it: %r" % (row, calls(run)[-3:]))
            # Everything the frame could have sent is at the server before a
            # request made now.
            asked = self.s.count(r"place list request from Tester: ")
            run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
            run.expect_server(r"place list request from Tester: ", count=asked + 1)
            run.standin("close", QUICK_DIRECTORY, "10")
            run.check(self.s.count(r"Tester entered " + re.escape(AD)) == 0,
                      "%s: the advert's frame moved the place to it" % row)
        return send, True


def case_stores(h):
    """What someone else chose keeps its origin where it is kept, and
    schemes and frames are judged as the browser uses them: a Quick
    Directory row that leads to a compiled help file, a page inside a
    program file or a scheme nobody listed is not handed to the browser
    control; a page the user typed may not link to the browser's local
    schemes; a frame inside the community's page is judged by its own page,
    so an advert from another host neither signs on nor carries out an
    interaction there, nor moves the place; the community's own frame
    still carries out its interaction. A Quick Directory row that is an
    interaction link, made a favourite, is kept in zuchat.txt with its
    origin and, chosen from the Favourites menu after a restart, looks
    nobody up."""
    run = Run(h, "url_origin_stores", SETTINGS)
    with beside_second_community(run) as second:
        run.start_in(LOBBY)
        table = Stores(run, second)
        run.run_cases([(name, functools.partial(table.run_row, name, path, url, records))
                       for name, path, url, records in table.rows()])

        def own_frame():
            if not table.community_page("own frame"):
                return
            browser_control(run, "frame " + OWN_FRAME)
            run.check(run.wait(lambda: "FrameLoaded " + OWN_FRAME in calls(run)), "the community's frame was not shown")
            browser_control(run, "frameclick " + CAROL)
            run.check(run.expect_server(r"search from Tester for carol"),
                      "the community's own frame's interaction link looked nobody up")
            run.check(run.server.count(r"Tester entered " + re.escape(OWN_FRAME)) == 0,
                      "the community's frame moved the place to it")

        run.run_cases([("calibration: the community's own frame", own_frame)])
        table.unchanged("after the rows")

        def favorite_after_restart():
            restart(run)
            kept = read(os.path.join(run.folder, "zuchat.txt")).replace("\r", "")
            run.check("*offered " + INTERACTION + " Offered\n" in kept, "zuchat.txt holds %r" % kept)
            run.mark()
            run.check(open_first_favorite(run), "the Favourites menu did not open its first favourite")
            table.expect_records("the favourite after a restart", refusals("offered", "InteractionRefused"))
            table.unchanged("the favourite after a restart")
        run.run_cases([("the server's row kept as a favourite, chosen after a restart", favorite_after_restart)])
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.finish()


def case_stores_calibration(h):
    """What the user may still do: the community's sign-on page's link signs
    on in the page view; a page the user typed, made a favourite, is kept in
    zuchat.txt as it always was and, chosen from the Favourites menu after
    a restart, is his own page again: its link to the second community
    switches there."""
    run = Run(h, "url_origin_stores_sign_on", SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    try:
        run.start("Place=" + LOBBY)
        run.require(run.wait(lambda: any(line.startswith("Navigate " + SIGN_ON_PAGE) for line in calls(run)), 60),
                    "the community's sign-on page was not shown")
        browser_control(run, "click " + SIGN_ON)
        run.check(run.expect_server(r"Mallory signed on as ", seconds=60), "the sign-on page's link did not sign on")
    finally:
        run.stop()
    run.finish()

    run = Run(h, "url_origin_stores_own", SETTINGS)
    with beside_second_community(run) as second:
        run.start_in(LOBBY)
        browser_tool(run, "type", "ZuFrame", str(LOCATION), TYPED_PAGE)
        run.require(run.expect_server(r"Tester entered %s" % TYPED_PAGE, seconds=30), "the typed page was not shown")
        run.mark()
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(FAVORITES_ADD))
        run.wait(lambda: run.ui_lines("favorites"), 10)
        restart(run)
        kept = read(os.path.join(run.folder, "zuchat.txt")).replace("\r", "")
        run.check(kept == "\t%s\n" % TYPED_PAGE, "zuchat.txt holds %r" % kept)
        entered = run.server.count(r"Tester entered %s" % TYPED_PAGE)
        run.check(open_first_favorite(run), "the Favourites menu did not open the user's favourite")
        run.require(run.expect_server(r"Tester entered %s" % TYPED_PAGE, seconds=30, count=entered + 1),
                    "the favourite did not lead to the typed page: %r" % calls(run)[-4:])
        # The page's link asks first; the user says Yes.
        run.answer_boxes("yes")
        browser_control(run, "click " + HOST_SWITCH)
        run.check(run.wait(lambda: second.count(r"sign-on of Mallory ") == 1, 60),
                  "the favourite page's link did not switch to the second community")
        run.check(run.ui_lines("gate Asked page", "| " + ASK_SWITCH), "the favourite page's link was not asked about")
        run.answer_boxes(None)


def quoted_url(request):
    """The URL of a "request WWW_OpenURL ITEM" line: the item's first
    field, a quoted string."""
    item = request.split(" ", 2)[2]
    return item[1:item.index('",')]


def start_to_sign_on_page(run, nav):
    """Starts the client in the lobby with Navigator and waits until the
    community's sign-on page is asked of Navigator; those requests."""
    run.start("Place=" + LOBBY)
    # A client that ends first ends the wait; what Wine printed as it ended
    # is in its output.
    ready = wait_value(lambda: "ready" in nav.lines(), bool, 60, alive=lambda: run.proc.poll() is None)
    run.require(ready, "Navigator did not start: it logged %r; zuchat printed %r" % (
        nav.lines()[-4:], read(os.path.join(run.folder, "zuchat.out"))[-300:]))
    asked = wait_value(lambda: [line for line in nav.lines()
                                if line.startswith('request WWW_OpenURL "%s' % SIGN_ON_PAGE)], bool, 60)
    run.require(asked, "the community's sign-on page was not asked of Navigator: %r" % nav.lines()[-6:])
    return asked


def case_stores_navigator(h):
    """In the Navigator view the community's sign-on page's link, which
    Navigator hands back from the window that shows it, still signs on."""
    from dde_test import Navigator, register_navigator, unregister_navigator
    register_navigator(h)
    run = Run(h, "url_origin_stores_navigator", NAVIGATOR_SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    # Navigator names its page window from its first answers on: the
    # client asks for the lobby as soon as it has entered, which may be
    # before any command of the test's reaches Navigator.
    os.environ["ZU_NAVIGATOR_WINDOW"] = str(PAGE_WINDOW)
    try:
        nav = Navigator(run)
        # The page is asked for with the user's nickname after it, in the
        # window Navigator named for the page view.
        asked = start_to_sign_on_page(run, nav)
        run.check(",,0x%X," % PAGE_WINDOW in asked[-1], "the sign-on page was asked for in no window of the "
                  "page view's: %r" % nav.lines()[-8:])
        # The page's link, from the window Navigator showed the page in,
        # comes right after Navigator reported the page: the client asks
        # for the window's page only after the link has reached it.
        page = quoted_url(asked[-1])
        nav.send("progress %s|Sign on ;; openurlin %d %s" % (page, PAGE_WINDOW, NAVIGATOR_SIGN_ON))
        run.check(run.expect_server(r"Mallory signed on as ", seconds=60),
                  "the sign-on page's link in Navigator did not sign on")
        run.stop()
        run.finish()
    finally:
        os.environ.pop("ZU_NAVIGATOR_WINDOW", None)
        run.stop()
        unregister_navigator()


def case_navigator_links_in_turn(h):
    """Two links clicked in Navigator while the client waits on Navigator's
    answer about the page: the community's sign-on page's link, then a
    popup's. Each is screened, in turn, as its own window's: the first
    signs on, the second is refused; neither is lost to the other."""
    navigator_links_while_waiting(h, "meanwhile", "url_origin_navigator_links")


def case_navigator_links_new_conversation(h):
    """The same links from a conversation Navigator opens only while the
    client waits on it: opening one asks the client's windows, which must
    answer inside the client's wait, not after it (before, the two programs
    waited on each other until the client gave up on its question)."""
    navigator_links_while_waiting(h, "meanwhilenew", "url_origin_navigator_new_conversation")


def navigator_links_while_waiting(h, verb, folder):
    from dde_test import Navigator, register_navigator, unregister_navigator
    register_navigator(h)
    run = Run(h, folder, NAVIGATOR_SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    os.environ["ZU_NAVIGATOR_WINDOW"] = str(PAGE_WINDOW)
    try:
        nav = Navigator(run)
        asked = start_to_sign_on_page(run, nav)
        page = quoted_url(asked[-1])
        popup_sign_on = "ZuS://signon?nickname=Eve&pswd=y"
        run.mark()
        # Navigator reports the page and keeps the client waiting for the
        # page's window information; both links come meanwhile.
        nav.send("holdinfo 3000 ;; %s 1000 %d %s %d %s ;; progress %s|Sign on"
                 % (verb, PAGE_WINDOW, NAVIGATOR_SIGN_ON, NO_VIEWS_WINDOW, popup_sign_on, page))
        handed = wait_value(lambda: [l for l in nav.lines() if l.startswith("meanwhile ")],
                            lambda lines: len(lines) >= 2, 60) or []
        run.require(len(handed) == 2 and all(" -> fail" not in l for l in handed),
                    "the links were not both handed back: %r" % nav.lines()[-8:])
        waiting = [l for l in nav.lines() if l.startswith(("meanwhile ", "answered WWW_GetWindowInfo"))]
        run.check(waiting[:2] == handed, "the links came after the client had its answer: %r" % waiting)
        run.check(run.expect_server(r"Mallory signed on as ", seconds=60),
                  "the sign-on page's link, followed by a popup's, was lost: %r" % run.ui_lines("browser"))
        run.expect_ui("gate Asked offered", "| Sign on to")
        run.expect_ui("gate No")
        run.check(not run.server.count(r"sign-on of Eve|Eve signed on"), "the popup's sign-on link signed on")
        run.stop()
        run.finish()
    finally:
        os.environ.pop("ZU_NAVIGATOR_WINDOW", None)
        run.stop()
        unregister_navigator()


# -- relays: a text keeps who chose it through the program that carries it ----
# A second start's sign-on URL, a file path the browser would open (on
# the command line or in a start file) and a server's interaction link:
# a command line is another program's however it arrives.
HAND_OVER_DAVE = "zus://signon?nickname=Dave&pswd=x"
START_FILE_SHARE = r"\\host\share\start.hta"
# Go To Room's code as the tracker sends a member's room (1553, its chooser
# "offered" in the high word), and a room that would switch community.
OFFERED_GO_TO = 1553 + 4 * 65536
# The same record from another program that names itself its chooser: it
# may switch community. A record that names no chooser is the directory
# program's, the community's, which may not.
PROGRAM_GO_TO = 1553 + 3 * 65536
SC_MINIMIZE, SC_RESTORE, WM_SYSCOMMAND = "0xF020", "0xF120", "0x112"
# A host of its own that the user gave the second community as its name.
THIRD = "127.0.0.3"


def second_start(run, *args):
    """zuchat.exe started again: it hands its command line to the running
    copy and ends."""
    subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe")] + list(args), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=run.env(), timeout=60)


def minimised(run):
    """Wine parks a minimised window far off screen."""
    code, out = run.standin_output("rect", "ZuFrame")
    return code == 0 and bool(out.strip()) and int(out.split(",")[0]) <= -3000


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Relays:
    """Each row hands a text along one relay and reads what it did: the
    servers' logs, the settings file, the browser control's calls, the
    stand-in directory window's records."""

    def __init__(self, run, second):
        self.run = run
        self.second = second
        self.refused = Refused(run, second)

    def rows(self):
        return [
            ("second start, sign-on URL", self.hand_over_sign_on),
            ("second start, file path", self.hand_over_file),
            ("second start's start file, share path", self.start_file_share),
            ("second start, interaction link", self.hand_over_interaction),
            ("the tracker's Go To Room, chat URL", self.tracker_room),
            ("1555 to another program's directory window", self.event_answer_to_stranger),
            # -- what the relays still do
            ("calibration: a second start's place opens and comes forward", self.hand_over_place),
            ("calibration: 1555 to our own directory program", self.event_answer_to_own),
            # Last: it leaves the home community.
            ("a chat URL naming a listed entry's display name", self.display_name),
        ]

    def hand_over_sign_on(self, row):
        run = self.run
        run.mark()
        second_start(run, "Place=" + HAND_OVER_DAVE)
        self.refused.expect_records(row, refusals(COMMAND_LINE, "SignOnRefused chat-url"))
        run.check(run.server.count(r"sign-on of Dave") == 0, "%s: the home server saw Dave sign on" % row)

    def hand_over_file(self, row):
        run = self.run
        run.mark()
        second_start(run, "Place=" + UNC)
        self.refused.expect_records(row, refusals(COMMAND_LINE, "ShellRefused"))
        loaded = [line for line in calls(run) if line.startswith("Navigate " + UNC)]
        run.check(not loaded, "%s: the browser control was asked %r" % (row, loaded))

    def start_file_share(self, row):
        """A start file a web page could leave, naming a file on a share
        that the browser would open as a program."""
        run = self.run
        path = os.path.join(run.folder, "start.zu")
        with open(path, "w", newline="") as f:
            f.write("Place=%s\r\n" % START_FILE_SHARE)
        run.mark()
        second_start(run, windows_path(path))
        self.refused.expect_records(row, refusals(COMMAND_LINE, "ShellRefused"))
        loaded = [line for line in calls(run) if line.startswith("Navigate " + START_FILE_SHARE)]
        run.check(not loaded, "%s: the browser control was asked %r" % (row, loaded))

    def hand_over_interaction(self, row):
        run = self.run
        run.mark()
        second_start(run, "Place=" + INTERACTION)
        self.refused.expect_records(row, refusals(COMMAND_LINE, "InteractionRefused"))
        run.check(run.server.count(r"search from \S+ for mallory") == 0, "%s: an interaction link looked mallory up" % row)

    def tracker_room(self, row):
        """The record the tracker sends for a member whose room is a chat
        URL naming the second community and Mallory: the user is asked,
        and after No nothing happens."""
        run, s = self.run, self.run.server
        run.mark()
        code = run.standin("send", "ZuFrame", str(OFFERED_GO_TO), SWITCH)
        run.check(code == 0, "%s: the record was not taken" % row)
        # Another community and a nickname: after the box's No nothing of
        # it applies.
        self.refused.expect_records(row, SWITCH_OFFERED)
        self.refused.unchanged(row)
        self.refused.home()

    def event_answer_to_stranger(self, row):
        run = self.run
        log = run.recorder("ZuDirectory")
        run.mark()
        run.check(run.standin("send", "ZuFrame", "1555", "") == 0, "%s: the record was not taken" % row)
        self.refused.expect_records(row, [("app", "DirectoryAnswerRefused")])
        run.check("nickname=" not in read(log), "%s: another program's window was told %r" % (row, read(log)))
        run.standin("close", "ZuDirectory", "10")
        run.wait(lambda: run.standin("find", "ZuDirectory") != 0, 20)

    def event_answer_to_own(self, row):
        """The directory program of zuchat's own folder (the recorder copied
        there as ZuDirectory.exe) gets the answer."""
        run = self.run
        program = os.path.join(run.folder, "ZuDirectory.exe")
        shutil.copy(os.path.join(run.h.standins, "standin.exe"), program)
        log = os.path.join(run.folder, "own-directory.log")
        out = open(os.path.join(run.folder, "own-directory.out"), "w")
        own = subprocess.Popen([WINE_EXEC, program, "window", "ZuDirectory", log, "120"], stdout=out,
                               stderr=subprocess.STDOUT, env=run.env(), stdin=subprocess.DEVNULL)
        try:
            if not run.check(run.wait(lambda: "ready" in read(log), 60), "%s: our directory did not start" % row):
                return
            run.check(run.standin("send", "ZuFrame", "1555", "") == 0, "%s: the record was not taken" % row)
            run.check(run.wait(lambda: "nickname=Tester" in read(log), 30),
                      "%s: our own directory program was not answered: %r" % (row, read(log)))
        finally:
            run.standin("close", "ZuDirectory", "10")
            try:
                own.wait(timeout=30)
            except subprocess.TimeoutExpired:
                own.kill()
                own.wait()

    def display_name(self, row):
        """The user called the second community by a name that is a host of
        its own (THIRD, where a third scripted server listens): a chat URL
        naming that name connects to the entry's address, never to the
        name."""
        run = self.run
        third = harness.Server(run.folder, host=THIRD, port=run.server.port, name="third")
        try:
            with open(os.path.join(run.folder, "zuserver.hst"), "w", newline="") as f:
                f.write("Home\t%s\r\n%s\t%s\r\n" % (HOME, THIRD, SECOND))
            third("place %s page" % ROOM)
            # Another program's switch asks first; the user says Yes.
            run.answer_boxes("yes")
            run.check(run.standin("send", "ZuFrame", str(PROGRAM_GO_TO), "Zu://?Community=%s&Place=%s" % (THIRD, ROOM)) == 0,
                      "%s: the record was not taken" % row)
            run.check(run.wait(lambda: self.second.count(r"conn \d+: from") > 0, 60),
                      "%s: the entry's address was not connected to" % row)
            run.check(third.count(r"conn \d+: from") == 0, "%s: the display name was connected to as a host" % row)
        finally:
            run.answer_boxes(None)
            third.stop()

    def hand_over_place(self, row):
        run, s = self.run, self.run.server
        run.standin("post", "ZuFrame", WM_SYSCOMMAND, SC_MINIMIZE)
        if not run.check(run.wait(lambda: minimised(run), 20), "%s: the window did not minimise" % row):
            return
        entered = s.count(r"Tester entered %s " % ROOM)
        second_start(run, "Place=" + ROOM)
        run.check(run.expect_server(r"Tester entered %s " % ROOM, count=entered + 1),
                  "%s: the running copy did not enter the place" % row)
        run.check(run.wait(lambda: not minimised(run), 20), "%s: the running copy did not come forward" % row)
        if minimised(run):
            run.standin("post", "ZuFrame", WM_SYSCOMMAND, SC_RESTORE)
        self.refused.home()


def case_relays(h):
    """Every relay of a text someone else chose, in one run beside the
    second community: a second start's command line and start file, the
    tracker's Go To Room, the event management request; then what they
    still do."""
    run = Run(h, "url_origin_relays", SETTINGS)
    with beside_second_community(run) as second:
        run.start_in(LOBBY)
        relays = Relays(run, second)
        run.run_cases([(name, functools.partial(row, name)) for name, row in relays.rows()])
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.check("Mallory" not in read(os.path.join(run.folder, "zuchat.ini")), "the settings file names Mallory")
        run.finish()


CASES = [
    ("refused", case_refused),
    ("configured", case_configured),
    ("sign_on_page", case_sign_on_page),
    ("calibration", case_calibration),
    ("notice_cancelled", case_notice_cancelled),
    ("navigator", case_navigator),
    ("interaction_boxes", case_interaction_boxes),
    ("stores", case_stores),
    ("stores_calibration", case_stores_calibration),
]


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
