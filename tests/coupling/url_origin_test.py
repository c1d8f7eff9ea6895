#!/usr/bin/python3
"""Who chose a URL limits what it may do: the real zuchat.exe under Wine with
the stand-in browser control, at home (127.0.0.1) with a second listed
community (127.0.0.2, a second scripted server on the same port).

A sign-on URL naming Mallory and a chat URL that names the second community
and the nickname Mallory reach the client along every path someone else
chooses: a place the server moves the user into, a tour leader's place the
user follows, a broadcast link the user clicks, a Quick Directory row the
user opens and a member's e-mail address the user opens from the member
menu. None signs on, switches community or sets the nickname: each row
waits for the client's record of the refusal (or, for the e-mail address,
for the mail link reaching the browser), then reads the home server's log
(no sign-on of Mallory), the second server's (no connection at all) and the
settings file (the nickname is Tester's), which is read again after the
run. The calibration run shows that the same URLs still sign on and switch
when the user types them, gives them on a second start's command line, or
follows them from the community's sign-on page.

    url_origin_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))

import harness  # noqa: E402
from harness import Run, read, text, wait_value, WINE_EXEC  # noqa: E402
from standin_control import calls, registered_for  # noqa: E402
from community_switch_test import HOME, LOBBY, ROOM, SECOND, second_community  # noqa: E402
from broadcast_test import Broadcasts, click as mouse_click  # noqa: E402
from room_windows import member_at  # noqa: E402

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
TOUR_PANE = 338
# No leave-community notice: a switch the old code let through goes on
# without a dialog standing in the way.
SETTINGS = harness.settings(width=760, height=560, more="[Exit]\nShowExitDialog=0\n")


def browser_tool(run, *args):
    out = subprocess.run([WINE_EXEC, os.path.join(run.h.standins, "browsertool.exe")] + list(args),
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
    return out.stdout.decode("latin-1").replace("\r", "")


def nicknames(run):
    """The nicknames the settings file holds."""
    lines = read(os.path.join(run.folder, "zuchat.ini")).replace("\r", "").split("\n")
    return sorted(set(line for line in lines if line.startswith("NickName=")))


class Refused:
    """The run of the refused rows: each row sends the URL along its path and
    waits for what shows the client handled it."""

    def __init__(self, run, second):
        self.run = run
        self.s = run.server
        self.second = second
        self.broadcasts = Broadcasts(run)
        self.sent = 0

    def unchanged(self, row):
        run = self.run
        run.check(run.server.count(r"sign-on of Mallory") == 0, "%s: the home server saw Mallory sign on" % row)
        run.check(self.second.count(r"conn \d+: from") == 0, "%s: a connection reached the second community" % row)
        run.check(nicknames(run) == ["NickName=Tester"], "%s: the settings file holds %r" % (row, nicknames(run)))

    def refused(self, row, send, *records):
        """Sends the row's URL, waits for each (prefix, tokens) record, then
        checks that nothing changed."""
        run = self.run
        run.mark()
        send()
        for prefix, *tokens in records:
            if not run.wait(lambda: run.ui_lines(prefix, *tokens)):
                run.fail("%s: no ui.log line %r with %r" % (row, prefix, tokens))
        self.unchanged(row)

    def home(self):
        """The server puts the user back in the lobby's chat room."""
        entered = self.s.count(r"Tester entered %s " % LOBBY)
        self.s("send Tester %s 2700 2700" % LOBBY)
        self.run.require(self.run.expect_server(r"Tester entered %s " % LOBBY, count=entered + 1),
                         "the server could not put the user back in the lobby")

    # -- the server -------------------------------------------------------------
    def server_move(self):
        self.refused("server move, sign-on URL", lambda: self.s("send Tester " + SIGN_ON),
                     ("browser", "SignOnRefused server"))
        self.home()
        self.refused("server move, chat URL", lambda: self.s("send Tester " + SWITCH),
                     ("browser", "SwitchRefused chat-url server"), ("browser", "NicknameRefused chat-url server"))
        self.home()

    def tour(self):
        run, s = self.run, self.s
        s("bot guide")
        s("group tour1 513 %s 7000 7000 11" % LOBBY)
        s("into guide tour1")
        for row, url, records in (
                ("tour leader, sign-on URL", SIGN_ON, [("browser", "SignOnRefused server")]),
                ("tour leader, chat URL", SWITCH, [("browser", "SwitchRefused chat-url server"),
                                                    ("browser", "NicknameRefused chat-url server")])):
            s("into Tester tour1")
            run.expect_pane(text(TOUR_PANE))
            self.refused(row, lambda: run.check(s("tourgo tour1 " + url) == "1", "the tour has no follower"),
                         *records)
            self.home()

    # -- chosen by the server or another member, opened by the user --------------
    def broadcast(self):
        run = self.run
        for row, link, records in (
                ("broadcast, sign-on URL", SIGN_ON, [("broadcast", "LinkRefused")]),
                ("broadcast, chat URL", SWITCH, [("broadcast", "LinkRefused")]),
                ("broadcast, web chat URL", WEB_SWITCH, [("browser", "SwitchRefused chat-url offered"),
                                                         ("browser", "NicknameRefused chat-url offered")])):
            self.sent += 1
            words = "origin row %d" % self.sent
            self.s("broadcast 1 60 0 0 link=%s %s" % (link, words))
            self.broadcasts.wait_lines(lambda l: len(l) == 2 and l[1] == words, "%s: the pane lacks it" % row)
            self.broadcasts.show_pane()
            _, _, _, lines = self.broadcasts.parts()
            if not run.check(len(lines) == 2, "%s: no text line to click" % row):
                continue
            line = lines[1]
            self.refused(row, lambda: mouse_click(line.left + 8, line.top + line.height // 2), *records)

    def quick_directory(self):
        run = self.run
        for row, url, records in (
                ("Quick Directory, sign-on URL", SIGN_ON, [("browser", "SignOnRefused offered")]),
                ("Quick Directory, chat URL", SWITCH, [("browser", "SwitchRefused chat-url offered"),
                                                        ("browser", "NicknameRefused chat-url offered")])):
            self.s("places 0")
            self.s("placeentry %s 0x800 1 0 20 0 Offered" % url)
            asked = self.s.count(r"place list request from Tester: 0 100 1")
            run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
            run.expect_server(r"place list request from Tester: 0 100 1", count=asked + 1)
            status = wait_value(lambda: browser_tool(run, "text", QUICK_DIRECTORY, "0xE801").strip(),
                                lambda t: t.startswith(url), 30)
            if not run.check(status, "%s: the row is not chosen" % row):
                continue
            self.refused(row, lambda: browser_tool(run, "click", QUICK_DIRECTORY, str(QUICK_DIRECTORY_GO)), *records)

    def member_mail(self):
        run, s = self.run, self.s
        s("bot mailer")
        s("texts mailer Mail Order|Here|" + MAIL)
        s("join mailer %s 3000 6000" % LOBBY)
        found = []
        run.wait(lambda: found.append(member_at(run, 3000, 6000)) or found[-1])
        mailer = found[-1] if found else None
        if not run.check(mailer is not None, "no member window for the mailer"):
            return

        def send():
            run.standin("command", "%x" % mailer.handle, str(MAIL_COMMAND))
            # A mail address goes to the browser (and the shell) as it is.
            run.check(run.wait(lambda: any(line.startswith("Navigate mailto:" + MAIL) for line in calls(run))),
                      "member e-mail: the mail link did not reach the browser: %r" % calls(run)[-4:])
        self.refused("member e-mail, chat URL", send)


def case_refused(h):
    run = Run(h, "url_origin_refused", SETTINGS)
    second = None
    try:
        second = second_community(run)
        run.start_in(LOBBY)
        rows = Refused(run, second)
        run.run_cases([("member e-mail", rows.member_mail), ("server move", rows.server_move),
                       ("tour follower", rows.tour), ("broadcast link", rows.broadcast),
                       ("Quick Directory row", rows.quick_directory)])
        # The client still asks the home server: a request made now reaches
        # it after anything the rows could have started.
        asked = run.server.count(r"place list request from Tester: ")
        run.standin("post", "ZuFrame", str(WM_COMMAND), str(QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from Tester: ", count=asked + 1)
        rows.unchanged("after the rows")
        run.stop()
        run.check(nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % nicknames(run))
        run.check("Mallory" not in read(os.path.join(run.folder, "zuchat.ini")), "the settings file names Mallory")
        run.finish()
    finally:
        run.stop()
        if second is not None:
            second.stop()


def case_calibration(h):
    """The user's own paths keep their power: the community's sign-on page
    leads to a sign-on, a typed sign-on URL and a second start's command
    line sign on, and a typed chat URL switches community."""
    run = Run(h, "url_origin_own", SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    second = None
    try:
        second = second_community(run)
        run.start("Place=" + LOBBY)
        run.require(run.wait(lambda: any(line.startswith("Navigate " + SIGN_ON_PAGE) for line in calls(run)), 60),
                    "the community's sign-on page was not shown")
        run.standin("send", "ZuBrowserStandIn", "0", "click " + SIGN_ON)
        run.require(run.expect_server(r"Mallory signed on as ", seconds=60), "the sign-on page's link did not sign on")
        browser_tool(run, "type", "ZuFrame", str(LOCATION), "zus://signon?nickname=Carol&pswd=y")
        run.expect_server(r"sign-on of Carol ")
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Place=zus://signon?nickname=Dave"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        run.expect_server(r"sign-on of Dave ")
        browser_tool(run, "type", "ZuFrame", str(LOCATION), SWITCH)
        run.check(run.wait(lambda: second.count(r"sign-on of Mallory ") == 1, 60),
                  "the typed chat URL did not sign Mallory on to the second community")
        # Home signs on through its sign-on page again: the connection shows
        # the switch.
        home = run.server.count(r"conn \d+: from")
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Community=" + HOME, "Place=" + LOBBY],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        run.check(run.wait(lambda: run.server.count(r"conn \d+: from") > home, 60),
                  "a second start's command line did not switch back home")
        run.finish()
    finally:
        run.stop()
        if second is not None:
            second.stop()


CASES = [
    ("refused", case_refused),
    ("calibration", case_calibration),
]


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
