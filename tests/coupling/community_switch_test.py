#!/usr/bin/python3
"""Switching community from outside: the real zuchat.exe under Wine with the
stand-in browser control, signed on to the home community (127.0.0.1) with
a password from a sign-on URL, is sent to a second listed community
(127.0.0.2, a second scripted server on the same port) by a link on a page,
a WM_COPYDATA 1553 chat URL, a second start of zuchat.exe and the DDE
command ConnectCommunity. The second server logs how many password bytes
each sign-on brings: none may. Leaving the home community (the default one)
shows the leave-community notice until the user clears its check box;
Cancel stays home. A DDE peer's ConnectCommunity that meets the notice is
answered at once and the notice follows. The tracker gets a password only
when it was typed at the default community, and only through the window of
the tracker just started. A second start or a DDE peer naming the current
community keeps a connection that waits for its sign-on, and a second
start reconnects a disconnected client. A host that is only part of a listed one leads back to the default
community. Sign-on links on foreign pages are cancelled and change nothing;
the community's own page may sign on and force the word filter.

    community_switch_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import harness  # noqa: E402
from harness import Run, Server, read, text, WINE_EXEC  # noqa: E402
from dialog_windows import command, control, press, wait_gone, wait_shown  # noqa: E402
from room_windows import balloons, close_tour_tip  # noqa: E402
from people_pane import TRACKER, People  # noqa: E402
import dde_records as rec  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402
from standin_control import main_with_standin  # noqa: E402

HOME = "127.0.0.1"
SECOND = "127.0.0.2"
# WM_COPYDATA 1553 from another program that names itself ("program") its
# chooser.
PROGRAM_CHAT_URL = 1553 + 3 * 65536
LOBBY = "http://places.example/lobby"
ROOM = "http://places.example/room"
SECRET = "s3cret!"
LOCATION = 758
SETTINGS = harness.settings(width=760, height=560)
SIGN_ON = r"sign-on of \S* brings %d password bytes"
NOTICE = "Leaving the Community"
KIND_STRING = 0


def browser_tool(run, *args):
    subprocess.run([WINE_EXEC, os.path.join(run.h.standins, "browsertool.exe")] + list(args),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)


def click(run, url):
    """The user follows a link to url on the page shown."""
    run.standin("send", "ZuBrowserStandIn", "0", "click " + url)


def calls(run):
    return [line for line in read(os.path.join(run.folder, "browserstandin.log")).splitlines() if line]


def sign_on_with_password(run):
    """The user types a sign-on URL: the home community gets the password."""
    count = run.server.count(SIGN_ON % len(SECRET))
    browser_tool(run, "type", "ZuFrame", str(LOCATION), "zus://signon?nickname=Tester&pswd=" + SECRET)
    return run.expect_server(SIGN_ON % len(SECRET), count=count + 1)


def second_community(run):
    """The communities file lists home and the second community, whose
    scripted server listens on the second address; both know the lobby and
    the room."""
    with open(os.path.join(run.folder, "zuserver.hst"), "w", newline="") as f:
        f.write("Home\t%s\r\nSecond\t%s\r\n" % (HOME, SECOND))
    second = Server(run.folder, host=SECOND, port=run.server.port, name="second")
    second("idleticks 30")
    for s in (run.server, second):
        s("place %s page" % LOBBY)
        s("place %s page" % ROOM)
    return second


def case_switches(h):
    run = Run(h, "community_switch", SETTINGS)
    second = None
    try:
        second = second_community(run)
        # Connected, the sign-on answer pending: a second start naming this
        # community keeps the connection (the probe's request is answered
        # after the hand-over has been handled).
        run.server("holdsignon")
        # Every switch below is asked about first (none is the user's own
        # typing): the user says Yes, and the leave-community notice comes
        # after it.
        run.answer_boxes("yes")
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"held the sign-on of tester", seconds=60), "zuchat's sign-on was not held")
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Community=" + HOME],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        Probe(run, "handed", "connect", "ZuChat", "Zu_Version", "request", "ParametersList").finish()
        run.check(run.server.count(SIGN_ON % 0) == 1,
                  "a second start naming the current community started its sign-on over: %d sign-ons"
                  % run.server.count(SIGN_ON % 0))
        # The same from a DDE peer: its ConnectCommunity naming the current
        # community keeps the held sign-on too (the poke is answered once
        # the command has run).
        lines = Probe(run, "same_community", "connect", "ZuChat", "Zu_Place", "poke", "ConnectCommunity",
                      rec.S(HOME).hex()).finish()
        run.check(lines[:2] == ["connect ok", "poke ok"], "the poke naming the current community: %r" % lines)
        run.server("release")
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
        run.check(run.server.count(SIGN_ON % 0) == 1,
                  "a DDE ConnectCommunity naming the current community started its sign-on over: %d sign-ons"
                  % run.server.count(SIGN_ON % 0))

        def to_second(how, send):
            run.require(sign_on_with_password(run), "the typed sign-on URL brought no password home")
            arrived = second.count(r"sign-on of ")
            send()
            ok = run.wait(lambda: second.count(r"sign-on of ") > arrived, 60)
            run.check(ok, "%s: the second community saw no sign-on" % how)
            run.check(second.count(r"brings [1-9]\d* password bytes") == 0,
                      "%s: the home community's password reached the second one" % how)

        def back_home(how, send):
            home = run.server.count(SIGN_ON % 0)
            send()
            run.check(run.expect_server(SIGN_ON % 0, count=home + 1, seconds=60),
                      "%s did not lead back to the home community" % how)

        def poke(server):
            Probe(run, "connect", "connect", "ZuChat", "Zu_Place", "poke", "ConnectCommunity",
                  rec.S(server).hex()).finish()

        second_start = [WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Community=" + SECOND, "Place=" + ROOM]

        def answer_notice(answer, clear_box=False):
            """The user answers the notice (optionally clearing its check box)."""
            notice = wait_shown(run, NOTICE)
            run.check(notice, "no leave-community notice on leaving the home community")
            if notice:
                box = control(notice, "Button", "")
                run.check(box is not None, "the notice has no check box")
                if clear_box and box is not None:
                    press(run, box)
                command(run, notice, answer)
                run.check(wait_gone(run, NOTICE), "the notice stayed open")

        def leave_home(answer, clear_box=False):
            """A second start names the second community: the notice comes
            first. The second start returns once the first copy has handled it."""
            proc = subprocess.Popen(second_start, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env())
            try:
                answer_notice(answer, clear_box)
            finally:
                proc.wait(timeout=60)

        def poke_meeting_notice(answer):
            """A DDE peer's ConnectCommunity: the poke is answered within the
            peer's time-out (5 s) while the notice waits for the user."""
            lines = Probe(run, "notice", "connect", "ZuChat", "Zu_Place", "poke", "ConnectCommunity",
                          rec.S(SECOND).hex()).finish()
            run.check(lines[:2] == ["connect ok", "poke ok"], "the poke that met the notice: %r" % lines)
            answer_notice(answer)

        run.require(sign_on_with_password(run), "the typed sign-on URL brought no password home")
        # The password typed at the default community goes to the tracker
        # just started, through its window only: another program's window of
        # the tracker's class gets nothing.
        tracker = os.path.join(run.folder, "pingwell")
        os.makedirs(tracker, exist_ok=True)
        shutil.copy(os.path.join(run.h.standins, "pingwell", "pingwell.exe"), tracker)
        foreign = run.recorder("JoviantList")
        People(run).command(TRACKER)
        started = os.path.join(tracker, "started.log")
        run.check(run.wait(lambda: re.search(r"^handover \S+:tester@buddy;%s$" % re.escape(SECRET), read(started), re.M | re.I)),
                  "the tracker started was not handed the password: %r" % read(started))
        run.check("7992|" not in read(foreign), "another window of the tracker's class got the password")
        run.mark()
        poke_meeting_notice(2)
        run.expect_ui("app", "LeaveCommunityNotice 2 show=1")
        run.check(second.count(r"sign-on of ") == 0, "Cancel on the notice a DDE peer met left the home community")
        to_second("the notice a DDE peer met answered OK", lambda: poke_meeting_notice(1))
        run.expect_ui("app", "LeaveCommunityNotice 1 show=1")
        back_home("a link home", lambda: click(run, "Zu://?Community=%s&Place=%s" % (HOME, LOBBY)))
        # A link on a page meets it inside the browser's event too; the
        # place the link names is the second community's.
        to_second("a link that met the notice",
                  lambda: (click(run, "Zu://?Community=%s&Place=%s" % (SECOND, ROOM)), answer_notice(1)))
        run.check(run.wait(lambda: second.count(r"Tester entered %s" % ROOM) > 0, 60),
                  "the place of the link that met the notice was not entered")
        back_home("a link home", lambda: click(run, "Zu://?Community=%s&Place=%s" % (HOME, LOBBY)))
        arrived = second.count(r"sign-on of ")
        leave_home(2)
        run.check(second.count(r"sign-on of ") == arrived, "Cancel on the notice still left the home community")
        run.expect_ui("app", "LeaveCommunityNotice 2 show=1")
        to_second("the notice answered OK without its check", lambda: leave_home(1, clear_box=True))
        run.expect_ui("app", "LeaveCommunityNotice 1 show=0")
        back_home("a link home", lambda: click(run, "Zu://?Community=%s&Place=%s" % (HOME, LOBBY)))
        # The notice is off from now on: the switches below meet no dialog.
        to_second("a link on a page", lambda: click(run, "Zu://?Community=%s&Place=%s" % (SECOND, ROOM)))
        # A host that is only part of a listed one is not that one: the
        # default community, which is home.
        back_home("DDE ConnectCommunity of a part of a listed host", lambda: poke("127.0.0"))
        # Another program's chat URL names itself ("program", 3) as its
        # chooser: one that names none is the directory program's, which
        # may not switch.
        to_second("WM_COPYDATA 1553", lambda: run.standin("send", "ZuFrame", str(PROGRAM_CHAT_URL),
                                                          "Zu://?Community=" + SECOND))
        back_home("a chat URL naming a part of a listed host",
                  lambda: run.standin("send", "ZuFrame", str(PROGRAM_CHAT_URL), "Zu://?Community=127.0.0"))
        to_second("a second start", lambda: subprocess.run(second_start, stdout=subprocess.DEVNULL,
                                                             stderr=subprocess.DEVNULL, env=run.env(), timeout=60))
        back_home("a link home", lambda: click(run, "Zu://?Community=%s&Place=%s" % (HOME, LOBBY)))
        to_second("DDE ConnectCommunity", lambda: poke(SECOND))
        run.check(run.server.count(SIGN_ON % len(SECRET)) == 8, "the typed sign-ons did not all arrive")
        run.check(len(run.ui_lines("app", "LeaveCommunityNotice")) == 5, "the notice showed after its check was cleared")
        run.check(len([line for line in run.boxes() if "|Connect to the chat community at " in line]) >= 12,
                  "the switches were not asked about: %r" % run.boxes()[-3:])
        # The password typed at home is not the tracker's here.
        run.mark()
        People(run).command(TRACKER)
        run.expect_box("You must be signed into Zu Chat before using this feature!")
        run.check(not run.ui_lines("app", "LaunchTracker"), "the tracker was started with the home password")
        # Nor is one typed here: the tracker signs on at the default
        # community, which is home.
        entered = second.count(r"Tester entered")
        browser_tool(run, "type", "ZuFrame", str(LOCATION), "zus://signon?nickname=Tester&pswd=" + SECRET)
        run.require(run.wait(lambda: second.count(SIGN_ON % len(SECRET)) == 1 and
                             second.count(r"Tester entered") > entered, 60),
                    "a sign-on URL typed in the second community did not sign on there")
        run.mark()
        People(run).command(TRACKER)
        run.expect_box("You must be signed into Zu Chat before using this feature!")
        run.check(not run.ui_lines("app", "LaunchTracker"), "the tracker was started with the second community's password")
        # Disconnected by a message reason: a second start naming this
        # community connects again.
        second("end 204")
        run.check(run.wait(lambda: run.status_text().endswith(text(471)), 30),
                  "not disconnected: %r" % run.status_text())
        signed = second.count(r"sign-on of ")
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Community=" + SECOND],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        run.check(run.wait(lambda: second.count(r"sign-on of ") > signed, 60),
                  "a second start naming the current community did not reconnect")
        run.stop()
        run.check("ShowExitDialog=0" in read(os.path.join(run.folder, "zuchat.ini")),
                  "the cleared check box did not turn the notice off in zuchat.ini")
        run.finish()
    finally:
        run.stop()
        if second is not None:
            second.stop()


def forced_filter_everywhere(run):
    """The filter a sign-on URL forced hides the listed words beyond the
    room pane too: in the speaker's balloon, a tour's pane and an instant
    message."""
    s = run.server
    shown = []
    run.check(run.wait(lambda: shown.append([" ".join(w.text.split()) for w in balloons(run)]) or
                       "### day" in shown[-1], 15), "amy's balloon shows %r" % shown[-1:])
    s("group walk 513 %s 6000 6000 4" % LOBBY)
    s("into amy walk")
    s("into Carol walk")
    tour = text(338)
    run.expect_pane(tour)
    close_tour_tip(run)
    s("sayin amy walk bad walk")
    run.expect_line("amy", "### walk", pane=tour)
    s("dissolve walk")
    run.expect_pane(tour, None)
    s("whisper amy - - bad idea")
    im = text(504) + "amy"
    run.expect_pane(im, "floating")
    run.expect_line("amy", "### idea", pane=im)


def case_foreign_sign_on(h):
    """A sign-on link on a page of another site is cancelled and asked
    about; after No the nickname kept in zuchat.ini stays. The community's
    own pages sign on after Yes. Another
    program's chat URL (WM_COPYDATA 1553) chooses a place but signs nobody
    on, and ends the directory; a second start's command line still signs on.
    The community's own page may force the word filter, which then covers
    every pane, balloon and instant message."""
    run = Run(h, "foreign_sign_on", SETTINGS, attributes=[(0, 1011, LOBBY), (KIND_STRING, 1013, "bad")])
    try:
        run.server("place %s page" % LOBBY)
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
        run.require(run.wait(lambda: "Created" in calls(run), 30), "the stand-in control was not made")
        run.mark()
        link = "zus://signon?nickname=Mallory&pswd=x"
        click(run, link)
        run.check(run.wait(lambda: "Cancelled " + link in calls(run), 30), "the sign-on link was loaded")
        # A page's sign-on asks the user first; the box's default, No,
        # signs nobody on.
        run.expect_ui("gate Asked", "places.example", "| Sign on to")
        run.expect_ui("gate No")
        # The same link inside a chat URL's place.
        chat = "Zu://?Place=" + link
        click(run, chat)
        run.check(run.wait(lambda: "Cancelled " + chat in calls(run), 30), "the chat URL was loaded")
        run.expect_ui("browser", "SignOnRefused chat-url")
                # A page on the community's server: its sign-on link is honoured.
        own = "http://%s/signon" % HOME
        run.server("place %s page" % own)
        click(run, own)
        run.expect_server(r"Tester entered %s" % own)
        signed = run.server.count(r"sign-on of Carol ")
        # It forces the word filter, which the settings leave off; no
        # sign-on of the program's waits, so the user says Yes to it.
        run.answer_boxes("yes")
        click(run, "zus://signon?nickname=Carol&f=yes")
        run.check(run.expect_server(r"sign-on of Carol ", count=signed + 1), "the community's own page could not sign on")
        run.answer_boxes(None)
        run.check(run.server.count(r"sign-on of Mallory") == 0, "a foreign page signed on")
        # The community's start page (attribute 1011) is the lobby.
        run.require(run.expect_server(r"Carol entered %s" % LOBBY, seconds=60), "Carol did not enter the lobby")
        run.server("bot amy")
        run.server("join amy %s 2000 3000" % LOBBY)
        run.server("say amy bad day")
        run.expect_line("amy", "### day")
        forced_filter_everywhere(run)

        # The directory program shows the community's second directory page,
        # here the lobby (1553 of a page, not a chat URL: answered 1545),
        # which becomes the directory page shown (its 1552 of that page:
        # 1544, already shown).
        directory = run.recorder("ZuDirectory")
        run.standin("send", "ZuFrame", "1553", LOBBY)
        run.standin("send", "ZuFrame", "1552", LOBBY)
        answers = lambda: [line for line in read(directory).splitlines() if line[:4] in ("1543", "1544", "1545")]
        run.check(run.wait(lambda: len(answers()) >= 2, 30) and answers()[:2] == ["1545|" + LOBBY, "1544|"],
                  "the directory program's page was not noted: %r" % answers())
        # A chat URL from it with a sign-on URL as its place signs nobody
        # on; the chat URL is taken (1546) and the directory closes (1537).
        run.mark()
        chosen = "Zu://?Place=zus://signon?nickname=Mallory&pswd=x"
        run.standin("send", "ZuFrame", "1553", chosen)
        run.expect_ui("browser", "SignOnRefused chat-url")
        run.check(run.wait(lambda: "1546|%s\n1537|\n" % chosen in read(directory), 30),
                  "the chosen place did not end the directory: %r" % read(directory).splitlines()[1:])
        # A DDE peer's Navigate to a sign-on URL signs nobody on.
        run.mark()
        Probe(run, "navigate", "connect", "ZuChat", "Zu_Place", "poke", "Navigate",
              rec.S("zus://signon?nickname=Mallory&pswd=x").hex()).finish()
        run.expect_ui("gate Asked program", "| Sign on to")
        run.expect_ui("gate No")
        # A second start hands its command line over: any program's, it
        # signs nobody on.
        signed = run.server.count(r"sign-on of Dave ")
        run.mark()
        subprocess.run([WINE_EXEC, os.path.join(run.folder, "zuchat.exe"), "Place=zus://signon?nickname=Dave"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(), timeout=60)
        run.expect_ui("browser", "SignOnRefused chat-url command-line")
        run.check(run.server.count(r"sign-on of Dave ") == signed, "the handed-over command line signed on")
        run.check(run.server.count(r"sign-on of Mallory") == 0, "another program's URL signed on")
        run.check("pswd" not in read(run.ui_log), "a refused link's password reached ui.log")
        run.stop()
        ini = read(os.path.join(run.folder, "zuchat.ini"))
        run.check("Mallory" not in ini, "the foreign page's nickname reached zuchat.ini")
        run.check("WordFiltering=0" in ini, "the forced filter became the user's setting")
        run.finish()
    finally:
        run.stop()


def case_busy_tracker(h):
    """The tracker just started keeps the hand-over of the password a while
    before it answers: the hand-over waits for it off the window's thread,
    so the user's line reaches the server while the tracker still holds
    it, and the tracker gets it all the same."""
    run = Run(h, "busy_tracker", SETTINGS)
    second = None
    try:
        second = second_community(run)
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the lobby")
        run.require(sign_on_with_password(run), "the typed sign-on URL brought no password home")
        tracker = os.path.join(run.folder, "pingwell")
        os.makedirs(tracker, exist_ok=True)
        shutil.copy(os.path.join(run.h.standins, "pingwell", "pingwell.exe"), tracker)
        # Below the sender's own limit, which ended the wait before.
        with open(os.path.join(tracker, "busy"), "w") as f:
            f.write("4500")
        started = os.path.join(tracker, "started.log")
        People(run).command(TRACKER)
        run.require(run.wait(lambda: "took the hand-over" in read(started), 30), "the tracker got no hand-over")
        run.require(run.standin("type", "ZuFrame", "still here") == 0, "the room pane's input took no text")
        run.standin("key", "ZuFrame", "13")
        run.expect_server(r"data from tester .* text=still here", seconds=30)
        # Before, the window's thread waited for the tracker's answer: the
        # typed line went only after it.
        run.check("handover" not in read(started).replace("took the hand-over", ""),
                  "the line went only once the tracker had answered: %r" % read(started))
        run.check(run.wait(lambda: re.search(r"^handover \S+:tester@buddy;%s$" % re.escape(SECRET), read(started),
                                             re.M | re.I), 30),
                  "the tracker was not handed the password: %r" % read(started))
        run.finish()
    finally:
        run.stop()
        if second is not None:
            second.stop()


CASES = [
    ("switches", case_switches),
    ("foreign_sign_on", case_foreign_sign_on),
    ("busy_tracker", case_busy_tracker),
]


if __name__ == "__main__":
    sys.exit(main_with_standin(__doc__, CASES))
