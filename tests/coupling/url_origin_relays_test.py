#!/usr/bin/python3
"""A text keeps who chose it through every program that relays it: the real
zuchat.exe under Wine with the stand-in browser control, at home
(127.0.0.1) beside a second listed community (127.0.0.2).

A second start's command line, the start file it names, the tracker's Go
To Room record and the directory program's request for the event
management page each carry a text someone else chose. A second start's
sign-on URL does not sign on, a share path on it or in a start file is not loaded,
an interaction link looks nobody up; the tracker's room (a chat URL naming
the second community and Mallory) is entered without switching or setting
the nickname; the answer with the nickname and place goes to no directory
window but our own program's. Each row reads the servers' logs, the
browser control's calls, the stand-in window's records and, after the run,
the settings file. What the relays still do: a second start's plain place
opens in the running copy and brings it forward, and our own directory
program gets its answer. And what Navigator hands back keeps whose it
is: the community's sign-on page's link, handed back from the window that
shows the page while Navigator still reports that page, signs on, also
when a popup's link follows it before the client had its turn. A second
start whose running copy takes no message tells the user, in a box, that
what he asked to open was not opened. One whose running copy took the
record but answered only after the start had given up waiting sends it
again: the running copy, given both, opens the place once. A favourite
line of the older form, a page's sign-on URL kept without its page, signs
nobody on when chosen on a page of the community's. An advert's frame
inside the community's page still may not sign on once the page moved to
its own anchor. A start that names the second community with a lowered
chooser is refused the switch and stays at home. In the Navigator view an
address typed but never shown is not what the next page came from.

    url_origin_relays_test.py --build WIN32_TREE
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import url_origin_test  # noqa: E402
from url_origin_test import harness, registered_for, WINE_EXEC  # noqa: E402

HAND_OVER_CODE = 5345
# The tracker's request to go to a room.
GOTO_ROOM_CODE = 1553
# The program's title, the blank head of its boxes, and the words of a
# hand-over nobody took.
PROGRAM_TITLE, BLANK, HAND_OVER_NOT_ANSWERED = 517, 199, 61270


def standin_process(run, *args):
    return subprocess.Popen([WINE_EXEC, os.path.join(run.h.standins, "standin.exe")] + list(args),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(),
                            stdin=subprocess.DEVNULL)


def case_hand_over_to_a_busy_copy(h):
    """A second start whose running copy takes no message for longer than
    the hand-over is tried (waiting elsewhere, as on another program):
    the user is told in a box that what he asked for was not opened, and
    the start ends without running a copy of its own."""
    run = url_origin_test.Run(h, "hand_over_busy", url_origin_test.SETTINGS)
    log = os.path.join(run.folder, "busy.log")
    busy = standin_process(run, "hang", "ZuFrame", log, "60")
    try:
        run.require(run.wait(lambda: "ready" in url_origin_test.read(log), 60), "the busy copy did not start")
        url_origin_test.second_start(run, "Place=" + url_origin_test.ROOM)
        run.expect_ui("app", "HandOverDropped", seconds=5)
        title = harness.text(PROGRAM_TITLE)
        run.expect_box(title + "|" + harness.message(BLANK, HAND_OVER_NOT_ANSWERED, title, title), seconds=5)
        run.check(len(run.boxes()) == 1, "the second start showed %r" % run.boxes())
        run.check(run.server.count(r"conn \d+: from") == 0, "the second start connected itself")
        run.finish()
    finally:
        busy.kill()
        busy.wait()
        run.stop()


# Longer than the second start waits for one send to be answered (10 s).
SLOW_ANSWER_MS = 12000


def case_hand_over_answered_late(h):
    """A running copy that takes the second start's record and answers
    only after the start has stopped waiting for it (busy, not hung: it
    carries the record out later): the start sends the record again once
    the copy takes messages again, and the copy takes both. The stand-in
    plays that copy and keeps both records whole; the real program, given
    them in that order, opens the place once, and a later start's record
    still opens its place."""
    run = url_origin_test.Run(h, "hand_over_late", url_origin_test.SETTINGS)
    log = os.path.join(run.folder, "slow.log")
    slow = standin_process(run, "slow", "ZuFrame", log, "120", str(SLOW_ANSWER_MS))
    try:
        run.require(run.wait(lambda: "ready" in url_origin_test.read(log), 60), "the slow copy did not start")
        url_origin_test.second_start(run, "Place=" + url_origin_test.ROOM)
        records = [line.split("|", 1)[1] for line in url_origin_test.read(log).splitlines()
                   if line.startswith("%d|" % HAND_OVER_CODE)]
        run.require(len(records) == 2, "the slow copy took %r, not a record and its resend" % records)
        run.check(records[0] == records[1], "the resend differs from the record: %r" % records)
        run.check(not run.boxes(), "the second start showed %r" % run.boxes())
    finally:
        run.end_window_process(slow, "ZuFrame")
    try:
        run.start_in(url_origin_test.LOBBY)
        run.mark()
        for record in records:
            run.check(run.standin("sendbytes", "ZuFrame", str(HAND_OVER_CODE), record) == 0,
                      "the running copy did not take %r" % record)
        run.expect_server(r"Tester entered %s " % url_origin_test.ROOM)
        # A record longer than any program sends is refused and not copied,
        # whatever it asks for: a start's hand-over, or the tracker's room.
        for code, refused in ((HAND_OVER_CODE, "HandOverRefused"), (GOTO_ROOM_CODE, "CopyDataRefused")):
            run.check(run.standin("sendbytes", "ZuFrame", str(code), "a", "40000") == 0,
                      "the running copy did not answer a record of 40,000 bytes")
            run.expect_ui("app", refused, "too-long 40000")
            times = len(run.ui_lines("app", refused, "too-long 40000"))
            run.check(times == 1, "the record of 40,000 bytes with code %d was refused %d times" % (code, times))
        # Another start's record comes after both: once its place is
        # entered, both records have had their turn.
        entered = run.server.count(r"Tester entered %s " % url_origin_test.LOBBY)
        url_origin_test.second_start(run, "Place=" + url_origin_test.LOBBY)
        run.expect_server(r"Tester entered %s " % url_origin_test.LOBBY, count=entered + 1)
        carried_out = run.ui_lines("app", "HandOverFrom program")
        run.check(len(carried_out) == 1, "the record and its resend were carried out %d times" % len(carried_out))
        run.finish()
    finally:
        run.stop()


# -- a text is judged by the page that chose it, in the form it is used ----------
TYPED_REDIRECTING = "http://tours.example/planter"
SEND_IM_CAPTION, SEND_IM_COMMAND, TO, MESSAGE, CANCEL = "Send Instant Message", 32797, 1029, 1108, 2


def tracker_room_text(room):
    """The record the tracker sends for a member's room (its Go To Room):
    the room escaped as the place of a chat URL."""
    kept = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/")
    return "zu:///?rep=1&place=" + "".join(c if c in kept else "%%%02X" % ord(c) for c in room)


# What the client records when it refuses a command line's interaction.
COMMAND_LINE_INTERACTION = [("browser", "InteractionRefused command-line")]
# As many chat URLs deep as a place is followed.
NESTING = 8


def nested(chat_urls):
    """The interaction link as the place of a chat URL, inside that many."""
    return "Zu://?Place=" * chat_urls + url_origin_test.INTERACTION


# A page of another host the user types, framing a page of the chat
# server's host.
FRAMING = "http://tours.example/framing"
# Pages of another host whose address, made ANSI by a best fit or the code
# page's default character, would read as the chat server's host: a
# division slash (U+2215) or a character the code page lacks (U+4E00) right
# after it, as the browser control gives them.
LOSSY_SLASH = "http://%s\\u2215.ads.example/landing" % url_origin_test.HOME
LOSSY_LACKING = "http://%s\\u4e00.ads.example/landing" % url_origin_test.HOME
LOSSY_AD = "http://%s\\u2215.ads.example/ad" % url_origin_test.HOME
# Another host's page the server of a page of the chat server's host sends
# it on to.
SENT_ON = "http://ads.example/landing"


class ChosenBy(url_origin_test.Refused):
    """Rows where the text comes back, or is read in another form, after
    its chooser is gone: each is judged by who chose it."""

    def rows(self):
        refusals, o = url_origin_test.refusals, url_origin_test
        # The sign-on row is the last: where it fails, the user is Mallory
        # from then on.
        return [
            ("a typed page's redirect to an interaction link, opened again by Back on the community's page",
             self.redirect_back, o.INTERACTION, [("browser", "InteractionRefused " + TYPED_REDIRECTING)]),
            ("the tracker's Go To Room of a web address that is a chat URL", self.tracker_room, o.WEB_SWITCH,
             o.SWITCH_OFFERED),
            ("a second start's chat URL whose place is an interaction link", self.second_start_nested,
             "Zu://?Place=" + o.INTERACTION, COMMAND_LINE_INTERACTION),
            # The command line's origin goes with each chat URL it nests,
            # as deep as any is followed; one chat URL deeper, none is.
            ("a second start's interaction link inside %d chat URLs" % NESTING, self.second_start_nested,
             nested(NESTING), COMMAND_LINE_INTERACTION),
            ("a second start's interaction link inside %d chat URLs" % (NESTING + 1), self.second_start_nested,
             nested(NESTING + 1), [("browser", "PlaceRefused chat-url command-line nesting")]),
            # A page that is not the community's sends the community's page
            # it frames to the link: the browser reports it as the frame's.
            ("a typed page framing the community's page sends the frame to an interaction link",
             self.framing_page, o.INTERACTION, [("browser", "InteractionRefused " + FRAMING)]),
            # An advert's frame inside the community's page sends the whole
            # page to the link: the browser reports it as the page's own.
            ("an advert's frame sends the community's page to an interaction link", self.advert_top,
             o.INTERACTION, o.refusals("server", "InteractionRefused")),
            # The same advert reached through a frame of the community's
            # host that its server sent on: the browser reports only where
            # the frame ended.
            ("an advert a frame was sent on to sends the community's page to an interaction link",
             self.redirected_advert_top, o.INTERACTION, o.refusals("server", "InteractionRefused")),
            # Another host's page that reads as the chat server's host only
            # once the control's text is made ANSI.
            ("a page behind a division slash after the chat server's host sends an interaction link",
             self.lossy_landing(LOSSY_SLASH), o.INTERACTION, o.refusals("server", "InteractionRefused")),
            ("a page behind a character the code page lacks after the chat server's host sends an interaction link",
             self.lossy_landing(LOSSY_LACKING), o.INTERACTION, o.refusals("server", "InteractionRefused")),
            # The page the control reports shown, while it still names the
            # page before it as its location.
            ("a typed page of the chat server's host sent on to another host's page sends an interaction link",
             self.typed_sent_on, o.INTERACTION, [("browser", "InteractionRefused " + SENT_ON)]),
            ("a typed page's redirect to a sign-on URL, opened again by Back on the community's page",
             self.redirect_back, o.SIGN_ON, o.asked("", o.ASK_SIGN_ON, "tours.example")),
            ("a typed page framing the community's page sends the frame to a sign-on URL",
             self.framing_page, o.SIGN_ON, o.asked("", o.ASK_SIGN_ON, "tours.example")),
            ("an advert's frame sends the community's page to a sign-on URL", self.advert_top, o.SIGN_ON,
             o.SIGN_ON_SERVER),
            ("an advert a frame was sent on to sends the community's page to a sign-on URL",
             self.redirected_advert_top, o.SIGN_ON, o.SIGN_ON_SERVER),
            ("an advert behind a division slash after the chat server's host sends the community's page to a sign-on URL",
             self.lossy_advert_top, o.SIGN_ON, o.SIGN_ON_SERVER),
            ("a page behind a division slash after the chat server's host sends a sign-on URL",
             self.lossy_landing(LOSSY_SLASH), o.SIGN_ON, o.SIGN_ON_SERVER),
            ("a typed page of the chat server's host sent on to another host's page sends a sign-on URL",
             self.typed_sent_on, o.SIGN_ON, o.asked("", o.ASK_SIGN_ON, "ads.example")),
        ]

    def redirect_back(self, row, url):
        """The user types a page that redirects to url; the server moves the
        user to a page of the chat server's host; the user presses Back."""
        run, s = self.run, self.s
        entered = s.count(r"Tester entered %s " % TYPED_REDIRECTING)
        o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), TYPED_REDIRECTING)
        if not run.check(run.expect_server(r"Tester entered %s " % TYPED_REDIRECTING, count=entered + 1),
                         "%s: the typed page was not shown" % row):
            return None
        o.browser_control(run, "redirect " + url)
        if not run.check(run.wait(lambda: o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == url),
                         "%s: the redirect was not shown" % row):
            return None
        s("send Tester " + o.COMMUNITY_PAGE)
        if not self.shown(row, o.COMMUNITY_PAGE):
            return None
        return lambda: run.standin("post", "ZuFrame", str(o.WM_COMMAND), str(o.GO_BACK)), True

    def tracker_room(self, row, url):
        run = self.run
        return lambda: run.check(run.standin("send", "ZuFrame", str(o.OFFERED_GO_TO), tracker_room_text(url)) == 0,
                                 "%s: the record was not taken" % row), True

    def second_start_nested(self, row, url):
        return lambda: o.second_start(self.run, "Place=" + url), False

    def framing_page(self, row, url):
        """The user types a page of another host that holds a frame showing
        a page of the chat server's host; the page sends that frame to url."""
        run, s = self.run, self.s
        entered = s.count(r"Tester entered %s " % FRAMING)
        o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), FRAMING)
        if not run.check(run.expect_server(r"Tester entered %s " % FRAMING, count=entered + 1),
                         "%s: the typed page was not shown" % row):
            return None
        o.browser_control(run, "frame " + o.OWN_FRAME)
        if not run.check(run.wait(lambda: "FrameLoaded " + o.OWN_FRAME in o.calls(run)),
                         "%s: the community's page was not shown in the frame" % row):
            return None

        def send():
            o.browser_control(run, "frameclick " + url)
            run.check(run.wait(lambda: "FrameCancelled " + url in o.calls(run)),
                      "%s: the control was not told to cancel it: %r" % (row, o.calls(run)[-3:]))
        return send, True

    def advert_top(self, row, url, loads=None):
        """The server moves the user to a page of the chat server's host; an
        advert from another host loads in a frame of it (each command of
        loads, waiting for the call it logs) and sends the whole page to
        url."""
        run = self.run
        self.s("send Tester " + o.COMMUNITY_PAGE)
        if not self.shown(row, o.COMMUNITY_PAGE):
            return None
        for command, logged in loads or (("frame " + o.AD, "FrameLoaded " + o.AD),):
            o.browser_control(run, command)
            if not run.check(run.wait(lambda: logged in o.calls(run)), "%s: no %r" % (row, logged)):
                return None
        return self.click(row, url), True

    def redirected_advert_top(self, row, url):
        """The frame loads a page of the chat server's host, whose server
        sends it on to the advert."""
        return self.advert_top(row, url, (("frame " + o.OWN_FRAME, "FrameLoaded " + o.OWN_FRAME),
                                          ("frameredirect " + o.AD, "FrameRedirected " + o.AD)))

    def lossy_advert_top(self, row, url):
        return self.advert_top(row, url, (("frame " + LOSSY_AD, "FrameLoaded " + LOSSY_AD),))

    def lossy_landing(self, landing):
        """The server moves the user to a page of the chat server's host,
        whose link leads to landing."""
        def path(row, url):
            run = self.run
            self.s("send Tester " + o.COMMUNITY_PAGE)
            if not self.shown(row, o.COMMUNITY_PAGE):
                return None
            o.browser_control(run, "click " + landing)
            if not run.check(run.wait(lambda: "Click " + landing in o.calls(run) and
                                      o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip()
                                      not in ("", o.COMMUNITY_PAGE)),
                             "%s: the landing page was not shown" % row):
                return None
            return self.click(row, url), True
        return path

    def typed_sent_on(self, row, url):
        """The user types a page of the chat server's host, whose server
        sends it on to another host's page."""
        run = self.run
        o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), o.COMMUNITY_PAGE)
        if not self.shown(row, o.COMMUNITY_PAGE):
            return None
        o.browser_control(run, "redirect " + SENT_ON)
        if not run.check(run.wait(lambda: o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == SENT_ON),
                         "%s: the page it was sent on to is not shown" % row):
            return None
        return self.click(row, url), True

    def click(self, row, url):
        """The page shown sends the whole page to url."""
        run = self.run

        def send():
            o.browser_control(run, "click " + url)
            run.check(run.wait(lambda: "Cancelled " + url in o.calls(run)),
                      "%s: the control was not told to cancel it: %r" % (row, o.calls(run)[-3:]))
        return send


o = url_origin_test
# A page of another host that a link on the community's page leads to,
# whose address holds the word that marks a redirection's stop on the way.
AD_LANDING = "http://ads.example/redirect-landing"


def send_im_dialog(run):
    """The open Send Instant Message dialog's handle (hex), or None."""
    from room_windows import windows
    for w in windows(run):
        if w.cls == "#32770" and w.text == SEND_IM_CAPTION and w.visible:
            return "%x" % w.handle
    return None


def send_im_to(run):
    fields = run.control_fields(SEND_IM_CAPTION, TO)
    return fields[2] if fields else None


def case_chosen_by_page(h):
    """A text is judged by who chose it wherever it comes back and in the
    form it is used, beside the second community: a sign-on URL or an
    interaction link a typed page redirected to, opened again by Back while
    a page of the chat server's host is shown, neither signs Mallory on nor
    looks mallory up; the tracker's room that is a web address read as a
    chat URL neither switches nor sets the nickname; a second start's chat
    URL whose place is an interaction link looks nobody up, nested as deep
    as places are followed or one chat URL deeper. A page that is not the
    community's, framing one that is, sends the frame to a sign-on URL or
    an interaction link; an advert's frame inside the community's page
    sends the whole page there, also when the advert is where the server
    of a frame of the community's host sent it: neither signs Mallory on
    nor looks mallory up. Nor does another host's page whose address reads
    as the chat server's host only once the control's text is made ANSI (a
    division slash, a character the code page lacks), or one the server of
    a typed page of the chat server's host sent it on to while the control
    still names that page as its location. A message link fired under a message the user is
    writing (a page's link, the server's move) leaves the recipient he
    typed, and Send goes there; one on another host's page the community's
    page led to, its address reading like a redirection's stop, opens no
    message."""
    run = o.Run(h, "url_origin_chosen_by", o.SETTINGS)
    with o.beside_second_community(run) as second:
        run.start_in(o.LOBBY)
        table = ChosenBy(run, second)
        rows = [(name, o.functools.partial(table.run_row, name, path, url, records))
                for name, path, url, records in table.rows()]
        # The sign-on rows are the last: where one fails, the user is
        # Mallory from then on.
        signing_on = [row for row in rows if "sign-on URL" in row[0]]
        run.run_cases([row for row in rows if row not in signing_on])

        def message_link():
            s = run.server
            # A page the user typed: its links may address a member (the
            # server's page shown after a row's move may not).
            entered = s.count(r"Tester entered %s " % o.TYPED_PAGE)
            o.browser_tool(run, "type", "ZuFrame", str(o.LOCATION), o.TYPED_PAGE)
            run.require(run.expect_server(r"Tester entered %s " % o.TYPED_PAGE, count=entered + 1),
                        "the typed page was not shown")
            run.standin("post", "ZuFrame", "0x111", str(SEND_IM_COMMAND))
            found = []
            run.require(run.wait(lambda: found.append(send_im_dialog(run)) or found[-1]),
                        "no Send Instant Message dialog")
            dialog = found[-1]
            run.require(run.standin("chars", dialog, str(TO), "alice") == 0, "To took no text")
            run.require(run.standin("chars", dialog, str(MESSAGE), "for alice") == 0, "the message took no text")
            run.mark()
            o.browser_control(run, "click zumsg://mallory")
            run.check(run.wait(lambda: run.ui_lines("im", "RecipientKept")), "the page's message link was not kept off")
            run.check(send_im_to(run) == "alice", "a page's message link made To %r" % send_im_to(run))
            s("send Tester zumsg://mallory")
            run.expect_ui("browser", "MessageRefused server")
            run.check(send_im_to(run) == "alice", "the server's message link made To %r" % send_im_to(run))
            run.standin("command", dialog, "1")
            run.check(run.expect_server(r"search from Tester for alice "), "Send did not look alice up")
            run.check(s.count(r"search from Tester for mallory") == 0, "Send looked mallory up")
            if run.wait(lambda: send_im_dialog(run) is not None, 5):
                run.standin("command", send_im_dialog(run), str(CANCEL))

        def landing_message_link():
            # The community's page leads to another host's page whose
            # address reads like a redirection's stop: it is shown, though
            # neither the location nor the place follows it, and its links
            # are that page's, which the community's page passes nothing.
            s = run.server
            s("send Tester " + o.COMMUNITY_PAGE)
            run.require(table.shown("the landing page", o.COMMUNITY_PAGE), "the community's page is not shown")
            run.mark()
            o.browser_control(run, "click " + AD_LANDING)
            run.check(o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == o.COMMUNITY_PAGE,
                      "the landing page changed the location")
            o.browser_control(run, "click zumsg://mallory")
            run.check(run.wait(lambda: run.ui_lines("browser", "MessageRefused server")),
                      "the landing page's message link was not refused")
            run.check(send_im_dialog(run) is None, "the landing page's message link opened a message to %r"
                      % send_im_to(run))
            if send_im_dialog(run) is not None:
                run.standin("command", send_im_dialog(run), str(CANCEL))
            table.home()

        run.run_cases([("a message link under a message being written", message_link),
                       ("a message link on a page the community's page led to", landing_message_link)]
                      + signing_on)
        table.unchanged("after the rows")
        run.stop()
        run.check(o.nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % o.nicknames(run))
        run.finish()


def case_old_favorite(h):
    """A favourite line of the older form, a page's sign-on URL kept
    without the page that chose it, chosen from the Favourites menu after
    a restart while a page of the chat server's host is shown: it signs
    nobody on, and the nickname stays the user's."""
    run = o.Run(h, "url_origin_old_favorite", o.SETTINGS)
    with open(os.path.join(run.folder, "zuchat.txt"), "w", newline="") as f:
        f.write("*page %s Planter\n" % o.SIGN_ON)
    try:
        run.start_in(o.LOBBY)
        run.server("send Tester " + o.COMMUNITY_PAGE)
        run.require(run.wait(lambda: any(line.startswith("Navigate %s " % o.COMMUNITY_PAGE) for line in o.calls(run))
                             and o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == o.COMMUNITY_PAGE),
                    "the community's page is not shown")
        run.mark()
        run.check(o.open_first_favorite(run), "the Favourites menu did not open the favourite")
        run.expect_ui("gate Asked", "no-page", "| Sign on to")
        run.expect_ui("gate No")
        run.check(run.server.count(r"sign-on of Mallory") == 0, "the favourite signed Mallory on")
        run.stop()
        run.check(o.nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % o.nicknames(run))
        run.finish()
    finally:
        run.stop()


def case_anchor_keeps_the_advert(h):
    """An advert's frame inside the community's page, then the page's own
    anchor (the same page, the advert still in it): the advert's sending
    the whole page to a sign-on URL is refused before the anchor and after
    it, and Mallory is never signed on."""
    run = o.Run(h, "url_origin_anchor", o.SETTINGS)
    try:
        s = run.server
        run.start_in(o.LOBBY)
        s("send Tester " + o.COMMUNITY_PAGE)
        run.require(run.wait(lambda: any(line.startswith("Navigate %s " % o.COMMUNITY_PAGE) for line in o.calls(run))
                                 and o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == o.COMMUNITY_PAGE), "the community's page is not shown")
        o.browser_control(run, "frame " + o.AD)
        run.require(run.wait(lambda: "FrameLoaded " + o.AD in o.calls(run)), "the advert was not shown")
        anchor = o.COMMUNITY_PAGE + "#top"
        for when in ("before the page's anchor", "after the page's anchor"):
            run.mark()
            o.browser_control(run, "click " + o.SIGN_ON)
            run.check(run.wait(lambda: "Cancelled " + o.SIGN_ON in o.calls(run)[-5:]),
                      "%s: the control was not told to cancel the sign-on URL" % when)
            run.check(run.wait(lambda: run.ui_lines("gate Asked", "| Sign on to")),
                      "%s: the advert's sign-on URL was not asked about" % when)
            run.check(s.count(r"sign-on of Mallory") == 0, "%s: the advert signed Mallory on" % when)
            if when.startswith("before"):
                o.browser_control(run, "click " + anchor)
                run.require(run.wait(lambda: o.browser_tool(run, "text", "ZuFrame", str(o.LOCATION)).strip() == anchor),
                            "the page's anchor was not shown")
        run.stop()
        run.check(o.nicknames(run) == ["NickName=Tester"], "after the run the settings file holds %r" % o.nicknames(run))
        run.finish()
    finally:
        run.stop()


def case_start_switch_refused(h):
    """A start whose command line names the second community and lowers its
    chooser to offered is refused the switch, and does not switch: the
    home community logs the entry into the place, the second nothing."""
    from community_switch_test import SECOND
    run = o.Run(h, "url_origin_start_switch", o.SETTINGS)
    with o.beside_second_community(run) as second:
        run.start("Community=" + SECOND, "Place=" + o.LOBBY, "ChosenBy=offered")
        run.check(run.expect_server(r"Tester entered %s " % o.LOBBY, seconds=60),
                  "the home community logged no entry into the place")
        run.expect_ui("app", "SwitchRefused command-line offered")
        run.check(second.count(r"sign-on of|signed on|entered") == 0,
                  "the refused start reached the second community: %r" % second.log()[-400:])
        run.finish()


# Pages of another host the server moves the user to, the page a link on
# each leads Navigator to, and an address Navigator never shows.
NAVIGATOR_PAGES = (("http://ads.example/f", "http://ads.example/g"), ("http://ads.example/f2", "http://ads.example/g2"))
NEVER_SHOWN = "http://nowhere.example/typo"
# A page the server moves the user to, and a page of the site the user
# types next that the site sends the typed address on to.
SENT_ON_IN_NAVIGATOR = ("http://ads.example/f3", "http://typed.example/welcome")
TYPED_SITE = "http://typed.example/"
# A chat URL that would set the nickname, as a page in Navigator hands it back.
NAVIGATOR_NAME = "ZuS://signon?ZuURL=1&Name=Dave"


def case_navigator_unshown_navigation(h):
    """In the Navigator view, a page the server chose leads by a link to
    another page, whose chat URL may not set the nickname: also when the
    user had typed an address in between that Navigator never showed (it
    failed, or the link came first). That typing is not what the next page
    came from. A page of the site the user typed, which that site sent the
    address on to, is."""
    from dde_test import Navigator, register_navigator, unregister_navigator
    register_navigator(h)
    run = o.Run(h, "url_origin_navigator_unshown", o.NAVIGATOR_SETTINGS)
    try:
        s = run.server
        nav = Navigator(run)
        run.start("Place=" + o.LOBBY)
        run.require(run.expect_server(r"tester signed on as ", seconds=60), "zuchat did not sign on")
        # The start's own place comes first: a move sent before it races it.
        run.require(run.expect_server(r"tester entered %s " % o.LOBBY, seconds=60), "the start's place was not entered")
        nav.send("window %d" % o.PAGE_WINDOW)

        def asked(url, what):
            run.require(run.wait(lambda: any(line.startswith('request WWW_OpenURL "%s",' % url)
                                             for line in nav.lines()), 30), "%s was not asked for" % what)

        def server_shows(page):
            s("send Tester " + page)
            asked(page, page)
            nav.send("progress %s|F" % page)
            run.require(run.wait(lambda: run.ui_lines("browser Shown server", page), 30), "%s was not shown" % page)

        for (server_page, linked), typed in zip(NAVIGATOR_PAGES, (False, True)):
            run.mark()
            server_shows(server_page)
            if typed:
                nav.type_url(NEVER_SHOWN)
                asked(NEVER_SHOWN, "the typed address")
            nav.send("progress %s|G" % linked)
            run.check(run.wait(lambda: run.ui_lines("browser Shown server", linked), 30),
                      "%s (typed between: %s) was not shown as the server's: %r"
                      % (linked, typed, run.ui_lines("browser Shown")))
            nav.send("openurlin %d %s" % (o.PAGE_WINDOW, NAVIGATOR_NAME))
            run.check(run.wait(lambda: run.ui_lines("gate Asked server", "| Change your nickname to"), 30),
                      "the chat URL of %s (typed between: %s) was not asked about" % (linked, typed))
        # The site the user typed sends its page on within itself: that
        # page is the typed navigation's, not the server's page's before it.
        server_page, landing = SENT_ON_IN_NAVIGATOR
        server_shows(server_page)
        nav.type_url(TYPED_SITE)
        asked(TYPED_SITE, "the typed site")
        nav.send("progress %s|L" % landing)
        run.check(run.wait(lambda: run.ui_lines("browser Shown page", landing), 30),
                  "the typed site's own page %s was not shown as its navigation's: %r"
                  % (landing, run.ui_lines("browser Shown")))
        run.stop()
        run.check("NickName=Dave" not in o.nicknames(run), "the settings file holds %r" % o.nicknames(run))
        run.finish()
    finally:
        run.stop()
        unregister_navigator()


CASES = [("relays", url_origin_test.case_relays), ("chosen_by_page", case_chosen_by_page), ("hand_over_to_a_busy_copy", case_hand_over_to_a_busy_copy),
         ("hand_over_answered_late", case_hand_over_answered_late),
         ("navigator_sign_on_page", url_origin_test.case_stores_navigator),
         ("navigator_links_in_turn", url_origin_test.case_navigator_links_in_turn),
         ("navigator_links_new_conversation", url_origin_test.case_navigator_links_new_conversation),
         ("navigator_unshown_navigation", case_navigator_unshown_navigation),
         ("old_favorite", case_old_favorite), ("anchor_keeps_the_advert", case_anchor_keeps_the_advert),
         ("start_switch_refused", case_start_switch_refused)]

if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
