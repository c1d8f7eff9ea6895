#!/usr/bin/python3
"""Whole-program tests of the chat client in a place: the real zuchat.exe
under Wine against the scripted community, which the test drives through
its control lines (bots, groups, place kinds, services, disconnects). What
the client shows is read from its records: ui.log (the requests made of
stand-in windows and programs), boxes.log (message boxes), the status bar,
and the room's real windows (avatars and balloons) read from outside.

    place_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import subprocess
import sys
import time

from dialog_windows import command, control, shown, wait_gone, wait_shown
from gestures import PIXEL_GIF, write_gesture
import harness
from harness import Run, message, read, text, WINE_EXEC
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import expect_navigation, registered_for  # noqa: E402
from room_windows import balloons, member_at, members, window_pixels, windows  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "coupling"))
from ddeprobe_run import Notices, Probe  # noqa: E402
import dde_records as rec  # noqa: E402

LOBBY = "http://places.example/lobby"
ROOM = "http://places.example/rooms/quiet"
STREET = "http://places.example/street"
WELCOME = "http://places.example/WelcomeBack.htm"
CROWDED = "http://places.example/crowded"
# A place of a kind that has copies (type bits 0x840).
COPIED = "http://places.example/copied"
HALL = "http://events.example/hall"
# The room pane's title in a page place.
ROOM_PANE = text(345)
SERVER_HOST = "127.0.0.1"
PERSON, HOST_KIND = 256, 273

# Balloons stay their long time, so a window read on a busy machine still
# finds them.
SETTINGS = harness.settings(BalloonTime=2)


def wire_texts(*texts):
    """Texts as the protocol writes them (u16 length, bytes), in hex."""
    return "".join("%04x%s" % (len(t), t.encode("latin-1").hex()) for t in texts)


def inaccessible(second, *args):
    """The text of a disconnect message: string 157 with the server, then the reason."""
    return message(157, second, SERVER_HOST, *args)


def signed_on_count(run):
    return run.server.count(r"Tester signed on as")


def balloon_handles(run):
    return set(w.handle for w in balloons(run))


def expect_window(run, predicate, what, seconds=15):
    """Waits until the room's windows satisfy predicate."""
    return run.check(run.wait(predicate, seconds), what)


# A member window's Ignore command.
IGNORE = 32809


def expect_invitation(run, inviter, place):
    """Waits for the Invitation dialog that says the inviter invites the user
    onto the place's stage, then cancels it."""
    wanted = inviter + text(329) + place
    found = []
    ok = run.wait(lambda: found.extend(w for w in windows(run) if w.text == wanted and w.visible) or found)
    run.check(ok, "no invitation saying %r" % wanted)
    for w in found[:1]:
        run.standin("command", "%x" % w.parent, "2")
        run.check(run.wait(lambda: not any(x.handle == w.parent for x in windows(run))),
                  "Cancel left the invitation open")


def enter(run, url, notices):
    """Starts zuchat on the place's page and waits until it stands in the
    place. The community holds the entry until the DDE probe has set up its
    advise loops, so that no notice of the entry goes out before them."""
    run.server("holdenter")
    run.start("Place=" + url)
    run.require(notices.ready(), "the DDE probe's advise loops were not set up")
    # The entry is let go once the community holds it.
    run.require(run.wait(lambda: run.server("release").strip() == "1", 60), "zuchat asked for no entry")
    run.require(run.expect_server(r"Tester entered %s" % url, seconds=60), "zuchat did not enter %s" % url)


# -- a page place: entering, people, chat lines, groups, whispers ----------

def case_page_place(h):
    run = Run(h, "page_place", SETTINGS, users="tester=")
    notices = Notices(run)
    try:
        s = run.server
        write_gesture(run.folder, "Wave")
        place_id, open_id, outside_id = s("place %s page" % LOBBY).split()
        amy = s("bot amy")
        s("join amy %s 2000 3000" % LOBBY)
        enter(run, LOBBY, notices)

        # Entering: the people list reset for the new place, the DDE clients
        # told of the page, the member already there has appeared; the room
        # pane, still empty, shows no separator line (one comes before the
        # lines of a later place).
        run.expect_ui("people rows", "1:15:_Observing", "1:15:_Chatting here: ")
        notices.expect("Navigate", rec.notice("Navigate", LOBBY))
        notices.expect("EnterRoom", rec.notice("EnterRoom", int(amy), rec.PERSON, "amy"))
        run.check(text(354).strip() not in run.shown(ROOM_PANE), "a separator line in the empty room pane")
        # The user lands in the chat room (AutoLanding is on by default).
        run.expect_server(r"Tester (entered %s \(open area|moved to %s)" % (LOBBY, open_id))
        # Without a saved position (2000) the user lands at 2000 plus 100
        # times the current second on both axes.
        landed = re.findall(r"Tester entered %s \(open area at (\d+),(\d+)\)" % LOBBY, run.server.log(), re.I)
        if run.check(landed, "the entry carried no position"):
            x, y = int(landed[0][0]), int(landed[0][1])
            run.check(x == y and 2000 <= x <= 7900 and x % 100 == 0, "landing position %d,%d" % (x, y))
        time.sleep(1.0)
        run.screenshot("zuchat-in-place.png")

        # Bots come, move and go.
        run.mark()
        ben = s("bot ben")
        s("join ben %s 5000 5000" % LOBBY)
        notices.expect("EnterRoom", rec.notice("EnterRoom", int(ben), rec.PERSON, "ben"))
        run.expect_ui("people rows", "2:0:ben")
        expect_window(run, lambda: member_at(run, 5000, 5000), "no avatar window for ben at 5000,5000")
        run.mark()
        s("move ben 6000 4000")
        expect_window(run, lambda: member_at(run, 6000, 4000), "ben's window did not move to 6000,4000")
        s("out ben")
        expect_window(run, lambda: member_at(run, 6000, 4000) is None, "ben's window stayed after he went out")
        # The client keeps nobody but the user in the corridor: ben's row goes.
        notices.expect("LeaveRoom", rec.notice("LeaveRoom", int(ben), rec.PERSON, "ben"))
        rows = [line for line in harness.whole_lines(run.ui_log) if line.startswith("people rows")]
        run.check(rows and "ben" not in rows[-1], "ben's row stayed after he went out")
        s("leave ben gone home")

        # A chat line to the place: a balloon over the speaker and a line in
        # the room's tab; with a gesture of ours, the balloon plays it and
        # the line carries its caption.
        run.mark()
        s("say amy hello everyone")
        expect_window(run, lambda: balloons(run), "no balloon for a chat line")
        first_balloon = balloon_handles(run)
        run.expect_line("amy", "hello everyone", pane=ROOM_PANE)
        notices.expect("Say", lambda f: f[:4] == [int(amy), b"amy", b"hello everyone", b""] and f[5] == 0)
        s("gesture amy Wave waving now")
        expect_window(run, lambda: balloon_handles(run) and balloon_handles(run) != first_balloon,
                      "the gesture line did not replace the balloon")
        run.expect_line("amy", "waving now (Wave)", pane=ROOM_PANE)
        # A gesture the gallery does not have: the line alone.
        s("gesture amy Nowhere still here")
        run.expect_line("amy", "still here", pane=ROOM_PANE)
        run.expect_no_text("(Nowhere)", ROOM_PANE, "caption of a missing gesture")

        # 800 characters are shown, 801 are dropped without a trace.
        run.mark()
        before = balloon_handles(run)
        s("say amy " + "y" * 801)
        # A member entering after it: once that is seen, the long line has
        # been handled.
        zed = s("bot zed")
        s("join zed %s 9000 9000" % LOBBY)
        notices.expect("EnterRoom", rec.notice("EnterRoom", int(zed), rec.PERSON, "zed"))
        # (A balloon shown before may have expired meanwhile.)
        after = balloon_handles(run)
        run.check(not (after - before), "an 801-character line got a balloon: %r before, %r after" % (before, after))
        s("say amy " + "x" * 800)
        run.expect_line("amy", "x" * 800, pane=ROOM_PANE)
        run.expect_no_text("y" * 801, ROOM_PANE, "an 801-character line was shown")

        # A line in a group goes to the group's tab: a tour with amy and the
        # user in it.
        run.mark()
        tour = s("group tour1 513 %s 7000 7000 11" % LOBBY)
        s("into amy tour1")
        s("into Tester tour1")
        expect_window(run, lambda: any(w.width == 146 and w.height == 64 for w in members(run)),
                      "no 146 x 64 tour window")
        run.expect_pane(text(338))
        s("sayin amy tour1 hello tour")
        run.expect_line("amy", "hello tour", pane=text(338))
        notices.expect("Say", rec.notice("Say", int(amy), "amy", "hello tour", b"", 3, 0))
        run.expect_no_text("hello tour", ROOM_PANE, "a tour's line in the room pane")
        s("dissolve tour1")
        run.expect_pane(text(338), None)

        # A tour moves; one that dissolves when one is left does so for
        # every client as soon as amy leaves it, taking the user out.
        run.mark()
        tour2 = s("group tour2 513:0x12 %s 2500 2500 11" % LOBBY)
        s("groupmove tour2 2600 2700")
        expect_window(run, lambda: member_at(run, 2600, 2700), "the tour's window did not move to 2600,2700")
        s("into amy tour2")
        s("into Tester tour2")
        run.expect_pane(text(338))
        s("move amy 4000 4000")
        notices.expect("BreakGroup", lambda f: f[0] == int(tour2))
        run.expect_pane(text(338), None)
        run.expect_server(r"group tour2 dissolved")

        # A one-on-one group: its window holds two avatars, its lines go to
        # no balloon.
        run.mark()
        pair = s("group pair 514 %s 7500 2000 2" % LOBBY)
        expect_window(run, lambda: any(w.width == 74 and w.height == 50 for w in members(run)),
                      "no 74 x 50 pair window")
        s("into amy pair")
        s("into Tester pair")
        before = balloon_handles(run)
        s("sayin amy pair just us")
        # Entered without an invitation it has no tab: the line goes to no
        # pane, not to the room's.
        notices.expect("Say", rec.notice("Say", int(amy), "amy", "just us", b"", 3, 0))
        run.expect_no_text("just us", ROOM_PANE, "a one-on-one line in the room pane")
        run.check(not (balloon_handles(run) - before), "a balloon in a one-on-one group")
        # Ignoring the partner (its window's Ignore) leaves the group; a
        # second Ignore takes the mark back, so amy is heard again.
        pair_window = [w for w in members(run) if w.width == 74 and w.height == 50][:1]
        inside = sorted((w for w in windows(run) if pair_window and w.parent == pair_window[0].handle
                         and w.text == "ZuC member"), key=lambda w: w.left)
        run.check(len(inside) == 2, "the pair window holds %d avatars" % len(inside))
        if inside:
            run.standin("command", "%x" % inside[0].handle, str(IGNORE))
            run.expect_server(r"Tester moved to %s" % open_id)
            run.standin("command", "%x" % inside[0].handle, str(IGNORE))
        s("dissolve pair")
        notices.expect("Break1on1", lambda f: f[0] == int(pair))
        # A game with more slots listed than it may have: its window, its tab
        # while the user plays, the game closed when the user leaves it.
        run.mark()
        slots = ";".join("%d,%d,10,10,s%d" % (i, i, i) for i in range(1, 26)) + ";"
        game = s("group chess 518 %s 8000 8000 30 %s" % (LOBBY, slots))
        # No picture and no size attributes: 144 x 64, three quarters of it.
        expect_window(run, lambda: any(w.width == 108 and w.height == 48 for w in members(run)),
                      "no 108 x 48 game window")
        s("into Tester chess")
        # The game's pane is activated: in view.
        run.expect_pane(text(339), "docked|shown")
        notices.expect("JoinGroup", lambda f: f[0] == int(game))
        s("dissolve chess")
        run.expect_pane(text(339), None)

        # Whispers. An instant message opens (or feeds) a conversation.
        run.mark()
        s("whisper amy 1 0 hello tester")
        # It opens amy's floating instant-message window.
        run.expect_pane(text(504) + "amy", "floating")
        run.expect_line("amy", "hello tester", pane=text(504) + "amy")
        notices.expect("Say", lambda f: f[:3] == [int(amy), b"amy", b"hello tester"] and len(f[3]) == 2 and
                       f[4:] == [4, 0])
        # A profile request is answered once within a second.
        s("whisper amy 2 0")
        s("whisper amy 2 0")
        run.expect_server(r"whisper from Tester to amy kind=3 ")
        time.sleep(1.5)
        run.check(run.server.count(r"whisper from Tester to amy kind=3 ") == 1, "profile answered twice in a second")
        s("whisper amy 2 0")
        run.expect_server(r"whisper from Tester to amy kind=3 ", count=2)
        # Commands of kind 4 follow each other at least a second apart: one
        # sent right after another is dropped, one two seconds after the last
        # is taken. (How a drop restarts the second is a matter of a quarter
        # second, which a loaded machine cannot show from outside; the rules'
        # own test times it.)
        run.mark()
        s("whisper amy 4 11 first")
        s("whisper amy 4 11 second")
        s("whisper amy 1 0 after the second")
        notices.expect("Send", lambda f: f[:4] == [int(amy), b"amy", b"first", b"\x04\x0b"])
        run.expect_line("amy", "after the second", pane=text(504) + "amy")
        time.sleep(2.0)
        s("whisper amy 4 11 third")
        notices.expect("Send", lambda f: f[:4] == [int(amy), b"amy", b"third", b"\x04\x0b"])
        run.check(not notices.matching("Send", lambda f: f[2] == b"second"),
                  "a kind-4 whisper right after another was taken")
        # A host's invitation to speak (staff only); a member's is nothing.
        # Kind-4 whispers are a second apart counted from when zuchat took
        # the last one, which it has done once its effect is seen; the
        # instant message after the member's shows when that one was taken.
        run.mark()
        time.sleep(1.1)
        s("whisper amy 4 4")
        s("whisper amy 1 0 after the invitation")
        run.expect_line("amy", "after the invitation", pane=text(504) + "amy")
        time.sleep(1.1)
        host = s("bot hostess %d" % HOST_KIND)
        s("whisper hostess 4 4")
        run.expect_box(text(297))
        run.expect_ui("place InvitedToSpeak 1 %s" % host)
        run.check(not run.ui_lines("place InvitedToSpeak 1 %s" % amy), "a member's invitation to speak was taken")
        shown = len([b for b in run.boxes() if text(297) in b])
        run.check(shown == 1, "one invitation to speak shown %d times" % shown)
        # An answer to a member who is gone is refused: the conversation
        # hears of it.
        run.mark()
        ghost = s("bot ghost")
        s("whisper ghost 1 0 boo")
        run.expect_line("ghost", "boo", pane=text(504) + "ghost")
        s("forget ghost")
        s("whisper ghost 2 0")
        run.expect_server(r"whisper from Tester to %s refused" % ghost)
        run.expect_box(message(199, 208, "ghost"))
        # Members the server makes up write one line each: message windows
        # other members open stop at 16 in all (amy's and ghost's are two of
        # them), the rest are refused and recorded; amy still reaches hers.
        run.mark()
        flood = ["flood%d" % n for n in range(20)]
        flood_ids = {}
        for name in flood:
            flood_ids[name] = s("bot " + name)
        for name in flood:
            s("whisper %s 1 0 hi from %s" % (name, name))
        s("whisper amy 1 0 after the flood")
        run.expect_line("amy", "after the flood", pane=text(504) + "amy")
        opened = [t for t in run.panes() if t.startswith(text(504))]
        run.check(len(opened) == 16, "%d message windows open" % len(opened))
        refused = run.ui_lines("im WindowRefused")
        run.check(len(refused) == 6, "refused: %r" % refused)
        # A line another program says to a refused member in the user's
        # name is not the user's own: that member's answer is refused all
        # the same, and no tab opens for him.
        refused_ids = set(line.split()[-1] for line in refused)
        late = ([n for n in flood if flood_ids[n] in refused_ids] or flood)[0]
        # In the place, so that the program's line goes to a member zuchat
        # knows (else it is a plain whisper).
        s("join %s %s 7000 7000" % (late, LOBBY))
        notices.expect("EnterRoom", rec.notice("EnterRoom", int(flood_ids[late]), rec.PERSON, late))
        run.mark()
        game = Probe(run, "program_im", "connect", "ZuChat", "Zu_Message",
                     "poke", "Say", rec.say_command("from the game", 4, target=int(flood_ids[late])).hex())
        run.check(game.finish()[:2] == ["connect ok", "poke ok"], "the program's line: %r" % game.lines())
        run.expect_server(r"whisper from Tester to %s kind=.* text=from the game" % late)
        s("whisper %s 1 0 answer to the game" % late)
        run.check(run.wait(lambda: any(l.split()[-1] == flood_ids[late] for l in run.ui_lines("im WindowRefused"))),
                  "the answer to the program's line is not refused")
        opened = [t for t in run.panes() if t.startswith(text(504))]
        run.check(len(opened) == 16, "%d message windows open after the program's line" % len(opened))
        s("forget %s" % late)

        # Broadcasts: the broadcast tab, a promo window, the tab and the
        # banner panel at once.
        me = re.findall(r"Tester signed on as (\d+)", run.server.log(), re.I)[-1]
        run.mark()
        s("broadcast 1 30 0 77 buy now")
        run.check(run.wait(lambda: any(w.text == "buy now" for w in windows(run))),
                  "the What's Hot pane shows the broadcast's text")
        s("broadcast 2 20 0 0 a promo")
        run.check(run.wait(lambda: any(w.text == "a promo" for w in windows(run))),
                  "the promo was not handed to the What's Hot pane")
        s("broadcast 5 15 2 0 both")
        run.check(run.wait(lambda: any(w.text == "both" for w in windows(run))),
                  "the What's Hot pane shows the second broadcast's text")
        # A numbered answer nobody waits for goes to the DDE clients.
        s("locate 77 who is it")
        notices.expect("Send", lambda f: f[2] == ("77 who is it" + text(525)).encode("latin-1") and
                       f[3] == b"\x04\x1a")
        # The server's own text in a box.
        s("servertext The server says hello")
        run.expect_box("The server says hello")
        # Sending blocked and allowed again (the cover over the user's window
        # shows only to staff, which the user is not here); the avatar
        # blocked and allowed again: the two messages.
        run.mark()
        s("option 1 5")
        s("unoption 1")
        s("option 2 0")
        run.expect_box(text(217))
        s("unoption 2")
        run.expect_box(text(216))

        # Message windows float over the room, and the pixels below are read
        # from the screen: their conversations end first (Cancel).
        def floating_messages():
            return [t for t, where in run.panes().items() if t.startswith(text(504)) and where.startswith("floating")]
        for title in floating_messages():
            run.standin("click", "ZuFrame|" + title, "2")
        run.check(run.wait(lambda: not floating_messages()), "message windows left open: %r" % floating_messages())

        # Another member types, alerts the user, changes its texts, and a
        # server refusal of its request reaches the user.
        run.mark()
        s("move amy 3000 3000")
        run.require(run.wait(lambda: member_at(run, 3000, 3000), 15), "no window for amy at 3000,3000")
        amy_window = member_at(run, 3000, 3000)
        plain = window_pixels(run, amy_window, "amy-plain")
        mark_area = lambda rows: [row[1:17] for row in rows[1:17]]  # noqa: E731
        s("request amy 15 %08x" % int(place_id))
        expect_window(run, lambda: mark_area(window_pixels(run, amy_window, "amy-typing")) != mark_area(plain),
                      "no typing mark on amy's window")
        s("request amy 16")
        expect_window(run, lambda: window_pixels(run, amy_window, "amy-done") == plain,
                      "the typing mark stayed on amy's window")
        s("request amy 18 %08x" % int(me))
        notices.expect("Alert", rec.notice("Alert", int(amy), "amy"))
        run.check(run.wait(lambda: run.status_text() == "amy" + text(461)),
                  "status after an alert: %r" % run.status_text())
        s("request amy 23 %s" % wire_texts("Amy Smith", "Paris", "amy@example.org"))
        notices.expect("SetPresenceIdentity", lambda f: f[:2] == [int(amy), b"amy"] and b"Amy Smith" in f)
        s("request amy 27 0004")
        run.expect_box(message(147, 156))
        run.mark()
        s("operationrefused 4")
        run.expect_box(message(147, 156))
        # Data of request number 0 to the place goes to the DDE clients; a
        # notice of the server opens the host warning.
        run.mark()
        s("request amy 17 %08x0000%s00000000" % (int(place_id), wire_texts("for programs")))
        notices.expect("Send", rec.notice("Send", int(amy), "amy", "for programs", b"", 1, 0))
        s("notice Mind your manners")
        warning = wait_shown(run, text(427))
        run.check(any(w.text == "Mind your manners" and w.visible for w in warning),
                  "the host warning does not show the notice: %r" % [w.text for w in warning])
        if warning:
            command(run, warning, 1)
            wait_gone(run, text(427))
        # The server denies the user's place request: a guest is told so,
        # code 308 shows nothing.
        run.mark()
        s("request Tester 2 %04x" % 308)
        s("request Tester 2 %04x" % 107)
        run.expect_box(message(206, 575))
        run.check(len(run.boxes()) == 1, "boxes after two denials: %r" % run.boxes())

        # The user's move into a full tour is refused; later, in the tour,
        # the user is removed from it.
        run.mark()
        small = s("group tour9 513 %s 3000 7000 2" % LOBBY)
        s("request Tester 9 %04x%08x%04x" % (302, int(small), 1))
        run.expect_box(message(191, 150, text(444), text(338)))
        notices.expect("MoveError", rec.notice("MoveError", text(150)))
        s("into Tester tour9")
        run.expect_pane(text(338))
        run.mark()
        s("expel Tester tour9 3500 3500")
        run.expect_box(message(199, 248, text(444), text(444)))
        run.expect_pane(text(338), None)

        # The server moves the user: into a private room (its name is the
        # room's name), into a page place (the browser follows), into a place
        # named like a welcome page (no separator line).
        run.mark()
        s("place %s private" % ROOM)
        s("send Tester %s 3000 3000" % ROOM)
        run.expect_pane(text(343))
        run.expect_shown(text(332) + ROOM, pane=text(343))
        run.mark()
        s("send Tester %s 3000 3000" % STREET)
        expect_navigation(run, STREET)
        run.expect_pane(ROOM_PANE)
        run.expect_shown('%s"%s"' % (text(354), STREET), pane=ROOM_PANE)
        run.mark()
        s("send Tester %s 3000 3000" % WELCOME)
        notices.expect("Navigate", rec.notice("Navigate", WELCOME))
        run.check(WELCOME not in run.shown(ROOM_PANE), "a separator line for a welcome page")

        # A full room in a place of a kind that has copies: Room is Full
        # offers to go to a room like it (the option is on by default).
        s("place %s 0x842" % COPIED)
        s("capacity %s 1" % COPIED)
        s("bot keeper")
        s("join keeper %s 1000 1000" % COPIED)
        # The user follows a link there (a move by the server shows no dialog).
        run.standin("send", "ZuBrowserStandIn", "0", "click " + COPIED)
        full = wait_shown(run, "Room is Full")
        run.check(any(w.text == text(280) for w in full), "Room is Full does not offer a room like it: %r" % full)
        go_to = control(full, text="Go To")
        run.check(go_to is not None and go_to.visible, "Room is Full hides Go To in a place with copies")

        # The server ends the binding because the user signed on elsewhere:
        # the text alone, and no reconnect.
        run.mark()
        s("end 232")
        if run.expect_box(text(568)):
            last = run.boxes()[-1]
            run.check(last.startswith("Quorin Chat|"), "caption: %r" % last)
            run.check(text(157).split("%")[0] not in last, "the server's name came with text 568")
        time.sleep(2.0)
        run.check(signed_on_count(run) == 1, "signed on again after 232")
        run.finish()
    finally:
        run.stop()
        notices.stop()


# -- an auditorium place: event services, staff whispers, away answers -----

# A listed community nobody serves: a switch there would end the run's connection.
OTHER_COMMUNITY = "127.0.0.4"
HALL_SETTINGS = SETTINGS + "IgnoreAllIMs=1\nAwayMsg=Out to lunch\n"


def case_auditorium(h):
    run = Run(h, "auditorium", HALL_SETTINGS)
    slides = None
    notices = Notices(run)
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s auditorium" % HALL).split()
        s("attr %s 21 http://events.example/stage.htm" % HALL)
        s("attr %s 23 slide-one" % HALL)
        s("audience %s 10 3 a full house" % HALL)
        write_gesture(run.folder, "Wave")
        s("service-add 7003 323")
        # The user is a host of this community.
        s("staff Tester %d" % HOST_KIND)
        amy = s("bot amy")
        s("join amy %s 2000 3000" % HALL)
        # The slide-show program, served by the probe under its DDE name.
        slides = Probe(run, "slides", "serve", "Vistrel", 180)
        run.check(slides.wait_line("serve ok"), "the slide-show stand-in did not start")
        with open(os.path.join(run.folder, "zuserver.hst"), "w", newline="") as f:
            f.write("Home\t127.0.0.1\r\nOther\t%s\r\n" % OTHER_COMMUNITY)
        enter(run, HALL, notices)

        # Signed on as a host while an event service is known: kind 6 to it;
        # in the place, kind 2 with the place's name.
        run.expect_server(r"to service 7002 from Tester number=0 kind=6 text= data=$")
        run.expect_server(r"to service 7002 from Tester number=0 kind=2 text=%s data=$" % HALL)
        run.expect_pane(text(341))
        expect_navigation(run, "http://events.example/stage.htm")
        run.check(slides.wait_line("exec " + b"slide-one\0".hex()), "the slide show got no slide-one")
        # The auditorium's tip is shown only once asked for in the Help menu.
        run.check(not shown(run, text(289)), "an auditorium tip showed unasked")

        # A chat line said to an auditorium place goes to the place's tab.
        run.mark()
        s("say amy from the floor")
        run.expect_line("amy", "from the floor", pane=text(341))

        # With a gesture of ours, the balloon plays it and the line carries
        # its caption; a vote from a host opens the vote and shows nothing.
        before = balloon_handles(run)
        s("gesture amy Wave hands up")
        expect_window(run, lambda: balloon_handles(run) - before, "no balloon for the gesture line")
        run.expect_line("amy", "hands up (Wave)", pane=text(341))
        before = balloon_handles(run)
        voter = s("bot voter %d" % HOST_KIND)
        s("join voter %s 6000 2000" % HALL)
        lunch = text(1315) + "Lunch"
        s("sayhex voter 0406 VOTE:  v9 Lunch,3 2 A Pizza,B Soup,C_dish Salad,Vote now")
        run.require(run.wait(lambda: run.standin("caption", lunch) == 0), "no vote dialog")
        # Messages are taken in order: once a later arrival is listed, the
        # vote has had every effect it will have.
        s("bot late")
        s("join late %s" % HALL)
        run.expect_ui("people rows", "2:0:late")
        run.expect_no_text("Vote now", text(341), "a vote went to the chat tab")
        run.check(not (balloon_handles(run) - before), "a vote got a balloon")
        # Choosing and voting are the auditorium test's; Cancel closes.
        run.standin("press", lunch, "2")
        run.check(run.wait(lambda: run.standin("caption", lunch) != 0), "Cancel left the vote open")

        # Messages of the event service and of the transcript service; every
        # one also reaches the game host.
        run.mark()
        s("service-msg 7002 1 hello from the admin")
        notices.expect("Send", lambda f: f[:4] == [7002, text(526).encode("latin-1"), b"hello from the admin",
                                                    b"\x04\x02"])
        run.expect_ui("game GameSendFromService 7002 321|1|hello from the admin|0|0")
        s("service-msg 7002 21")
        run.expect_box(text(295))
        s("service-msg 7002 22 the event begins")
        notices.expect("Send", lambda f: f[:4] == [7002, text(526).encode("latin-1"), b"the event begins",
                                                    b"\x04\x19"])
        s("service-msg 7002 20 1")
        run.expect_box(text(294).split("%s")[0])
        s("service-msg 7003 53")
        run.expect_box(text(321))
        s("service-msg 7003 99 what")
        run.expect_box(text(161))
        run.expect_ui("game GameSendFromService 7003 323|99|what|0|0")
        s("service-msg 7003 21 transcript line")
        notices.expect("Send", lambda f: f[0] == 7003 and f[2:4] == [b"transcript line", b"\x04\x1b"])
        # The transcript goes to the room pane between its separator lines.
        run.mark()
        s("service-msg 7003 20 2:hostess Welcome all")
        run.expect_shown(text(384), pane=text(341))
        run.expect_line("hostess", "Welcome all", pane=text(341))
        run.expect_shown(text(385), pane=text(341))

        # Host whispers from the user's own person: a question goes to the
        # event service, the transcript request to the transcript service,
        # and the event service's id to the DDE clients.
        run.mark()
        s("whisper self:%d 4 2 a question" % HOST_KIND)
        run.expect_server(r"to service 7002 from Tester number=0 kind=1 text=a question")
        time.sleep(1.1)
        s("whisper self:%d 4 12" % HOST_KIND)
        run.expect_server(r"to service 7003 from Tester number=0 kind=5 text=%s" % HALL)
        time.sleep(1.1)
        s("whisper self:%d 4 9" % HOST_KIND)
        notices.expect("Send", lambda f: f[2:4] == [b"7002", b"\x04\x18"])

        # Commands of a host (each a second after the last: kind 4 is rate
        # limited): withdrawing the invitation to speak, a question for the
        # queue, an invitation to another room, a line for the place.
        host = s("bot hostess %d" % HOST_KIND)
        s("join hostess %s 4000 2000" % HALL)
        run.mark()
        time.sleep(1.1)
        s("whisper hostess 4 4")
        run.expect_ui("place InvitedToSpeak 1 %s" % host)
        run.expect_box(text(297))
        time.sleep(1.1)
        s("whisper hostess 4 5")
        run.expect_ui("place InvitedToSpeak 0 0")
        time.sleep(1.1)
        s("whisper hostess 4 3 http://events.example/annex")
        expect_invitation(run, "", "http://events.example/annex")
        time.sleep(1.1)
        s("whisper hostess 4 8 quiet please")
        run.expect_server(r"data from Tester to %s number=5 text=quiet please" % place_id)
        # From the user's own person: a numbered query, a slide applied to
        # the open area (which the slide-show program gets), an invitation of
        # a member to the stage.
        time.sleep(1.1)
        s("whisper self:%d 4 10 who is here" % HOST_KIND)
        run.expect_server(r"query from Tester: .*%s" % b"who is here".hex())
        notices.expect("Send", lambda f: f[2].startswith(b"who is here ") and f[3] == b"\x04\x1c")
        time.sleep(1.1)
        s("whisper self:%d 4 14 slide-two" % HOST_KIND)
        run.check(slides.wait_line("exec " + b"slide-two\0".hex()), "the slide show got no slide-two")
        time.sleep(1.1)
        s("whisper self:%d 4 13 amy" % HOST_KIND)
        run.expect_server(r"object request 28 from Tester: .*%s" % b"amy".hex())
        # What the event service says of the event: its start, its
        # management page, an invitation to another room.
        run.mark()
        s("service-msg 7002 22 the show starts")
        run.expect_ui("auditorium EventStart 1 the show starts")
        s("service-msg 7002 24 http://events.example/manage")
        run.expect_ui("game GameSendFromService 7002 321|24|")
        # Our own directory program (of the client's folder) asks for the
        # event management page (code 1555): the service's page with the
        # user's nickname and the place.
        directory = run.recorder("ZuDirectory", program="ZuDirectory.exe")
        run.check(run.standin("send", "ZuFrame", "1555", "") == 0, "request 1555 not delivered")
        wanted = "1543|http://events.example/manage?nickname=tester&place=%s" % HALL
        run.check(run.wait(lambda: wanted in read(directory).lower()),
                  "the directory program got %r" % read(directory).splitlines()[1:])
        s("service-msg 7002 25 Come along,http://events.example/annex")
        expect_invitation(run, "Come along", "http://events.example/annex")
        # The avatar service hands the user a new picture.
        me = re.findall(r"Tester signed on as (\d+)", run.server.log(), re.I)[-1]
        s("service-add 7005 325")
        s("service-hex 7005 0 %s Your new look" % PIXEL_GIF.hex())
        notices.expect("SetPresenceFace", lambda f: f[0] == int(me) and f[1][:3] == b"GIF")


        # Seat rows: sitting in one opens its tab; the open area's list of
        # rows allowed to speak invites the user while the row is listed,
        # and leaving the rows ends the invitation.
        run.mark()
        row = s("group row1 519 %s 1000 9000 10" % HALL)
        s("into Tester row1")
        run.expect_pane("row1")
        s("attr %s 22  1 %s 77 " % (HALL, row))
        run.expect_ui("place InvitedToSpeak 1 0")
        run.mark()
        s("attr %s 22  77 " % HALL)
        run.expect_ui("place InvitedToSpeak 0 0")
        run.mark()
        s("attr %s 22  %s " % (HALL, row))
        run.expect_ui("place InvitedToSpeak 1 0")
        run.mark()
        s("move Tester 5000 5000")
        run.expect_ui("place InvitedToSpeak 0 0")
        # The event's page: the browser shows it while attribute 21 names
        # it, and the place's own page when it goes.
        run.mark()
        s("unattr %s 21" % HALL)
        expect_navigation(run, HALL)

        # A new event service announced after the old one went: its id is
        # taken, and as a host the user says kind 6 to it.
        run.mark()
        s("service-remove 7002")
        run.expect_ui("auditorium EventReset")
        s("service-add 7102 321")
        run.expect_server(r"to service 7102 from Tester number=0 kind=6 text=")

        # Ignoring all instant messages with an away message: the sender gets
        # the away text at most once a second, and an automatic answer (one
        # like the client's own) is never answered.
        run.mark()
        away = r"whisper from Tester to amy kind=\S+ sub=\S+ text=Out to lunch data=(\w*)$"
        s("whisper amy 1 0 are you there")
        s("whisper amy 1 0 hello?")
        run.expect_server(away)
        time.sleep(1.5)
        run.check(run.server.count(away) == 1, "two away answers within a second")
        run.check(text(504) + "amy" not in run.panes(), "an instant message got through IgnoreAllIMs")
        payload = re.findall(away, run.server.log(), re.M | re.I)[0]
        s(("whisperhex amy %s Gone fishing" % payload) if payload else "whisper amy - - Gone fishing")
        time.sleep(1.5)
        run.check(run.server.count(away) == 1, "an automatic answer was answered")
        s("whisper amy 1 0 now?")
        run.expect_server(away, count=2)

        # Messages to the services refused: the auditorium is not active,
        # the transcript service is not there.
        run.mark()
        s("memberrefused 7102 602")
        run.expect_box(text(316))
        s("memberrefused 7003 602")
        run.expect_box(text(319))

        # The stage background is the host's choice, sent by the server: a
        # sign-on URL or a chat URL to another listed community there asks
        # the user first, and the box's default, No, leaves all as it was.
        run.mark()
        s("attr %s 21 zus://signon?nickname=Mallory&pswd=x" % HALL)
        run.expect_ui("gate Asked server", "| Sign on to")
        run.expect_ui("gate No")
        s("attr %s 21 Zu://?Community=%s&Name=Mallory" % (HALL, OTHER_COMMUNITY))
        run.expect_ui("gate Asked server", "| Connect to the chat community at")
        run.wait(lambda: len(run.ui_lines("gate No")) >= 2)
        run.check(not run.server.count(r"sign-on of \W?Mallory"), "the stage background signed the user on")
        run.check(not run.ui_lines("place Disconnected"), "the stage background took the user away")

        # Leaving: the event service goes away.
        s("service-remove 7102")
        run.mark()
        s("error 229")
        run.expect_box(inaccessible(61242))
        run.finish()
    finally:
        if slides:
            slides.stop()
        run.stop()
        notices.stop()


# -- disconnects: every reason the wire can produce, and reconnects --------

# Reasons that end in a message: (control line, the message's text).
MESSAGE_REASONS = [
    ("end 204", inaccessible(134, 204)),
    ("end 225", inaccessible(134, 228)),
    ("eject 30", inaccessible(142, 30)),
    ("eject 0", inaccessible(160)),
    ("error 223", inaccessible(144)),
    ("error 129", inaccessible(181)),
    ("end 203", inaccessible(129)),
    ("end 205", inaccessible(130)),
    ("end 212", inaccessible(131)),
    ("end 239", inaccessible(145)),
]

# Reasons that reconnect at once, as the server brings them about: error
# messages and binding ends with the reason's code; a dropped connection
# (240), a reset one (243), a message the client must refuse (222), and a
# dropped connection whose reconnect meets a greeting of the wrong length
# (240, then 210) before it gets through.
# The main window's command that connects to the community server again.
RECONNECT = 32876
RETRY_REASONS = ["error 207", "end 208", "end 211", "end 217", "end 227", "end 244", "end 238", "end 241", "end 245",
                 "drop", "reset", "garbage", "badgreeting;drop"]


def reconnected(run, before, what, place=CROWDED, entries=None):
    """Waits for a sign-on after the before-th and for zuchat to stand in
    place (by default the page's place, entered at every sign-on; else
    entries times in all), so the next step meets a settled client; the
    count of sign-ons then."""
    run.require(run.wait(lambda: signed_on_count(run) > before, 60), "no sign-on after %s" % what)
    signed = signed_on_count(run)
    want = signed if entries is None else entries
    run.require(run.wait(lambda: run.server.count(r"Tester entered %s" % place) >= want, 60),
                "did not enter %s again after %s" % (place, what))
    return signed


def reconnected_by_command(run, before, by_command, what):
    """The user's Reconnect command: a new connection, which starts at the
    welcome page (a bare 0x506 from another program no longer reconnects).
    The sign-ons and the Reconnect commands counted then."""
    run.standin("post", "ZuFrame", "0x111", str(RECONNECT))
    return reconnected(run, before, what, place=r"\S*welcome\.htm", entries=by_command + 1), by_command + 1


def case_disconnects(h):
    run = Run(h, "disconnects", SETTINGS, users="tester=")
    notices = Notices(run)
    try:
        s = run.server
        # A place whose chat room is full: the user waits outside and is
        # told so.
        s("place %s page" % CROWDED)
        s("capacity %s 1" % CROWDED)
        s("bot filler")
        s("join filler %s 1000 1000" % CROWDED)
        run.start("Place=" + CROWDED)
        run.require(run.expect_server(r"Tester signed on as", seconds=60), "zuchat did not sign on")
        run.expect_server(r"Tester entered %s \(outside\)" % CROWDED)
        full = wait_shown(run, "Room is Full")
        run.check(full, "no Room is Full dialog")
        # A plain page place has no copies: no Go To.
        run.check(any(w.text == text(586) for w in full), "Room is Full in a page place: %r" % full)
        go_to = control(full, text="Go To")
        run.check(go_to is None or not go_to.visible, "Room is Full offers Go To in a page place")
        signed = 1
        by_command = 0
        # The first inaccessible server of a run asks whether to reconnect
        # (answered Reconnect); the same reason later reconnects at once.
        run.mark()
        s("end 206")
        question = wait_shown(run, "Server Inaccessible")
        run.check(any(w.text == text(143) for w in question), "Server Inaccessible lacks text 143")
        if question:
            command(run, question, 1)
        signed = reconnected(run, signed, "the question")
        run.mark()
        s("end 206")
        signed = reconnected(run, signed, "206 a second time")
        run.check(not run.boxes(), "a box after the second 206: %r" % run.boxes())
        # Message windows other members opened go with the connection's tabs
        # and no longer count: after a reconnect a new sender still gets one.
        writers = ["writer%d" % n for n in range(16)]
        for name in writers:
            s("bot " + name)
        for name in writers:
            s("whisper %s 1 0 hello from %s" % (name, name))
        run.expect_line(writers[-1], "hello from " + writers[-1], pane=text(504) + writers[-1])
        run.mark()
        s("end 206")
        signed = reconnected(run, signed, "206 with message windows open")
        s("bot latecomer")
        s("whisper latecomer 1 0 still heard")
        run.expect_line("latecomer", "still heard", pane=text(504) + "latecomer")
        run.check(not run.ui_lines("im WindowRefused"), "refused after the reconnect: %r" % run.ui_lines("im WindowRefused"))
        # Each retry reason: the status tells of the reconnect, the DDE
        # clients hear of it, and the sign-on repeats with the same listed
        # password.
        for line in RETRY_REASONS:
            run.mark()
            told = len(notices.seen("DisconnectCommunity"))
            for part in line.split(";"):
                s(part)
            notices.expect("DisconnectCommunity", lambda f: True, count=told + 1)
            signed = reconnected(run, signed, repr(line))
            run.check(not run.boxes(), "a message box after %r: %r" % (line, run.boxes()))
        run.check(run.server.count(r"refused with 105") == 0, "a reconnect signed on with another password")
        # Message reasons: the message, the status "Disconnected", no
        # reconnect; the user gives the Reconnect command.
        for line, box_text in MESSAGE_REASONS:
            run.mark()
            s(line)
            run.expect_box(box_text)
            run.check(run.wait(lambda: run.status_text().endswith(text(471))),
                      "status after %r: %r" % (line, run.status_text()))
            time.sleep(1.0)
            run.check(signed_on_count(run) == signed, "reconnected by itself after %r" % line)
            signed, by_command = reconnected_by_command(run, signed, by_command, "Reconnect after %r" % line)
        # A reconnect whose sign-on the server refuses: the refusal's code is
        # the reason.
        run.mark()
        s("refuse-signon 232")
        s("end 217")
        run.expect_box(text(568))
        # Refused connections: three reconnects in a row without a sign-on,
        # then the user is asked.
        run.mark()
        signed, by_command = reconnected_by_command(run, signed, by_command, "Reconnect")
        run.mark()
        s("refuse 6")
        s("drop")
        run.expect_box(text(269).replace("\n", " "), seconds=30)
        # The box is answered OK, not Retry: the refused connection's message,
        # and no more reconnects.
        run.expect_box(inaccessible(139))
        time.sleep(7)
        run.check(signed_on_count(run) == signed, "reconnected after the question was not answered Retry")
        # Not allowed into the community: the message, and sign-on in that
        # mode is not tried again.
        run.mark()
        signed, by_command = reconnected_by_command(run, signed, by_command, "Reconnect after the question")
        s("end 234")
        run.expect_box(inaccessible(132))
        # Every sign-on but the Reconnect commands' entered the page's place
        # again.
        run.expect_server(r"Tester entered %s" % CROWDED, count=signed - by_command)
        run.finish()
    finally:
        run.stop()
        notices.stop()


# -- a broken link under the acknowledgement window: the resume ------------

BROKEN = "Connection to server broken"


def say(run, line):
    run.require(run.standin("type", "ZuFrame", line) == 0, "the room pane's input took no text")
    run.standin("key", "ZuFrame", "13")


def heap_reports(run):
    """Wine's heap reports in the program's output."""
    return [line for line in read(os.path.join(run.folder, "zuchat.out")).splitlines() if "heap" in line.lower()]


def case_link_broken(h):
    # The server answers the hello with a resume token: the client keeps
    # what it sends until acknowledged, and resumes a dropped connection.
    run = Run(h, "link_broken", SETTINGS, users="tester=", heap_checked=True, resume_token=77)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("bot amy")
        s("join amy %s 2000 3000" % LOBBY)
        run.start_in(LOBBY)
        s("say amy hello")
        run.expect_line("amy", "hello", pane=ROOM_PANE)
        # The server drops the connection and at once a bot speaks, while
        # the link is down: the server keeps the line and replays it on the
        # resume, and the client shows it once. (After a resume the client
        # signs on again, so a line the user types meanwhile may meet a
        # place between its bindings; the user's line is checked once the
        # client stands in the place again.)
        run.mark()
        s("drop")
        s("say amy while it broke")
        # One warning, shown once the socket event has returned; the
        # connection resumes under its token and the member stays on.
        run.expect_box(BROKEN)
        run.expect_server(r"resume token 77, client received \d+")
        run.expect_server(r"tester resumed")
        run.expect_line("amy", "while it broke", pane=ROOM_PANE)
        run.expect_server(r"Tester entered %s" % LOBBY, count=2)
        s("say amy after the resume")
        run.expect_line("amy", "after the resume", pane=ROOM_PANE)
        say(run, "typed after the resume")
        run.expect_server(r"data from tester .* text=typed after the resume")
        saved = run.transcript(ROOM_PANE) or ""
        run.check(saved.count("amy\twhile it broke") == 1,
                  "the line said during the break, not once: %r" % saved[-300:])
        run.check(len([b for b in run.boxes() if BROKEN in b]) == 1, "not one warning: %r" % run.boxes())
        # The member was kept across the break, not signed off with its
        # connection.
        run.check(run.server.count(r"tester kept for a resume") == 1, "the member was not kept for the resume")
        run.check(not heap_reports(run), "heap reports: %r" % heap_reports(run)[:5])

        # The idle close (the message the idle tick posts once the user was
        # away too long) arrives as the link breaks: it closes the
        # connection for good, link and all. A program that opened the
        # warning as a box inside the socket event would run the close
        # inside it and then read the freed link; such a box, found by its
        # caption, is answered as a user would once the close came. The
        # close comes from the program's own idle tick (the message carries
        # nothing another program could send): a one-second tick and a
        # limit of one tick from the sign-on that follows the resume.
        with open(h.debug_ini, "a", newline="") as f:
            f.write("ZU_IDLE_TICK_SECONDS=1\r\n")
        s("idleticks 1")
        run.mark()
        s("drop")
        real_box = []

        def warned():
            real_box[:] = [line.split("\t")[0] for line in run.standin_output("titles", "Mirevale (")[1].splitlines()]
            return real_box or any(BROKEN in b for b in run.boxes())
        run.check(run.wait(warned), "no warning of the broken connection")
        if real_box:
            run.standin("command", real_box[0], "1")
        run.check(run.wait(lambda: run.status_text().endswith(text(471))),
                  "status after the idle close: %r" % run.status_text())
        run.check(len([b for b in run.boxes() if BROKEN in b]) == 1, "not one warning: %r" % run.boxes())
        run.check(not heap_reports(run), "heap reports: %r" % heap_reports(run)[:5])
        run.alive()
        run.finish()
    finally:
        run.stop()


# -- the once-a-run question behind a flood of put-off work ------------------

def case_question_after_a_flood(h):
    # The server's messages that each hand work on (a slide show's command
    # lists, which wait in a bounded queue of their own and go from a
    # thread of their own) come in one read, far more than wait at once,
    # and the first inaccessible server of the run with them: its question,
    # asked once a run, is still asked, and put-off work has room for it.
    run = Run(h, "question_after_a_flood", SETTINGS, users="tester=")
    try:
        s = run.server
        # A slide show's commands are an auditorium's.
        s("place %s auditorium" % HALL)
        run.start_in(HALL)
        signed = signed_on_count(run)
        run.mark()
        lines = ["attr %s 23 slides%d" % (HALL, n) for n in range(40)]
        s("together " + " ; ".join(lines + ["end 206"]))
        question = wait_shown(run, "Server Inaccessible")
        run.check(question, "no Server Inaccessible question after the flood")
        run.check(not run.ui_lines("app PutOffDropped"), "the slide lists crowded out put-off work")
        if question:
            command(run, question, 1)
            run.check(run.wait(lambda: signed_on_count(run) > signed, 60), "Reconnect did not sign on again")
        run.alive()
        run.finish()
    finally:
        run.stop()


def start_in_crowd_under_bound(run):
    """The member windows' bound told 20 in the debug settings (as the
    system's quota would be met by a crowd), and the client started in a
    place of 30 people."""
    with open(run.h.debug_ini, "a", newline="") as f:
        f.write("ZU_MEMBER_WINDOWS=20\r\n")
    run.server("place %s page" % CROWDED)
    run.server("capacity %s 200" % CROWDED)
    run.server("crowd 30 %s crowd" % CROWDED)
    run.start_in(CROWDED)


def case_member_window_bound(h):
    # A place with more people than the member windows' bound (told 20 in
    # the debug settings, as the system's quota would be met by a crowd):
    # the windows stop at the bound, said once, and everybody is still
    # listed; the program goes on making windows of its own.
    run = Run(h, "member_window_bound", SETTINGS, users="tester=")
    try:
        s = run.server
        start_in_crowd_under_bound(run)
        everybody = ["crowd%d" % n for n in range(1, 31)]

        def listed():
            rows = run.ui_lines("people rows")
            return rows and all(name in rows[-1] for name in everybody)
        run.check(run.wait(listed), "the people list does not hold all 30")
        shown = members(run, visible=False)
        run.check(len(shown) == 20, "%d member windows for 31 people with a bound of 20" % len(shown))
        run.check(len(run.ui_lines("room MemberWindowsFull")) == 1,
                  "the bound was said %d times" % len(run.ui_lines("room MemberWindowsFull")))
        # One goes, the next comes: the freed window is his.
        run.mark()
        s("leave crowd1")
        run.check(run.wait(lambda: len(members(run, visible=False)) == 19), "crowd1's window did not go")
        s("crowd 1 %s late" % CROWDED)
        run.check(run.wait(lambda: (lambda rows: rows and "late1" in rows[-1])(run.ui_lines("people rows"))),
                  "late1 is not listed")
        run.check(run.wait(lambda: len(members(run, visible=False)) == 20), "a freed window was not taken again")
        run.alive()
        run.finish()
    finally:
        run.stop()


def case_group_window_bound(h):
    # Groups take member windows as persons do, under the same bound (told
    # 20): a crowd fills it, then thirty tours come and none gets a window;
    # a person refused one is still heard in the room; the tour the user
    # joins gets its window past the bound.
    run = Run(h, "group_window_bound", SETTINGS, users="tester=")
    try:
        s = run.server
        start_in_crowd_under_bound(run)

        def listed(name):
            return lambda: (lambda rows: rows and name in rows[-1])(run.ui_lines("people rows"))
        run.check(run.wait(listed("crowd30")), "crowd30 is not listed")
        run.check(run.wait(lambda: len(members(run, visible=False)) == 20), "the crowd did not fill the bound")
        for n in range(1, 31):
            s("group tour%d 513 %s %d 6000 11" % (n, CROWDED, 1000 + 250 * n))
        s("into crowd30 tour30")
        s("say crowd30 heard without a window")
        run.expect_line("crowd30", "heard without a window", pane=ROOM_PANE)
        shown = members(run, visible=False)
        run.check(len(shown) == 20, "%d member windows with a bound of 20 after thirty tours" % len(shown))
        run.check(len(run.ui_lines("room MemberWindowsFull")) == 1,
                  "the bound was said %d times" % len(run.ui_lines("room MemberWindowsFull")))
        # The user's own group: its window is made past the bound.
        s("into Tester tour29")
        expect_window(run, lambda: any(w.width == 146 and w.height == 64 for w in members(run)),
                      "no window for the tour the user joined")
        run.check(len(members(run, visible=False)) == 21, "%d member windows after the user joined a tour"
                  % len(members(run, visible=False)))
        run.alive()
        run.finish()
    finally:
        run.stop()


# -- a server that announces services without end ---------------------------

# The most services the client keeps at once (the hello reply's 16-bit count).
SERVICE_BOUND = 65535


def case_service_flood(h):
    # The server announces far more services than the client keeps: the
    # rest are refused with one trace line, counted, and the session goes on.
    run = Run(h, "service_flood", SETTINGS, users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        run.start_in(LOBBY)
        run.mark()
        # The hello reply announced two already.
        s("service-burst 100000 %d 400" % (SERVICE_BOUND + 300))
        refused = run.expect_ui("zu ServiceRefused", seconds=120)
        run.check("%d services kept" % SERVICE_BOUND in refused, "the refusal: %r" % refused)
        say(run, "typed after the flood")
        run.expect_server(r"data from tester .* text=typed after the flood", seconds=120)
        # The count comes when the session ends; a flood is one line, not
        # one per announcement.
        s("drop")
        run.expect_ui("zu ServicesRefused 302 while full", seconds=60)
        run.check(len(run.ui_lines("zu Service")) == 2, "trace lines: %r" % run.ui_lines("zu Service")[:5])
        run.alive()
        run.finish()
    finally:
        run.stop()


# -- a hostile peer's floods: the longest attribute list, sessions ----------

# The most attributes a body's u16 count holds; more sessions than the client
# keeps open inside one connection (its bound), in one write.
ATTRIBUTES = 65535
SESSIONS = 100000
SESSION_BOUND = 4096
# A frozen client meets these waits long before it answers again, while a
# client that answers at once passes them even on a loaded machine; the
# times measured are printed.
FLOOD_ANSWER_SECONDS = 60


def typed_answer(run, line):
    """Types the line into the room pane and waits for the server to get
    it; the seconds that took, or None when it did not come."""
    start = time.time()
    try:
        say(run, line)
    except subprocess.TimeoutExpired:
        run.fail("the room pane took no typing for a minute")
        return None
    ok = run.expect_server(r"data from tester .* text=%s" % line, seconds=FLOOD_ANSWER_SECONDS)
    return time.time() - start if ok else None


def flood_group(run):
    # A member creates a group whose body holds the longest attribute list:
    # the client takes it (no error message) and answers a line typed
    # right after.
    s = run.server
    errors = run.server.count(r"client error message")
    s("groupcreate maker big 513 %d" % ATTRIBUTES)
    took = typed_answer(run, "typed after the big group")
    if took is not None:
        print("  the line typed after the group reached the server in %.1f s" % took, flush=True)
    run.check(run.server.count(r"client error message") == errors,
              "the client refused the group: %r" % run.server.log().splitlines()[-3:])


def signed_on_again(run, signed, start, after):
    """Waits for a sign-on after the signed-th, printing how long it took
    from start."""
    ok = run.wait(lambda: signed_on_count(run) > signed, FLOOD_ANSWER_SECONDS)
    run.check(ok, "no sign-on after %s" % after)
    if ok:
        print("  signed on again %.1f s after %s" % (time.time() - start, after), flush=True)


def drop_and_sign_on(run, signed):
    start = time.time()
    run.server("drop")
    signed_on_again(run, signed, start, "the connection dropped")


def flood_sessions(run):
    # The server opens far more sessions than the client keeps: the rest
    # are refused with one trace line and counted, the session goes on, and
    # a dropped connection (which closes every session kept) is signed on
    # again at once, the refusals' count told as the link closes.
    s = run.server
    signed = signed_on_count(run)
    run.mark()
    s("sessionburst 100000 %d" % SESSIONS)
    refused = run.expect_ui("zu SessionRefused", seconds=FLOOD_ANSWER_SECONDS)
    run.check("%d sessions open already" % SESSION_BOUND in refused, "the refusal: %r" % refused)
    took = typed_answer(run, "typed after the sessions")
    if took is not None:
        print("  the line typed after the sessions reached the server in %.1f s" % took, flush=True)
    drop_and_sign_on(run, signed)
    run.expect_ui("zu SessionsRefused %d while full" % (SESSIONS - SESSION_BOUND), seconds=FLOOD_ANSWER_SECONDS)
    run.check(len(run.ui_lines("zu Session")) == 2, "trace lines: %r" % run.ui_lines("zu Session")[:5])
    run.expect_server(r"Tester entered %s" % LOBBY, count=2)


# Groups nested one inside the other, one object request each: far more
# levels than the client lets a place hold.
NEST_DEPTH = 40000


def flood_nest(run):
    # The client takes groups up to its depth bound and refuses the next as
    # a member it cannot read (the protocol's error 6/1) at once, asks
    # whether to reconnect and signs on again; a dropped connection then is
    # signed on again too, and the client answers a typed line.
    s = run.server
    signed = signed_on_count(run)
    entered = run.server.count(r"Tester entered %s" % LOBBY)
    errors = run.server.count(r"client error message: 00de0601")
    start = time.time()
    s("nest %s %d" % (LOBBY, NEST_DEPTH))
    refused = run.wait(lambda: run.server.count(r"client error message: 00de0601") > errors, FLOOD_ANSWER_SECONDS)
    run.check(refused, "no error message for the nest: %r" % run.server.log().splitlines()[-3:])
    # The run's first refused server message asks whether to reconnect.
    question = wait_shown(run, "Server Inaccessible")
    run.check(question, "no Server Inaccessible question after the nest")
    if question:
        command(run, question, 1)
    signed_on_again(run, signed, start, "the nest was sent")
    run.expect_server(r"Tester entered %s" % LOBBY, count=entered + 1)
    drop_and_sign_on(run, signed_on_count(run))
    run.expect_server(r"Tester entered %s" % LOBBY, count=entered + 2)
    took = typed_answer(run, "typed after the nest")
    if took is not None:
        print("  the line typed after the nest reached the server in %.1f s" % took, flush=True)


def case_floods(h):
    run = Run(h, "floods", SETTINGS, users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("bot maker")
        s("join maker %s 2000 2000" % LOBBY)
        run.start_in(LOBBY)
        run.run_cases([("a group of 65,535 attributes", flood_group), ("100,000 sessions", flood_sessions),
                       ("40,000 nested groups", flood_nest)], run)
        run.alive()
        run.finish()
    finally:
        run.stop()


CASES = [
    ("page_place", case_page_place),
    ("auditorium", case_auditorium),
    ("disconnects", case_disconnects),
    ("link_broken", case_link_broken),
    ("service_flood", case_service_flood),
    ("question_after_a_flood", case_question_after_a_flood),
    ("member_window_bound", case_member_window_bound),
    ("group_window_bound", case_group_window_bound),
    ("floods", case_floods),
]


if __name__ == "__main__":
    # The page browser is the stand-in control, whose log shows each page
    # the program loads.
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
