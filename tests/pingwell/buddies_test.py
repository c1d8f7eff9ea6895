#!/usr/bin/python3
"""Whole-program checks of pingwell.exe's people list and instant messages
under Wine, with bots of the scripted community as the other members: the
list the server learns at sign-on, online reports, the server's copy of the
list file, a bot's messages, the away answer (paced, and anew in each away
spell), the bound on message windows and importing a list through
the real open dialog. The people panel writes its rows to ui.log
(PINGWELL_UI_LOG) at each refill; the conversation windows are read from
outside; the dialogs not built yet record their requests there.

  buddies_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, Run, keep_away_message  # noqa: E402
from program_cases import check, read  # noqa: E402

CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"
ID_IMPORT, ID_AWAY, ID_ACTIVE = 32776, 32807, 32779
# Members the server makes up for the floods.
FLOOD = ["flood%d" % n for n in range(30)]
IMPORT_CHOICE = "Import List"


def transcript(r, caption):
    """The conversation window's lines as its transcript reports them."""
    return r.children(caption).get(1106, [""] * 5)[2]


def lines(text):
    return text.replace("\r\n", "\n")


def floods(r, cy, cy_id, answer):
    """While away, cy writes on and thirty members the server makes up write
    at once: cy is not answered again within the minute, and the thirty get
    at most four answers a second in all, each one withheld recorded. Back
    from away, the thirty write again: message windows other members open
    stop at 16 in all (cy's is one), the rest are refused and recorded, and
    cy still reaches his window."""
    marks = len(r.ui())
    ids = {}
    for name in FLOOD:
        made = r.server("bot " + name)
        check(made.startswith("ok"), "%s is made" % name)
        ids[name] = made.split()[-1]

    def withheld(member_id):
        return [l for l in r.ui()[marks:] if l.endswith("Im AwayAnswerWithheld %s" % member_id)]

    for n in range(5):
        r.server("whisper cy - - are you there %d" % n)
    r.wait(lambda: r.server.log().count(answer) - 1 + len(withheld(cy_id)), lambda n: n >= 5,
           "cy's five lines are answered or withheld")
    check(r.server.log().count(answer) == 1, "pingwell sent cy %d away answers" % r.server.log().count(answer))

    def answered():
        log = r.server.log()
        return [n for n in FLOOD if "whisper from %s to %s kind=0 sub=0 text=I'm temporarily away" % (CAROL, n) in log]

    for name in FLOOD:
        r.server("whisper %s - - anyone there?" % name)
    r.wait(lambda: len(answered()) + sum(len(withheld(ids[n])) for n in FLOOD), lambda n: n >= len(FLOOD),
           "each flood line is answered or withheld")
    held = sum(len(withheld(ids[n])) for n in FLOOD)
    check(held > 0 and len(answered()) + held == len(FLOOD),
          "pingwell sent %d away answers to %d new senders at once, withheld %d" % (len(answered()), len(FLOOD), held))

    r.command(ID_ACTIVE)
    r.expect_status("Connected")
    marks = len(r.ui())
    for name in FLOOD:
        r.server("whisper %s - - hello" % name)
    r.server("whisper cy - - after the flood")
    r.wait(lambda: transcript(r, cy), lambda t: "after the flood" in t, "cy's line after the flood is shown")
    code, out = r.standin("titles", "flood")
    opened = [l for l in out.splitlines() if "[started: " in l] if code == 0 else []
    check(len(opened) == 15, "%d flood message windows open" % len(opened))
    refused = [l for l in r.ui()[marks:] if "Im WindowRefused" in l]
    check(len(refused) == 15, "%d refused: %r" % (len(refused), refused[:3]))

    # Three of the refused send the record that says they cannot join
    # conferences: carol offered them none, so the tracker answers nothing,
    # and their next lines are refused all the same.
    refused_ids = set(l.split()[-1] for l in refused)
    sly = [n for n in FLOOD if ids[n] in refused_ids][:3]
    marks = len(r.ui())
    for name in sly:
        r.server("whisper %s 5 0" % name)
    for name in sly:
        r.server("whisper %s - - let me in" % name)
    again = r.wait(lambda: [l for l in r.ui()[marks:] if "Im WindowRefused" in l],
                   lambda l: len(l) >= len(sly), "the three who sent the record are refused again")
    check(sorted(l.split()[-1] for l in again) == sorted(ids[n] for n in sly), "refused again: %r" % again)
    notices = [n for n in sly if "whisper from %s to %s kind=-1 sub=-1" % (CAROL, n) in r.server.log()]
    check(not notices, "the tracker answered records that answer no offer: %r" % notices)
    code, out = r.standin("titles", "flood")
    opened = [l for l in out.splitlines() if "[started: " in l] if code == 0 else []
    check(len(opened) == 15, "%d flood message windows open after the notices" % len(opened))


def away_anew(r):
    """A member answered in one away spell is answered again at his first
    message of the next spell, however soon it comes."""
    made = r.server("bot twice")
    check(made.startswith("ok"), "twice is made")
    twice_id = made.split()[-1]
    answer = "whisper from %s to twice kind=0 sub=0 text=I'm temporarily away" % CAROL
    marks = len(r.ui())
    for n in range(2):
        r.command(ID_AWAY)
        keep_away_message(r)
        r.expect_status("Away")
        r.server("whisper twice - - there? %d" % n)
        r.wait(lambda: r.server.log().count(answer) +
               len([l for l in r.ui()[marks:] if l.endswith("Im AwayAnswerWithheld %s" % twice_id)]),
               lambda k: k >= n + 1, "twice's line in away spell %d is answered or withheld" % (n + 1))
        r.command(ID_ACTIVE)
        r.expect_status("Connected")
    check(r.server.log().count(answer) == 2, "twice got %d away answers in two spells" % r.server.log().count(answer))


def people_list(h):
    """One run of carol: sign-on with the hello during the sign-on's wait,
    amy coming and going, the list storage's ask and pushes, cy's lines
    and the away answer, and an import through the open dialog."""
    r = Run(h, "buddies", {"Settings": {"ConfExit": "1"}, "Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    # carol signed on here before: her list is read at the start.
    path = os.path.join(r.folder, LIST_FILE)
    mine = "1\n[Allowed]\n1\namy\n[List]\nG Friends O\nB Amy;Lee amy\nB Bo bo\n"
    with open(path, "w", newline="") as f:
        f.write(mine)
    try:
        # The hello comes before the entry is answered, while the sign-on
        # still waits: the list goes out all the same, in mode 1 as wire
        # mode 0 with the allowed names.
        check(r.server("buddy-early") == "ok", "the early hello is set")
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=0 follows=amy,bo exceptions=amy\n" % CAROL)

        # amy comes and goes: the panel's rows show her online, then not.
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is made")
        r.expect_ui("PeoplePanel Rows Friends/|*Amy Lee|Bo", after=marks)
        marks = len(r.ui())
        r.server("forget amy")
        r.expect_ui("PeoplePanel Rows Friends/|Amy Lee|Bo", after=marks)

        # The list storage, listed in the hello reply, serves from the
        # sign-on on: asked, the tracker sends the file with the extra value.
        r.server("store-ask %s 7" % CAROL)
        r.expect_server("store upload from %s extra=7 text=%s" % (CAROL, mine.encode().hex()))

        # The server's copy replaces the file, and a new full list follows.
        pushed = "0\n[List]\nG Pals O\nB Cy cy\n"
        r.server("store-push %s %s" % (CAROL, pushed.encode().hex()))
        r.wait(lambda: lines(read(path)), lambda t: t == pushed, "the pushed list is the file")
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=cy exceptions=\n" % CAROL)
        # Garbage changes nothing: the file stays byte for byte.
        before = open(path, "rb").read()
        r.server("store-push %s %s" % (CAROL, b"no people here".hex()))
        r.server("store-ask %s 8" % CAROL)
        r.expect_server("store upload from %s extra=8 text=%s" % (CAROL, pushed.encode().hex()))
        check(open(path, "rb").read() == before, "a garbage push leaves the file as it was")
        # A copy the server keeps with CR LF line ends (stored from another
        # system) is written with one line break per line: its counted
        # names read whole, and no line turns into a group.
        crlf = "2\r\n[Not Allowed]\r\n1\r\nzed\r\n[List]\r\nG Pals O\r\nB Cy cy\r\n"
        marks = len(r.ui())
        r.server("store-push %s %s" % (CAROL, crlf.encode().hex()))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=cy exceptions=zed\n" % CAROL)
        r.expect_ui("PeoplePanel Rows Pals/|Cy", after=marks)
        check(open(path, "rb").read() == crlf.encode(), "the file has one CR LF a line: %r" % open(path, "rb").read())

        # cy's lines open one conversation window.
        made = r.server("bot cy")
        check(made.startswith("ok"), "cy is made")
        cy_id = made.split()[-1]
        r.expect_ui("PeoplePanel Rows Pals/|*Cy")
        r.server("whisper cy - - hello there")
        cy = r.wait(lambda: (lambda c: c[1].strip() if c[0] == 0 else None)(r.standin("titled", "Cy [started: ")),
                    bool, "cy's conversation window opens")
        r.wait(lambda: transcript(r, cy), lambda t: "Cy hello there" in t, "cy's line is shown")
        r.server("whisper cy - - and again")
        # The newest window is found first: a second one would hold only this line.
        r.wait(lambda: transcript(r, r.standin("titled", "Cy [started: ")[1].strip()),
               lambda t: "hello there" in t and "and again" in t, "one window for cy holds both lines")

        # Away: cy gets one automatic answer; a message he leaves is shown.
        r.command(ID_AWAY)
        keep_away_message(r)
        r.expect_status("Away")
        r.server("whisper cy - - anyone there?")
        answer = "whisper from %s to cy kind=0 sub=0 text=I'm temporarily away" % CAROL
        r.expect_server(answer)
        r.server("whisperhex cy 00000002 call me")
        r.wait(lambda: transcript(r, cy), lambda t: "call me" in t, "the message left is shown")
        check(r.server.log().count(answer) == 1, "exactly one away answer")
        check("anyone there?" not in transcript(r, cy), "the message answered is not shown")

        floods(r, cy, cy_id, answer)
        away_anew(r)

        # Import through the real open dialog, the path typed in.
        imported = os.path.join(r.folder, "imported.dat")
        with open(imported, "w", newline="") as f:
            f.write("0\n[List]\nG Imported O\nB Dee dee\n")
        r.command(ID_IMPORT)
        r.shown(IMPORT_CHOICE)
        check(r.standin("press", IMPORT_CHOICE, "1")[0] == 0, "Load is pressed")
        r.wait(lambda: r.standin("caption", "Open")[0] == 0, bool, "the open dialog is shown")
        unix_path = "Z:" + imported.replace("/", "\\")
        check(r.standin("settext", "Open", "1148", unix_path)[0] == 0, "the path is typed in (%s)" % r.standin_error)
        # Open once the dialog shows the path in its name box, as a user
        # presses it: a dialog still setting itself up may clear the box.
        r.wait(lambda: r.children("Open").get(1148, [""] * 5)[2], lambda t: t == unix_path,
               "the open dialog's name box shows the path")
        pressed = r.standin("press", "Open", "1")[0] == 0
        check(pressed, "Open is pressed (%s); shown windows: %r" % (r.standin_error, r.standin("titles", "")[1]))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=dee exceptions=\n" % CAROL)
        r.wait(lambda: lines(read(path)), lambda t: "B Dee dee" in t, "the imported list is saved")
        r.end()
        check(CAROL_PASSWORD not in read(r.ui_log), "no password in the UI log")
    finally:
        r.stop()


def long_list(groups, persons):
    """A list file: group A holds flap and last, then GROUPS groups of
    PERSONS people each."""
    text = "0\n[List]\nG A O\nB Flap flap\nB Last last\n"
    for g in range(groups):
        text += "G G%d O\n" % g + "".join("B P%dx%d p%dx%d\n" % (g, n, g, n) for n in range(persons))
    return text


def reports_together(h):
    """Four hundred presence reports sent together (flap hiding and showing
    herself) over a list of 2,400 people: the panel draws its rows for the
    reports it has when it gets to them, not once a report. Each refill
    writes one rows line."""
    r = Run(h, "reports-together", {"Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write(long_list(24, 100))
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=flap,last,p0x0," % CAROL)
        check(r.server("bot flap").startswith("ok"), "flap is made")
        r.expect_ui("PeoplePanel Rows A/|*Flap|Last|G0/|P0x0|")
        marks = len(r.ui())
        r.server("together " + " ; ".join(["buddy-visible flap 0", "buddy-visible flap 1"] * 200))
        # last's report comes after the four hundred: once her row shows
        # online, every report before it has been drawn.
        check(r.server("bot last").startswith("ok"), "last is made")
        done = r.expect_ui("PeoplePanel Rows A/|*Flap|*Last|G0/|P0x0|", after=marks)
        refills = [l for l in r.ui()[marks:] if "PeoplePanel Rows " in l]
        refills = refills[:refills.index(done[0]) + 1]
        check(len(refills) <= 40, "401 reports drew the rows %d times" % len(refills))
        check(r.alive(), "the tracker runs on")
        r.end()
    finally:
        r.stop()


# Asks for the list while the server reads nothing, and the list: about
# 1,800 people, some 30 KB, near the largest one message carries.
STORAGE_ASKS = 400


def uploads(log, marks):
    """The list uploads the server logged after marks lines: (extra, bytes)."""
    found = []
    for line in log.splitlines()[marks:]:
        if "store upload from %s extra=" % CAROL in line:
            extra, _, text = line.split("extra=", 1)[1].partition(" text=")
            found.append((int(extra), len(text.strip()) // 2))
    return found


def storage_asks(h):
    """The list storage asks for a list of 1,800 people four hundred times
    at once, and the server stops reading meanwhile: the tracker answers
    at a pace, not once an ask. Read again, the server has a few uploads,
    the last with the latest ask's extra value, not four hundred (10 MB)."""
    r = Run(h, "storage-asks", {"Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    text = "0\n[List]\nG A O\n" + "".join("B Person%d p%d\n" % (n, n) for n in range(1800))
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write(text)
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s" % CAROL)
        r.server("store-ask %s 1" % CAROL)
        r.expect_server("store upload from %s extra=1 " % CAROL)
        marks = len(r.server.log().splitlines())
        check(r.server("deaf " + CAROL) == "ok", "the server stops reading")
        check(r.server("store-asks %s %d 2" % (CAROL, STORAGE_ASKS)) == "ok", "the asks are sent")
        last = STORAGE_ASKS + 1
        # A member's line after the asks: once the tracker shows it, it has
        # read every ask before it.
        check(r.server("bot cy").startswith("ok"), "cy is made")
        r.server("whisper cy - - after the asks")
        r.wait(lambda: conversation_of(r, "cy"), bool, "cy's line after the asks is shown")
        check(r.server("hear " + CAROL) == "ok", "the server reads again")
        # The latest ask is answered, at the end of the pace.
        r.expect_server("store upload from %s extra=%d " % (CAROL, last))
        got = uploads(r.server.log(), marks)
        print("  %d asks while the server read nothing: %d uploads, %d bytes" % (
            STORAGE_ASKS, len(got), sum(n for _, n in got)), flush=True)
        check(len(got) <= 3, "the tracker answered %d asks with %d uploads (%d bytes)" % (
            STORAGE_ASKS, len(got), sum(n for _, n in got)))
        check(got and got[-1] == (last, len(text)), "the last upload is not the whole list for the latest ask: %r" %
              got[-3:])
        check(r.alive(), "the tracker runs on")
        r.end()
    finally:
        r.stop()


def conversation_of(r, name):
    """The caption of name's conversation window (None while none is open)."""
    code, out = r.standin("titled", "%s [started: " % name)
    return out.strip() if code == 0 and out.strip() else None


def say_in(r, caption, line):
    """Types a line into a conversation window and presses its Send."""
    check(r.standin("settext", caption, "1105", line)[0] == 0, "%r takes the line (%s)" % (caption, r.standin_error))
    check(r.standin("press", caption, "1107")[0] == 0, "%r's Send is pressed (%s)" % (caption, r.standin_error))


def reused_id_window(h):
    """amy, not on carol's list, writes; she leaves the community and the
    server gives her id to bob, who writes too. bob's line opens a window of
    his own; amy's window sends nothing (it says she is not online), so the
    line meant for amy never reaches bob; bob's window reaches bob."""
    r = Run(h, "reused_id_window", {"Settings": {"ConfExit": "1"}}, last_name=CAROL)
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s" % CAROL)
        made = r.server("bot amy")
        check(made.startswith("ok"), "amy is made")
        amy_id = made.split()[-1]
        r.server("whisper amy - - hello from amy")
        amy = r.wait(lambda: conversation_of(r, "amy"), bool, "amy's conversation window opens")
        r.wait(lambda: transcript(r, amy), lambda t: "hello from amy" in t, "amy's line is shown")
        r.server("forget amy")
        r.server("bot bob 256 %s" % amy_id)
        r.server("whisper bob - - hello from bob")
        bob = r.wait(lambda: conversation_of(r, "bob"), bool, "bob's line opens a window of his own")
        r.wait(lambda: transcript(r, bob), lambda t: "hello from bob" in t, "bob's line is shown")
        check("hello from bob" not in transcript(r, amy), "bob's line shows in amy's window")

        say_in(r, amy, "secret for amy")
        r.wait(lambda: transcript(r, amy), lambda t: "amy is not online right now." in t,
               "amy's window says she is not online")
        say_in(r, bob, "hello bob")
        r.expect_server("whisper from %s to bob kind=" % CAROL)
        r.wait(lambda: [l for l in r.server.log().splitlines() if "text=hello bob" in l], bool,
               "bob gets the line typed in his window")
        check("secret for amy" not in r.server.log(), "the line meant for amy was sent: %r" % [
            l for l in r.server.log().splitlines() if "secret for amy" in l])
        r.end()
    finally:
        r.stop()


# -- a member's id given to someone who says nothing ------------------------
#
# amy talks with carol; she leaves the community and the server gives her
# id to bob, who says nothing. Each row is one thing carol made with amy
# and uses after that: it must reach amy (found again by name) or nobody,
# never bob. A stranger's leaving is not reported to carol; a listed
# member's is.

NOT_ONLINE = "amy is not online right now."


def not_online(listed):
    """What amy's window says of her: under her name in carol's list."""
    return "%s is not online right now." % ("Amy" if listed else "amy")


def from_carol_to_bob(r):
    return [l for l in r.server.log().splitlines() if "whisper from %s to bob " % CAROL in l]


def amy_and_carol(r, listed, writes=True):
    """Signs carol on with amy listed or not, has amy write, and returns
    amy's id and the caption of her conversation window (None when amy
    does not write)."""
    from conference_test import sign_on_with_bots
    if listed:
        amy_id = sign_on_with_bots(r, "0\n[List]\nG Friends O\nB Amy amy\nB Dan dan\n", ("amy",),
                                   "Friends/|*Amy|Dan")["amy"]
    else:
        # A stranger: carol's starting list, which takes messages from anyone.
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s" % CAROL)
        made = r.server("bot amy")
        check(made.startswith("ok"), "amy is made")
        amy_id = int(made.split()[1])
    if not writes:
        return amy_id, None
    r.server("whisper amy - - hello from amy")
    caption = "Amy [started: " if listed else "amy [started: "
    amy = r.wait(lambda: conversation_of(r, caption[:-len(" [started: ")]), bool, "amy's conversation window opens")
    r.wait(lambda: transcript(r, amy), lambda t: "hello from amy" in t, "amy's line is shown")
    return amy_id, amy


def give_amys_id_to_bob(r, amy_id, listed):
    r.server("forget amy")
    if listed:
        r.wait(lambda: [l for l in r.ui() if l.endswith("PeoplePanel Rows Friends/|Amy|Dan")], bool,
               "amy is shown offline")
    check(r.server("bot bob 256 %d" % amy_id).startswith("ok"), "bob is given amy's id")


def nothing_for_bob(r, settled, what):
    """Waits until the tracker has settled what the row did (or sent it to
    bob), then checks that nothing of carol's went to bob."""
    r.wait(lambda: settled() or from_carol_to_bob(r), bool, what)
    check(not from_carol_to_bob(r), "carol's %s went to bob: %r" % (what, from_carol_to_bob(r)))


def silent_window_line(r, listed):
    amy_id, amy = amy_and_carol(r, listed)
    give_amys_id_to_bob(r, amy_id, listed)
    say_in(r, amy, "secret for amy")
    nothing_for_bob(r, lambda: not_online(listed) in transcript(r, amy), "line typed in amy's window")


def silent_conference_button(r, listed):
    amy_id, amy = amy_and_carol(r, listed)
    give_amys_id_to_bob(r, amy_id, listed)
    check(r.standin("press", amy, "1090")[0] == 0, "carol presses Conference in amy's window")
    nothing_for_bob(r, lambda: not_online(listed) in transcript(r, amy), "conference invitation from amy's window")


def silent_send_message(r, listed):
    from conference_test import Conference, type_in_send_message
    amy_id, _ = amy_and_carol(r, listed, writes=False)
    # The Send Message dialog on amy's row, typed in, then amy leaves and
    # bob takes her id; Send.
    type_in_send_message(r, Conference(r), 1, "note for amy")
    give_amys_id_to_bob(r, amy_id, listed)
    check(r.standin("press", "Send Message", "1107")[0] == 0, "carol presses Send")
    nothing_for_bob(r, lambda: [b for b in r.boxes() if NOT_ONLINE in b], "Send Message dialog's text")


def silent_candidates(r, listed):
    from conference_test import Conference
    amy_id, _ = amy_and_carol(r, listed, writes=False)
    # carol picks amy for a conference; its JOIN waits at the service while
    # amy leaves and bob takes her id.
    r.server("room-hold")
    Conference(r).start_with(1, ["Amy"])
    r.expect_server("conference JOIN from %s request=1" % CAROL)
    give_amys_id_to_bob(r, amy_id, listed)
    r.server("room-release")
    r.shown("carol's conference")
    # A line typed in the room reaches the server after its invitations.
    r.standin("settext", "carol's conference", "1105", "after the invitations")
    check(r.standin("press", "carol's conference", "1107")[0] == 0, "carol sends a line to the room")
    r.expect_server("text=after the invitations")
    invited = [l for l in r.server.log().splitlines()
               if "conference INVITE from %s" % CAROL in l and str(amy_id) in l]
    check(not invited, "bob was invited in amy's place: %r" % invited)
    nothing_for_bob(r, lambda: True, "invitation notice")


def silent_offer_answered(r, listed):
    amy_id, amy = amy_and_carol(r, listed)
    # carol offers amy a conference: the offer waits for amy's answer.
    check(r.standin("press", amy, "1090")[0] == 0, "carol presses Conference in amy's window")
    r.expect_server("whisper from %s to amy kind=254 sub=30" % CAROL)
    give_amys_id_to_bob(r, amy_id, listed)
    # bob's "no conference" record and his first line answer no offer of
    # carol's to him, and his window shows no line of carol's to amy.
    r.server("whisper bob 5 0")
    r.server("whisper bob - - hello from bob")
    bob = r.wait(lambda: conversation_of(r, "bob"), bool, "bob's line opens his window")
    lines = r.wait(lambda: transcript(r, bob), lambda t: "hello from bob" in t, "bob's line is shown")
    check("Please join" not in lines, "carol's offer to amy is shown as her line to bob: %r" % lines)
    # carol's own line to bob reaches the server after any answer the
    # tracker made to bob's record.
    say_in(r, bob, "hi bob")
    r.wait(lambda: [l for l in from_carol_to_bob(r) if "text=hi bob" in l], bool, "carol's line reaches bob")
    answered = [l for l in from_carol_to_bob(r) if "text=hi bob" not in l]
    check(not answered, "carol answered bob for amy's offer: %r" % answered)
    check(not [b for b in r.boxes() if "doesn't support the conference" in b], "a box names bob for amy's offer")


def silent_away_notice(r, listed):
    from everyday_test import ndr_string, type_into
    amy_id, _ = amy_and_carol(r, listed, writes=False)
    # amy answers with her away record; while its notice stands she leaves
    # and bob takes her id. carol leaves her a message and presses OK.
    r.server("whisperhex amy %s Out to lunch" % ("00000001" + ndr_string("Out to lunch") + ndr_string("amy@x")))
    notice = "amy is away"
    r.shown(notice)
    give_amys_id_to_bob(r, amy_id, listed)
    type_into(r, notice, 1009, "note for amy")
    check(r.standin("press", notice, "1")[0] == 0, "carol presses OK")
    nothing_for_bob(r, lambda: [b for b in r.boxes() if NOT_ONLINE in b], "message left from amy's away notice")


SILENT_ROWS = {
    "window_stranger": (silent_window_line, False),
    "window_listed": (silent_window_line, True),
    "conference_button": (silent_conference_button, False),
    "send_message": (silent_send_message, True),
    "candidates": (silent_candidates, True),
    "offer_answered": (silent_offer_answered, False),
    "away_notice": (silent_away_notice, False),
}


def id_given_to_someone_silent(row):
    def case(h):
        step, listed = SILENT_ROWS[row]
        settings = {"Settings": {"ConfExit": "1", "BeepIM": "0"}}
        if listed:
            settings["Users"] = {CAROL: LIST_FILE}
        r = Run(h, "silent_" + row, settings, last_name=CAROL)
        try:
            step(r, listed)
            r.end()
        finally:
            r.stop()
    return case


CASES = [("people_list", people_list), ("reports_together", reports_together), ("reused_id_window", reused_id_window),
         ("storage_asks", storage_asks)]
CASES += [("silent_" + row, id_given_to_someone_silent(row)) for row in SILENT_ROWS]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
