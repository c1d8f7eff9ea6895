#!/usr/bin/python3
"""The strong powers (signing on with what a URL carries, connecting to
another community, storing a nickname) act at once only for the user's own
act and the program's own sign-on flow; whatever a page chose asks the user
first, in one box that names the account or the community, No the default:
the real zuchat.exe under Wine, in the control's view and in the Navigator
view (the stand-ins), beside a second scripted community on 127.0.0.2.

In each view the community's sign-on page (and in the control's view its
own redirect page) signs on with no box. Then pages that each view once
misjudged as the user's or the community's hand back a sign-on URL and a
chat URL to the second community: a foreign page's sign-on link, a
foreign page whose address holds "redirect" reached from a community page,
an open redirector on the community's host spelt "/Redirect", a page of
the host of the navigation started last, and in Navigator a hand-back
whose URL holds ",,41," (the page view's window). Each asks: after No the
home server sees no sign-on, the second community no connection and the
settings file keeps the nickname; after Yes the URL does what it asks. A
chat URL typed into the location bar switches with no box.

    power_gate_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import url_origin_test as o  # noqa: E402
from url_origin_test import harness, Run, browser_control, browser_tool, calls, nicknames  # noqa: E402

SIGN_ON_PAGE = o.SIGN_ON_PAGE
REDIRECT_PAGE = o.BASE + "redirect?to=signon"
COMMUNITY_PAGE = "http://%s/hall" % o.HOME
# The ways a page reaches the view that the views once took for the user's
# or the community's: (name, pages the server and the page lead through).
FOREIGN = "http://ads.example/landing"
FOREIGN_REDIRECT = "http://ads.example/redirect?to=x"
OPEN_REDIRECTOR = "http://%s/Redirect?to=http://ads.example/x" % o.HOME
TOURS = "http://tours.example/moved"
TOURS_NEXT = "http://tours.example/next"


def sign_on_url(nick):
    return "zus://signon?nickname=%s&pswd=x" % nick


def switch_url(nick):
    return "Zu://?Community=%s&Name=%s&Place=%s" % (o.SECOND, nick, o.ROOM)


def box_lines(run, pattern):
    return [line for line in run.boxes() if re.search(pattern, line)]


class Gate:
    """Sends a page's URL and answers its box No, then Yes."""

    def __init__(self, run, second, send):
        self.run, self.second, self.send = run, second, send
        self.rows = 0
        # Whom the server knows the user as: each Yes signs him on anew.
        self.user = "Tester"

    def asked(self, row, pattern):
        run = self.run
        return run.check(run.wait(lambda: box_lines(run, pattern)),
                         "%s: no box %r: %r" % (row, pattern, run.boxes()[-3:]))

    def sign_on(self, row):
        run = self.run
        self.rows += 1
        nick = "Eve%d" % self.rows
        before = nicknames(run)
        # No: nothing happens, nothing is stored.
        run.answer_boxes("no")
        run.mark()
        self.send(sign_on_url(nick))
        if self.asked(row, r"\|Sign on to \S+ as %s\?$" % nick):
            run.expect_ui("gate", "No")
        # A request the home server gets after anything the No let through.
        asked = run.server.count(r"place list request from ")
        run.standin("post", "ZuFrame", str(o.WM_COMMAND), str(o.QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from ", count=asked + 1)
        run.standin("close", o.QUICK_DIRECTORY, "10")
        run.check(run.server.count(r"sign-on of %s " % nick) == 0, "%s: No signed %s on" % (row, nick))
        run.check(nicknames(run) == before, "%s: after No the settings hold %r" % (row, nicknames(run)))
        # Yes: it signs on.
        run.answer_boxes("yes")
        run.mark()
        self.send(sign_on_url(nick))
        self.asked(row, r"\|Sign on to \S+ as %s\?$" % nick)
        if run.check(run.expect_server(r"%s signed on as " % nick, seconds=60), "%s: Yes did not sign %s on" % (row, nick)):
            self.user = nick
            run.expect_server(r"%s entered " % nick, seconds=60)
        run.answer_boxes(None)

    def switch(self, row, url_for=None):
        """The last row of a run: Yes leaves the home community."""
        url_for = url_for or switch_url
        run = self.run
        nick = "Frank"
        run.answer_boxes("no")
        run.mark()
        self.send(url_for(nick))
        if self.asked(row, r"\|Connect to the chat community at %s as %s\?$" % (re.escape(o.SECOND), nick)):
            run.expect_ui("gate", "No")
        asked = run.server.count(r"place list request from ")
        run.standin("post", "ZuFrame", str(o.WM_COMMAND), str(o.QUICK_DIRECTORY_COMMAND))
        run.expect_server(r"place list request from ", count=asked + 1)
        run.standin("close", o.QUICK_DIRECTORY, "10")
        run.check(self.second.count(r"conn \d+: from") == 0, "%s: No connected to the second community" % row)
        run.check("NickName=Frank" not in nicknames(run), "%s: No stored the nickname" % row)
        run.answer_boxes("yes")
        run.mark()
        self.send(url_for(nick))
        self.asked(row, r"\|Connect to the chat community at ")
        run.check(run.wait(lambda: self.second.count(r"sign-on of Frank ") >= 1, 60),
                  "%s: Yes did not connect to the second community as Frank" % row)
        run.answer_boxes(None)


def no_gate_box(run, what):
    run.check(not box_lines(run, r"\|(Sign on to|Connect to the chat community|Change your nickname)"),
              "%s asked: %r" % (what, run.boxes()[-3:]))


# -- the control's view ------------------------------------------------------------

def held(run, page):
    """The view holds page: shown, or held as a redirection's stop."""
    return run.wait(lambda: run.ui_lines("browser Shown", " " + page) or run.ui_lines("browser RedirectStop", page),
                    30)


def control_shows(run, gate, page, how):
    """The control shows page, led there by how ("server": the server moves
    the user; "click": the page shown links there)."""
    run.mark()
    if how == "server":
        run.server("send %s %s" % (gate.user, page))
    else:
        browser_control(run, "click " + page)
    return run.check(held(run, page), "%s was not shown" % page)


def case_control(h):
    run = Run(h, "power_gate_control", o.SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    with o.beside_second_community(run) as second:
        run.start("Place=" + o.LOBBY)
        run.require(run.wait(lambda: any(line.startswith("Navigate " + SIGN_ON_PAGE) for line in calls(run)), 60),
                    "the community's sign-on page was not shown")
        # The program's own flow: through the sign-on page's own redirect
        # page, its sign-on URL signs on with no box.
        browser_control(run, "redirect " + REDIRECT_PAGE)
        run.check(run.wait(lambda: run.ui_lines("browser RedirectStop")), "the redirect page was not held")
        browser_control(run, "click " + sign_on_url("Tester"))
        run.require(run.expect_server(r"Tester signed on as ", seconds=60), "the sign-on page did not sign on")
        run.require(run.expect_server(r"Tester entered ", seconds=60), "no place was entered after the sign-on")
        no_gate_box(run, "the community's sign-on page")
        gate = Gate(run, second, lambda url: browser_control(run, "click " + url))
        rows = [
            ("a foreign page", [(FOREIGN, "server")]),
            ("a foreign redirect page from a community page",
             [(COMMUNITY_PAGE, "server"), (FOREIGN_REDIRECT, "click")]),
            ("an open redirector on the community's host", [(OPEN_REDIRECTOR, "server")]),
            ("a page of the host of the last navigation", [(TOURS, "server"), (TOURS_NEXT, "click")]),
        ]
        for name, pages in rows:
            if all(control_shows(run, gate, page, how) for page, how in pages):
                gate.sign_on("control, " + name)
        control_shows(run, gate, FOREIGN, "server")
        gate.switch("control, a foreign page")
        run.finish()


def case_typed(h):
    """A chat URL typed into the location bar switches with no box."""
    run = Run(h, "power_gate_typed", o.SETTINGS)
    with o.beside_second_community(run) as second:
        run.start_in(o.LOBBY)
        run.mark()
        browser_tool(run, "type", "ZuFrame", str(o.LOCATION), switch_url("Gail"))
        run.check(run.wait(lambda: second.count(r"sign-on of Gail ") == 1, 60),
                  "the typed chat URL did not switch to the second community")
        no_gate_box(run, "the typed chat URL")
        run.finish()


# -- the Navigator view ------------------------------------------------------------

def case_navigator(h):
    from dde_test import Navigator, register_navigator, unregister_navigator
    register_navigator(h)
    run = Run(h, "power_gate_navigator", o.NAVIGATOR_SETTINGS, attributes=[(0, 1009, SIGN_ON_PAGE)])
    os.environ["ZU_NAVIGATOR_WINDOW"] = str(o.PAGE_WINDOW)
    try:
        with o.beside_second_community(run) as second:
            nav = Navigator(run)
            asked = o.start_to_sign_on_page(run, nav)
            page = o.quoted_url(asked[-1])
            # The program's own flow: the sign-on page's link signs on with
            # no box.
            nav.send("progress %s|Sign on ;; openurlin %d ZuS://signon?nickname=Tester&pswd=x" %
                     (page, o.PAGE_WINDOW))
            run.require(run.expect_server(r"Tester signed on as ", seconds=60),
                        "the sign-on page's link in Navigator did not sign on")
            run.require(run.expect_server(r"Tester entered ", seconds=60), "no place was entered after the sign-on")
            no_gate_box(run, "the community's sign-on page in Navigator")

            def shows(url, tag):
                nav.send("progress %s|%s" % (url, tag))
                return run.check(held(run, url), "%s was not shown" % url)

            def hand_back(url, window=o.PAGE_WINDOW):
                nav.send("openurlin %d %s" % (window, url.replace("zus://", "ZuS://")))

            gate = Gate(run, second, hand_back)
            rows = [
                ("a foreign page", [FOREIGN]),
                ("a foreign redirect page from a community page", [COMMUNITY_PAGE, FOREIGN_REDIRECT]),
                ("an open redirector on the community's host", [OPEN_REDIRECTOR]),
                ("a page of the host of the last navigation", [TOURS, TOURS_NEXT]),
            ]
            for name, pages in rows:
                run.mark()
                run.server("send %s %s" % (gate.user, pages[0]))
                # Navigator shows the server's page once the client asked for it.
                run.check(run.wait(lambda: run.ui_lines("browser NavigatorOpenUrl answered " + pages[0])),
                          "%s was not asked of Navigator" % pages[0])
                if all(shows(p, "P") for p in pages):
                    gate.sign_on("Navigator, " + name)
            # A hand-back whose URL holds the page view's window in its
            # quoted text, from a window no view shows.
            gate.send = lambda url: hand_back(url + "&z=,,%d," % o.PAGE_WINDOW, o.NO_VIEWS_WINDOW)
            gate.sign_on("Navigator, a quoted window number")
            gate.send = lambda url: nav.send("openurlin %d %s" % (o.PAGE_WINDOW, url))
            gate.switch("Navigator, a page's chat URL", lambda nick: o.NAVIGATOR_SWITCH % (o.SECOND, nick))
            run.finish()
    finally:
        os.environ.pop("ZU_NAVIGATOR_WINDOW", None)
        run.stop()
        unregister_navigator()


CASES = [("control", case_control), ("typed", case_typed), ("navigator", case_navigator)]

if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(o.registered_for(build, o.WINE_EXEC, lambda: harness.main(__doc__, CASES)))
