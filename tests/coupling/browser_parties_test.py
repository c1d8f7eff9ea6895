#!/usr/bin/python3
"""Both browser views judge a page by the party that chose it, and when
they cannot tell which of several did, by the lowest of them: the real
zuchat.exe under Wine with the stand-in Navigator and the stand-in control.
Whatever the judgment, a page's sign-on URL or nickname asks the user
first (the box's default, No, here); where a page signs on below, the
user said Yes.

In the Navigator view, with the user's own typed page shown, a page the
server moved the user to that Navigator shows on another host, with its
host in another case, or late after another page, is the server's: the
chat URL it hands back may not set the nickname. A document of another
host that Navigator echoes inside the window of the community's page takes
the page's power to sign on away until the next page; the community's
next page signs on. In the control's view, a redirect page on the
community's host that another host's page led to passes on no more than
that page, in either view: its sign-on link signs nobody on, while the
community's own page through the same redirect page signs on. A site the
user typed that sent its page on within itself lends nothing to a later
page of its host that the server's page leads to. A server's move that the
control reports in its own spelling (host case, default port, dot
segments) is the server's, and a typed page in another spelling is the
user's.

    browser_parties_test.py --build WIN32_TREE
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import url_origin_test as o  # noqa: E402
from url_origin_test import harness, registered_for, WINE_EXEC  # noqa: E402

# A chat URL that would set the nickname, handed back from a page.
EVE = "ZuS://signon?ZuURL=1&Name=Eve"
TYPED = "http://mine.example/page"


def navigator_case(h, folder, body):
    """Runs body(run, nav) in a run with the stand-in Navigator, which the
    client has signed on with and which names its page window."""
    from dde_test import Navigator, register_navigator, unregister_navigator
    register_navigator(h)
    run = o.Run(h, folder, o.NAVIGATOR_SETTINGS)
    try:
        nav = Navigator(run)
        run.start("Place=" + o.LOBBY)
        run.require(run.expect_server(r"tester signed on as ", seconds=60), "zuchat did not sign on")
        # The start's own place comes first: a move the server sends before
        # it is a race of the case, not a page of the body's.
        run.require(run.expect_server(r"tester entered %s " % o.LOBBY, seconds=60), "the start's place was not entered")
        nav.send("window %d" % o.PAGE_WINDOW)
        body(run, nav)
    finally:
        run.stop()
        unregister_navigator()


def asked_of(run, nav, url):
    """Waits until the client asked Navigator for url."""
    run.require(run.wait(lambda: any(line.startswith('request WWW_OpenURL "%s",' % url) for line in nav.lines()), 30),
                "%s was not asked of Navigator: %r" % (url, nav.lines()[-6:]))


def navigator_shows(run, nav, url, who, tag="P"):
    """Navigator shows url in the page window; the client records it as who's."""
    nav.send("progress %s|%s" % (url, tag))
    return run.check(run.wait(lambda: run.ui_lines("browser Shown %s %s" % (who, url)), 30),
                     "%s was not shown as %s's: %r" % (url, who, run.ui_lines("browser Shown")))


def user_page(run, nav):
    """The user types a page and Navigator shows it: the page before is the
    user's, and the user is in its place."""
    run.mark()
    entered = run.server.count(r"tester entered %s " % TYPED)
    nav.type_url(TYPED)
    asked_of(run, nav, TYPED)
    navigator_shows(run, nav, TYPED, "own")
    run.require(run.expect_server(r"tester entered %s " % TYPED, count=entered + 1),
                "the typed page's place was not entered")


def navigator_hands_back_eve(run, what):
    """The page window hands back a chat URL that would set the nickname:
    the server's page may not."""
    run.standin("send", "ZuNavigatorStandIn", "0", "openurlin %d %s" % (o.PAGE_WINDOW, EVE))
    run.check(run.wait(lambda: run.ui_lines("gate Asked server", "| Change your nickname to Eve?"), 30),
              "%s: the chat URL's nickname was not asked about: %r" % (what, run.ui_lines("gate")))
    run.check(run.wait(lambda: run.ui_lines("gate No"), 30), "%s: the box was not answered No" % what)


def ends_without_eve(run):
    """Ends the run: no chat URL handed back set the nickname."""
    run.stop()
    run.check("NickName=Eve" not in o.nicknames(run), "the settings file holds %r" % o.nicknames(run))
    run.finish()


def case_navigator_lowest_party(h):
    """The server moves the user, whose own page is shown, to a page that
    Navigator shows on another host, with its host in another case, or
    late after another page: each is the server's, and so is its chat
    URL, which sets no nickname; so is a chat URL the move sends Navigator
    on to before any page shows."""
    forms = [
        ("another host", "http://tours.example/moved2", ["http://landing.example/x"]),
        ("host in another case", "http://Tours.example/moved3", ["http://tours.example/moved3"]),
        ("shown late", "http://tours.example/late", ["http://ads.example/first", "http://tours.example/late"]),
    ]

    def body(run, nav):
        for name, move, shown in forms:
            user_page(run, nav)
            run.mark()
            run.server("send Tester " + move)
            asked_of(run, nav, move)
            for page in shown:
                if not navigator_shows(run, nav, page, "server", "S"):
                    break
            navigator_hands_back_eve(run, name)
        # The server moves the user on from his own page to one that sends
        # Navigator straight on to a chat URL, which it hands back from the
        # page window before it shows anything: the server's, not the
        # user's page's.
        user_page(run, nav)
        run.mark()
        run.server("send Tester http://tours.example/bounce")
        asked_of(run, nav, "http://tours.example/bounce")
        navigator_hands_back_eve(run, "a move sent on to a chat URL")
        # What still works: the site the user typed sends its page on
        # within itself, and that page is the user's navigation's.
        run.mark()
        nav.type_url("http://typed.example/")
        asked_of(run, nav, "http://typed.example/")
        navigator_shows(run, nav, "http://typed.example/welcome", "page")
        ends_without_eve(run)

    navigator_case(h, "parties_navigator", body)


def server_page_signs_on(run, nav, page, title, what, *echoes):
    """The server moves the user to the community's page, Navigator shows
    it, echoes each of echoes as the window's page, and hands back the
    sign-on link from the window: it signs on."""
    run.mark()
    run.server("send Tester " + page)
    asked_of(run, nav, page)
    navigator_shows(run, nav, page, "server", title)
    for echo in echoes:
        nav.send("progress %s|Redirect" % echo)
    # No sign-on of the program's waits: the community's page too asks the
    # user first, and Yes signs on.
    run.answer_boxes("yes")
    nav.send("openurlin %d %s" % (o.PAGE_WINDOW, o.NAVIGATOR_SIGN_ON))
    run.check(run.expect_server(r"Mallory signed on as ", seconds=60),
              "%s did not sign on: %r" % (what, run.ui_lines("gate")))
    run.check(run.ui_lines("gate Asked", "| Sign on to"), "%s signed on unasked" % what)
    run.answer_boxes(None)


AD = "http://ads.example/ad"
COMMUNITY_NEXT = "http://%s/lounge" % o.HOME


def case_navigator_frame_echo(h):
    """An advert of another host that Navigator echoes inside the window of
    the community's page takes the page's power to sign on away: the
    sign-on link handed back from that window signs nobody on. The
    community's next page has it again: its sign-on link signs on."""

    def body(run, nav):
        s = run.server
        run.mark()
        s("send Tester " + o.COMMUNITY_PAGE)
        asked_of(run, nav, o.COMMUNITY_PAGE)
        navigator_shows(run, nav, o.COMMUNITY_PAGE, "server", "Hall")
        nav.send("frameecho " + AD)
        run.check(run.wait(lambda: run.ui_lines("browser NavigatorFrame " + AD), 30),
                  "the advert's echo did not reach the view")
        nav.send("openurlin %d %s" % (o.PAGE_WINDOW, o.NAVIGATOR_SIGN_ON))
        run.check(run.wait(lambda: run.ui_lines("gate No"), 30),
                  "the sign-on link under the advert was not asked about: %r" % run.ui_lines("gate"))
        run.check(s.count(r"Mallory signed on as ") == 0, "the sign-on link under the advert signed Mallory on")
        server_page_signs_on(run, nav, COMMUNITY_NEXT, "Lounge", "the community's next page's sign-on link")
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_frame", body)


FOREIGN = "http://ads.example/landing"
OPEN_REDIRECT = "http://%s/redirect?to=signon" % o.HOME


def shown_in_control(run, page):
    return run.check(run.wait(lambda: o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == page),
                     "the page %s is not shown" % page)


def case_control_redirect_stop(h):
    """A page of another host leads to a redirect page on the community's
    host, which goes on to a sign-on URL: the stop passes on no more than
    the page that led there, and nobody signs on. The community's own page
    through the same redirect page signs on."""
    run = o.Run(h, "parties_control_redirect", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        for page, signs_on in ((FOREIGN, False), (o.COMMUNITY_PAGE, True)):
            run.mark()
            s("send Tester " + page)
            if not shown_in_control(run, page):
                break
            o.browser_control(run, "click " + OPEN_REDIRECT)
            run.require(run.wait(lambda: any(line == "Click " + OPEN_REDIRECT for line in o.calls(run))),
                        "the redirect page was not loaded")
            # Neither is the program's own sign-on: each asks, and the
            # user says Yes only to the community's page.
            run.answer_boxes("yes" if signs_on else "no")
            o.browser_control(run, "click " + o.SIGN_ON)
            run.check(run.wait(lambda: run.ui_lines("gate Asked", "| Sign on to")),
                      "the redirect page's sign-on URL was not asked about: %r" % run.ui_lines("gate"))
            if signs_on:
                run.check(run.expect_server(r"Mallory signed on as ", seconds=60),
                          "the community's page through its redirect page did not sign on")
            else:
                run.check(run.wait(lambda: run.ui_lines("gate No")), "the box was not answered No")
                run.check(s.count(r"Mallory signed on as ") == 0, "the redirect page signed Mallory on")
        run.finish()
    finally:
        run.stop()


def case_navigator_redirect_stop(h):
    """The user's own page of another host leads Navigator to a redirect
    page on the community's host, which hands back a sign-on URL: the stop
    passes on no more than the page that led there, stays out of the
    location, and nobody signs on. The community's own page through the
    same redirect page signs on."""

    def body(run, nav):
        s = run.server
        user_page(run, nav)
        run.mark()
        nav.send("progress %s|Redirect" % OPEN_REDIRECT)
        nav.send("openurlin %d %s" % (o.PAGE_WINDOW, o.NAVIGATOR_SIGN_ON))
        run.check(run.wait(lambda: run.ui_lines("gate No"), 30),
                  "the redirect page's sign-on URL was not asked about: %r" % run.ui_lines("gate"))
        run.check(s.count(r"Mallory signed on as ") == 0, "the redirect page signed Mallory on")
        run.check(not run.ui_lines("browser Shown", OPEN_REDIRECT),
                  "the redirect page was shown as a page: %r" % run.ui_lines("browser Shown"))
        server_page_signs_on(run, nav, o.COMMUNITY_PAGE, "Hall", "the community's page through its redirect page",
                             OPEN_REDIRECT)
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_redirect", body)


def case_navigator_stale_navigation(h):
    """The user types a site that sends its page on within itself: that
    page is the user's navigation's, which ends there. A page of the same
    site that the server's page later leads Navigator to is the server's,
    and its chat URL sets no nickname."""

    def body(run, nav):
        run.mark()
        nav.type_url("http://typed.example/")
        asked_of(run, nav, "http://typed.example/")
        entered = run.server.count(r"tester entered http://typed\.example/welcome ")
        navigator_shows(run, nav, "http://typed.example/welcome", "page")
        # The page's place is entered before the server moves the user, so
        # the move meets a settled client, not its own entry under way.
        run.require(run.expect_server(r"tester entered http://typed\.example/welcome ", count=entered + 1, seconds=60),
                    "the typed page's place was not entered")
        run.mark()
        run.server("send Tester http://tours.example/stale")
        asked_of(run, nav, "http://tours.example/stale")
        navigator_shows(run, nav, "http://tours.example/stale", "server", "S")
        run.mark()
        navigator_shows(run, nav, "http://typed.example/other", "server", "T")
        navigator_hands_back_eve(run, "the typed site's page after the server's")
        ends_without_eve(run)

    navigator_case(h, "parties_navigator_stale", body)


INTERRUPTED = "http://tours.example/interrupted"
TYPED_AGAIN = "http://mine.example/again"


def case_navigator_interrupted_move(h):
    """The server moves the user, who types another page before the
    server's shows; Navigator then shows the server's page all the same:
    it is the server's, not the user's, and its chat URL sets no
    nickname."""

    def body(run, nav):
        user_page(run, nav)
        run.mark()
        run.server("send Tester " + INTERRUPTED)
        asked_of(run, nav, INTERRUPTED)
        nav.type_url(TYPED_AGAIN)
        asked_of(run, nav, TYPED_AGAIN)
        navigator_shows(run, nav, INTERRUPTED, "server", "S")
        navigator_hands_back_eve(run, "the server's page shown after the user's own start")
        ends_without_eve(run)

    navigator_case(h, "parties_navigator_interrupted", body)


MOVE_DURING_ENTRY = "http://tours.example/during"


def case_navigator_move_during_entry(h):
    """The server moves the user while the entry of the page he typed is
    still under way: the server's move wins. Navigator is asked for the
    server's page, shows it as the server's, and the user ends in its
    place, not in the typed page's whose entry was answered after."""

    def body(run, nav):
        s = run.server
        run.mark()
        s("holdenter")
        nav.type_url(TYPED)
        asked_of(run, nav, TYPED)
        navigator_shows(run, nav, TYPED, "own")
        run.require(run.expect_server(r"held the entry of tester into %s" % TYPED, seconds=60),
                    "the typed page's entry was not asked for")
        run.mark()
        moved = s.count(r"tester entered %s " % MOVE_DURING_ENTRY)
        s("send Tester " + MOVE_DURING_ENTRY)
        asked_of(run, nav, MOVE_DURING_ENTRY)
        navigator_shows(run, nav, MOVE_DURING_ENTRY, "server", "S")
        asked = len(nav.lines())
        s("release")
        # The entry asked for before the move is answered after it: the
        # user, who saw the server's move, is put back where it took him,
        # still connected, and Navigator stays on the server's page.
        run.require(run.expect_server(r"tester entered %s " % MOVE_DURING_ENTRY, count=moved + 2, seconds=60),
                    "the user was not put back in the server's place: %r" % run.ui_lines("place"))
        run.check(not run.ui_lines("place Disconnected"), "the late answer cut the connection")
        run.check(not any(line.startswith('request WWW_OpenURL "%s",' % TYPED) for line in nav.lines()[asked:]),
                  "Navigator was sent back to the typed page: %r" % nav.lines()[asked:])
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_move_entry", body)


# The server's move and the control's spelling of it; a typed page and its.
SPELLINGS = [
    ("server", "http://Tours.EXAMPLE:80/a/../moved", "http://tours.example/moved"),
    ("own", "http://MINE.example:80/./page", "http://mine.example/page"),
]


def case_control_spelling(h):
    """The control reports the page the client asked for in its own
    spelling: a server's move is still the server's, whose chat URL sets no
    nickname, and a typed page is still the user's."""
    run = o.Run(h, "parties_control_spelling", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), TYPED)
        run.require(shown_in_control(run, TYPED), "the typed page was not shown")
        for who, asked, spelled in SPELLINGS:
            run.mark()
            o.browser_control(run, "spellnext " + spelled)
            if who == "server":
                s("send Tester " + asked)
            else:
                o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), asked)
            run.check(run.wait(lambda: run.ui_lines("browser Shown %s %s" % (who, spelled)), 30),
                      "%s's page in the control's spelling was not %s's: %r"
                      % (who, who, run.ui_lines("browser Shown")))
            if who == "server":
                o.browser_control(run, "click " + EVE)
                run.check(run.wait(lambda: run.ui_lines("gate Asked server", "| Change your nickname to Eve?"), 30),
                          "the chat URL of the server's page was not asked about: %r" % run.ui_lines("gate"))
        ends_without_eve(run)
    finally:
        run.stop()


# A link that spells a window inside its own text: Navigator quotes the
# URL, and a comma or a quote inside it is the URL's, not a field's.
SPOOFS = ["ZuS://signon?nickname=Mallory&pswd=x&z=,,%d," % o.PAGE_WINDOW,
          'ZuS://signon?nickname=Mallory&pswd=x&z=",,%d,"' % o.PAGE_WINDOW,
          'ZuS://signon?nickname=Mallory&pswd=x&z=\\",,%d,' % o.PAGE_WINDOW]


def case_navigator_quoted_fields(h):
    """With the community's page in the page view's window, a window no
    view shows hands back sign-on links whose text spells that window
    after commas (and quotes, and a backslash before a quote): each is
    read whole, as the link of the window Navigator names, never of the
    one inside its text, and signs nobody on."""

    def body(run, nav):
        s = run.server
        run.mark()
        s("send Tester " + o.COMMUNITY_PAGE)
        asked_of(run, nav, o.COMMUNITY_PAGE)
        navigator_shows(run, nav, o.COMMUNITY_PAGE, "server", "Hall")
        for spoof in SPOOFS:
            run.mark()
            nav.send("openurlin %d %s" % (o.NO_VIEWS_WINDOW, spoof))
            # The record names the window and the length of the URL read.
            read = "NavigatorHandBack 0x%X navigator no-view %d" % (o.NO_VIEWS_WINDOW, len(spoof))
            run.check(run.wait(lambda: run.ui_lines("browser", read), 30),
                      "%s: not read whole from the window Navigator named: %r"
                      % (spoof, run.ui_lines("browser NavigatorHandBack")))
            run.check(not run.ui_lines("browser", "NavigatorHandBack 0x%X " % o.PAGE_WINDOW),
                      "%s: the window was read inside the URL" % spoof)
            # The link is screened once it has been read: a page's sign-on
            # asks first, and the box's default (No) signs nobody on.
            run.check(run.wait(lambda: run.ui_lines("gate", "Asked"), 30),
                      "%s: the link was not asked about: %r" % (spoof, run.ui_lines("browser")))
            run.check(run.wait(lambda: [b for b in run.boxes() if re.search(r"\|Sign on to \S+ as Mallory\?$", b)], 30),
                      "%s: no box asked to sign Mallory on: %r" % (spoof, run.boxes()[-3:]))
            run.check(run.wait(lambda: run.ui_lines("gate", "No"), 30),
                      "%s: the box was not answered No: %r" % (spoof, run.ui_lines("gate")))
            run.check(s.count(r"Mallory signed on as ") == 0, "%s signed Mallory on" % spoof)
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_quoted", body)


# A chat URL whose place holds commas and quotes.
COMMA_PLACE = 'http://tours.example/a,,%d,"b"' % o.NO_VIEWS_WINDOW


def case_control_comma_place(h):
    """A chat URL whose place holds commas and quotes, clicked on the
    community's page in the control's view, enters that place whole."""
    run = o.Run(h, "parties_control_comma", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        run.mark()
        s("send Tester " + o.COMMUNITY_PAGE)
        run.require(shown_in_control(run, o.COMMUNITY_PAGE), "the community's page was not shown")
        entered = s.count(r"tester entered %s " % re.escape(COMMA_PLACE))
        o.browser_control(run, "click Zu://?Place=" + COMMA_PLACE)
        run.check(run.expect_server(r"tester entered %s " % re.escape(COMMA_PLACE), count=entered + 1, seconds=60),
                  "the place with commas was not entered whole: %r" % run.ui_lines("browser"))
        run.finish()
    finally:
        run.stop()


# The redirection's stop in the spellings its server reads as the same.
REDIRECT_SPELLINGS = ["http://%s/Redirect?to=signon" % o.HOME, "http://%s/%%72edirect?to=signon" % o.HOME]


def case_navigator_redirect_spellings(h):
    """Navigator shows a redirect page in another case of its letters or
    with a letter escaped: it is the redirection's stop, no page of its
    own, as in its plain spelling."""

    def body(run, nav):
        user_page(run, nav)
        for stop in REDIRECT_SPELLINGS:
            run.mark()
            nav.send("progress %s|Redirect" % stop)
            run.check(run.wait(lambda: run.ui_lines("browser RedirectStop", stop), 30),
                      "%s was not taken for a redirection's stop: %r" % (stop, run.ui_lines("browser")))
            run.check(not run.ui_lines("browser Shown", stop),
                      "%s was shown as a page: %r" % (stop, run.ui_lines("browser Shown")))
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_redirect_spellings", body)


def case_control_redirect_spellings(h):
    """The control loads a redirect page in those spellings from the
    community's page: each is the redirection's stop, not a page."""
    run = o.Run(h, "parties_control_redirect_spellings", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        for stop in REDIRECT_SPELLINGS:
            run.mark()
            s("send Tester " + FOREIGN)
            if not shown_in_control(run, FOREIGN):
                break
            run.mark()
            o.browser_control(run, "click " + stop)
            run.check(run.wait(lambda: run.ui_lines("browser RedirectStop", stop), 30),
                      "%s was not taken for a redirection's stop: %r" % (stop, run.ui_lines("browser")))
            run.check(not run.ui_lines("browser Shown", stop),
                      "%s was shown as a page: %r" % (stop, run.ui_lines("browser Shown")))
        run.finish()
    finally:
        run.stop()


# A page the user types as "host:port/path", and the address the browser
# shows it at.
HOST_PORT_TYPED = "mine.example:8080/page"
HOST_PORT_SHOWN = "http://mine.example:8080/page"


def case_navigator_host_port(h):
    """The user, on a page the server chose, types a page as host, port
    and path: Navigator shows it with its scheme, and it is the user's own
    page, not judged by the server's before it."""

    def body(run, nav):
        s = run.server
        run.mark()
        s("send Tester http://tours.example/before")
        asked_of(run, nav, "http://tours.example/before")
        navigator_shows(run, nav, "http://tours.example/before", "server", "S")
        run.mark()
        nav.type_url(HOST_PORT_TYPED)
        asked_of(run, nav, HOST_PORT_TYPED)
        navigator_shows(run, nav, HOST_PORT_SHOWN, "own")
        run.stop()
        run.finish()

    navigator_case(h, "parties_navigator_host_port", body)


def case_control_host_port(h):
    """The same typed page in the control's view, which reports it with
    its scheme: the user's own page."""
    run = o.Run(h, "parties_control_host_port", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        s("send Tester " + FOREIGN)
        run.require(shown_in_control(run, FOREIGN), "the server's page was not shown")
        run.mark()
        o.browser_control(run, "spellnext " + HOST_PORT_SHOWN)
        o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), HOST_PORT_TYPED)
        run.check(run.wait(lambda: run.ui_lines("browser Shown own %s" % HOST_PORT_SHOWN), 30),
                  "the typed page was not the user's: %r" % run.ui_lines("browser Shown"))
        run.finish()
    finally:
        run.stop()


CASES = [("navigator_lowest_party", case_navigator_lowest_party),
         ("navigator_frame_echo", case_navigator_frame_echo),
         ("navigator_redirect_stop", case_navigator_redirect_stop),
         ("navigator_stale_navigation", case_navigator_stale_navigation),
         ("navigator_move_during_entry", case_navigator_move_during_entry),
         ("navigator_interrupted_move", case_navigator_interrupted_move),
         ("control_redirect_stop", case_control_redirect_stop),
         ("control_spelling", case_control_spelling),
         ("navigator_quoted_fields", case_navigator_quoted_fields),
         ("control_comma_place", case_control_comma_place),
         ("navigator_redirect_spellings", case_navigator_redirect_spellings),
         ("control_redirect_spellings", case_control_redirect_spellings),
         ("navigator_host_port", case_navigator_host_port),
         ("control_host_port", case_control_host_port)]

if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
