#!/usr/bin/python3
"""Whole-program checks of pingwell.exe's conferences under Wine, with bots
of the scripted community as the other members (its conference-room
service, tests/server/conference.py): a conference started from the
selected people, its room window with the people in it and their lines,
invitations from a bot, people dragged onto the room and onto Who Can See
Me, the rooms joined again when the service returns, the conference
records of instant messages that must not join anything by themselves, a
conversation carried into the room its invitation names, and a second
tracker (dave's, in a Wine prefix of its own on the same display) whose
conversation with carol becomes a conference on both sides. The windows are
read from outside (captions, list lines, texts; a transcript answers with
its lines) and driven with posted clicks; screenshots of a room, an
invitation, the filled Invite to Conference dialog and the two trackers'
room go to the screenshots folder.

  conference_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, ROOT, Run, keep_away_message  # noqa: E402
from program_cases import check, read, wait_value  # noqa: E402

# dave signs on with a second tracker of his own.
DAVE, DAVE_PASSWORD = "dave@example.com", "dave pw"
frame_test.USERS += ",%s=%s" % (DAVE, DAVE_PASSWORD)

CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"
ID_CONFERENCE, ID_AWAY, ID_ACTIVE, ID_WHO_CAN_SEE_ME, ID_SIGN_IN = 32811, 32807, 32779, 32804, 32781
ROW_HEIGHT, ROW_MARGIN = 15, 5
ROOM = "carol's conference"
INVITE_DIALOG = "Invite to Conference"
UNAVAILABLE = "Conference service is temporarily unavailable. Please try again in 2 minutes."
ONLINE_ONLY = "Users must be online to be invited to a conference."


def tile_pixels(r, caption):
    """How many pixels of the window of that caption have the blue-grey of
    the message windows' background tile (bitmap 169)."""
    code, out = r.standin("dialog", caption)
    check(code == 0 and out, "the %r window can be listed" % caption)
    left, top, right, bottom = (int(v) for v in out.splitlines()[0].split("\t")[4].split(","))
    shot = r.screenshot("tile.png", "%dx%d+%d+%d" % (right - left, bottom - top, left, top))
    text = subprocess.run(["convert", shot, "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return text.decode("latin-1").upper().count("#C8D2E1")


def escaped(name):
    """A room's full name as the control lines write it."""
    return name.replace("\x1e", "\\x1e").replace("\n", "\\n").replace(" ", "\\x20")


class Conference:
    def __init__(self, r):
        self.r = r

    def lines(self, caption, ident):
        code, out = self.r.standin("lines", caption, str(ident))
        return out.splitlines() if code == 0 else None

    def expect_lines(self, caption, ident, wanted):
        seen = []

        def fetch():
            seen[:] = [self.lines(caption, ident)]
            return seen[0]
        try:
            return self.r.wait(fetch, lambda l: l == wanted, "%s's list %d reads %r" % (caption, ident, wanted))
        except Exception as failure:
            raise type(failure)("%s (last read %r)" % (failure, seen[0] if seen else None))

    def text(self, caption, ident):
        row = self.r.children(caption).get(ident)
        return row[2] if row else None

    def expect_text(self, caption, ident, accept, what):
        """Waits for the text of a control; a failure tells the last read."""
        seen = []

        def fetch():
            seen[:] = [self.text(caption, ident)]
            return seen[0]
        try:
            return self.r.wait(fetch, lambda t: t is not None and accept(t), what)
        except Exception as failure:
            raise type(failure)("%s (last read %r)" % (failure, seen[0] if seen else None))

    def titles(self, prefix):
        code, out = self.r.standin("titles", prefix)
        return [l.split("\t", 1) for l in out.splitlines()] if code == 0 else []

    def rows_window(self):
        windows = [l.split("\t") for l in self.r.standin("windows", "JoviantList")[1].splitlines()]
        rows = [w[0] for w in windows if len(w) > 2 and w[2] == "PwListRows"]
        check(len(rows) == 1, "the panel has one row window")
        return rows[0]

    def row_y(self, index):
        return ROW_MARGIN + index * ROW_HEIGHT + ROW_HEIGHT // 2

    def click_row(self, index):
        check(self.r.standin("mouse", self.rows_window(), "left", "60", str(self.row_y(index)))[0] == 0,
              "row %d is clicked" % index)

    def drag_row(self, index, caption, ident):
        """Drags a row of the panel onto child ident of the window."""
        code, out = self.r.standin("childrect", caption, str(ident))
        check(code == 0, "%s has control %d" % (caption, ident))
        left, top, right, bottom = (int(v) for v in out.split(","))
        check(self.r.standin("dragto", self.rows_window(), "60", str(self.row_y(index)),
                             str((left + right) // 2), str((top + bottom) // 2))[0] == 0, "the row is dragged")

    def start_with(self, row, names):
        """Conference on the panel's row: the Invite to Conference dialog
        lists names and is answered with OK."""
        self.click_row(row)
        self.r.command(ID_CONFERENCE)
        self.r.shown(INVITE_DIALOG)
        self.expect_lines(INVITE_DIALOG, 1093, names)
        check(self.r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")

    def joins(self, full):
        return self.r.server.log().count("room=0 name=%s" % full.encode("latin-1").hex())


class SecondTracker(Run):
    """Another pingwell against the first run's community, with its own
    folder and its own Wine prefix (a copy of the clean one, with a
    wineserver of its own) on the same display."""

    def __init__(self, h, name, settings, first, last_name=None):
        self.prefix = os.path.join(h.work, name + "-wineprefix")
        debug = read(h.debug_ini)
        # Run makes a community of its own and points the first prefix at
        # it: this tracker talks to the first run's, and the first prefix
        # keeps its settings.
        super().__init__(h, name, settings, last_name=last_name)
        self.server.stop()
        self.server = first.server
        with open(h.debug_ini, "w", newline="") as f:
            f.write(debug)
        shutil.rmtree(self.prefix, ignore_errors=True)
        subprocess.call([os.path.join(ROOT, "tools", "wine-exec.sh"), "cmd", "/c", "exit"], env=self.env(),
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(self.prefix, "drive_c", "windows", "TMYDEBUG.INI"), "w", newline="") as f:
            f.write(debug)

    def env(self):
        env = super().env()
        env["WINEPREFIX"] = self.prefix
        return env

    def stop(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()
        self.tickets.stop()
        subprocess.call(["bash", "-c", 'source "%s/tools/wine-env.sh" && zu_wine_stop' % ROOT], env=self.env(),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.prefix, ignore_errors=True)


def type_in_send_message(run, c, row, text):
    """Opens the Send Message dialog on a row of the panel (a double click)
    and types text into it, until Send is enabled."""
    c.click_row(row)
    check(run.standin("postto", c.rows_window(), "0x203", "1", str((c.row_y(row) << 16) | 60))[0] == 0,
          "row %d is double-clicked" % row)
    run.shown("Send Message")
    handle = run.standin("caption", "Send Message")[1].strip()
    check(run.standin("chars", handle, "1108", text)[0] == 0, "the message is typed")
    run.wait(lambda: run.children("Send Message").get(1107, [""] * 5)[3], lambda v: v == "1", "Send is enabled")


def start_dave(h, r):
    """dave's tracker, signing on while carol's run goes on; carol is in his
    list."""
    d = SecondTracker(h, "conference-dave", {"Settings": {"ConfExit": "1", "BeepIM": "0"},
                                             "Users": {DAVE: "dave@ex.dat"}}, r, last_name=DAVE)
    with open(os.path.join(d.folder, "dave@ex.dat"), "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Carol carol@example.com\n")
    d.start("server:%s;%s" % (DAVE, DAVE_PASSWORD))
    return d


def two_trackers(r, c, d):
    """carol's conversation with dave becomes a conference: her room opens
    at once with the conversation's lines and who started it; dave's
    tracker shows an invitation and joins nothing until Join, after which
    his conversation moves into the room the same way."""
    dc = Conference(d)
    d.wait(lambda: [l for l in d.ui() if l.endswith("PeoplePanel Rows Friends/|*Carol")], bool,
           "dave sees carol online")
    # dave writes to carol from his list (a double click on her row).
    type_in_send_message(d, dc, 1, "hello carol")
    check(d.standin("press", "Send Message", "1107")[0] == 0, "dave presses Send")
    carols = r.wait(lambda: c.titles("dave@example.com [started: "), bool, "carol's conversation opens")[0][1]
    c.expect_text(carols, 1106, lambda t: "hello carol" in t, "dave's line reaches carol")
    check(r.standin("press", carols, "1110")[0] == 0, "carol responds")
    r.wait(lambda: r.children(carols).get(1105, [""] * 5)[4], lambda v: v == "1", "carol's input shows")
    r.standin("settext", carols, "1105", "hi dave")
    check(r.standin("press", carols, "1107")[0] == 0, "carol sends")
    daves = d.wait(lambda: dc.titles("Carol [started: "), bool, "dave's conversation opens")[0][1]
    dc.expect_text(daves, 1106, lambda t: "hi dave" in t, "carol's line reaches dave")

    # Conference in carol's conversation (whispers between clients are not
    # in the community's log): dave's tracker answers the record by itself,
    # and carol's room opens at once in the conversation's place.
    joins = r.server.log().count("conference JOIN from %s" % DAVE)
    check(r.standin("press", carols, "1090")[0] == 0, "carol presses Conference")
    r.shown(ROOM)
    r.shown(carols, shown=False)
    room = c.expect_text(ROOM, 1106, lambda t: "initiated" in t, "carol's room has the conversation")
    # The starter's name is cut to eight characters and "..".
    check(re.search(r"hello carol .*hi dave .*\* carol@ex\.\. initiated a conference\s*$", room) is not None,
          "carol's room shows the conversation's lines, then who started it: %r" % room)
    c.expect_lines(ROOM, 1062, ["carol"])
    # dave is invited and has joined nothing.
    invitation = d.wait(lambda: dc.titles("Invitation from "), bool, "dave is shown the invitation")[0][1]
    check(dc.text(invitation, 1066) == ROOM, "the invitation names carol's conference")
    d.screenshot("conference_second_tracker_invitation.png")
    check(r.server.log().count("conference JOIN from %s" % DAVE) == joins, "dave has joined nothing yet")
    check(d.standin("caption", ROOM)[0] != 0, "dave has no room window yet")
    # Join: dave's conversation moves into the room with its lines.
    check(d.standin("press", invitation, "3")[0] == 0, "dave presses Join")
    r.expect_server("conference JOIN from %s" % DAVE, count=joins + 1)
    d.shown(ROOM)
    d.shown(daves, shown=False)
    room = dc.expect_text(ROOM, 1106, lambda t: "initiated" in t, "dave's room has the conversation")
    check(re.search(r"hello carol .*hi dave .*\* \S+ initiated a conference\s*$", room) is not None,
          "dave's room shows the conversation's lines, then who started it: %r" % room)
    c.expect_lines(ROOM, 1062, ["carol", DAVE])
    # A line of dave's reaches carol's room.
    d.standin("settext", ROOM, "1105", "dave here")
    check(d.standin("press", ROOM, "1107")[0] == 0, "dave sends in the room")
    c.expect_text(ROOM, 1106, lambda t: "dave here" in t, "dave's room line reaches carol")
    r.screenshot("conference_two_trackers.png")
    for run in (d, r):
        check(run.standin("press", ROOM, "2")[0] == 0, "the room is closed")
        run.shown(ROOM, shown=False)


def sign_on_with_bots(r, list_text, bots, rows):
    """Writes carol's list, makes the bots, signs carol on and waits for
    the panel's rows; answers the bots' member ids by name."""
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write(list_text)
    ids = {}
    for bot in bots:
        answer = r.server("bot %s" % bot)
        check(answer.startswith("ok "), "%s is made" % bot)
        ids[bot] = int(answer.split()[1])
    r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
    r.wait(lambda: [l for l in r.ui() if l.endswith("PeoplePanel Rows " + rows)], bool, "the rows read %r" % rows)
    return ids


def conference(h):
    """One run of carol: a conference with amy and ben from the Friends
    group, its room, invitations, drops, away answers, the service going
    and coming back, and the instant-message records that join nothing."""
    r = Run(h, "conference", {"Settings": {"ConfExit": "1"}, "Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    c = Conference(r)
    dave = None
    try:
        ids = sign_on_with_bots(r, "0\n[List]\nG Friends O\nB Amy amy\nB Ben ben\nB Dan dan\n", ("amy", "ben"),
                                "Friends/|*Amy|*Ben|Dan")

        # The Friends group selected (two of its three online), Conference...:
        # the dialog lists both; OK creates the room, then invites both.
        c.click_row(0)
        r.command(ID_CONFERENCE)
        r.shown(INVITE_DIALOG)
        c.expect_lines(INVITE_DIALOG, 1093, ["Amy", "Ben"])
        check(c.text(INVITE_DIALOG, 1063) == ROOM, "the dialog names %r" % ROOM)
        r.screenshot("conference_invite_dialog.png")
        check(tile_pixels(r, INVITE_DIALOG) > 500, "the dialog's background is the tiled picture")
        check(r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")
        line = r.wait(lambda: re.search(r"conference JOIN from %s request=1 room=0 name=([0-9a-f]+)" % CAROL,
                                        r.server.log()), bool, "the tracker creates the room")
        full = bytes.fromhex(line.group(1)).decode("latin-1")
        check(re.fullmatch("\x1e\\d+\\d{6}\n" + re.escape(ROOM), full) is not None, "the full name is %r" % full)
        r.expect_server("conference INVITE from %s room=9001 ids=%d,%d message=Please join the conference." % (
            CAROL, ids["amy"], ids["ben"]))
        r.shown(ROOM)
        c.expect_lines(ROOM, 1062, ["carol"])

        # amy and ben come in; a typed line goes to the room; amy's line
        # shows under her list name; amy leaves and her line goes.
        r.server("room-join amy %s" % escaped(full))
        c.expect_lines(ROOM, 1062, ["carol", "Amy"])
        r.server("room-join ben %s" % escaped(full))
        c.expect_lines(ROOM, 1062, ["carol", "Amy", "Ben"])
        r.screenshot("conference_room.png")
        r.standin("settext", ROOM, "1105", "hello room")
        check(r.standin("press", ROOM, "1107")[0] == 0, "Send is pressed")
        r.expect_server("conference SEND from %s room=9001 text=hello room" % CAROL)
        r.server("room-say amy %s hi all" % escaped(full))
        # The transcript reads as speaker, tab, text per line (tabs and line
        # ends come through the stand-in as blanks).
        c.expect_text(ROOM, 1106, lambda t: "Amy hi all " in t, "amy's line is shown")
        check("carol hello room " in c.text(ROOM, 1106), "the user's own line is shown")
        r.server("room-leave amy %s" % escaped(full))
        c.expect_lines(ROOM, 1062, ["carol", "Ben"])
        # A line from someone the room does not list (amy, gone) has nobody
        # to show it under and is dropped, never shown as the program's own
        # notice; ben's line after it shows it came and went.
        r.server("room-say amy %s still here" % escaped(full))
        r.server("room-say ben %s after amy" % escaped(full))
        room = c.expect_text(ROOM, 1106, lambda t: "Ben after amy " in t, "ben's line is shown")
        check("still here" not in room, "the line from outside the room is dropped: %r" % room)

        # amy dragged onto the room's list: the invitation dialog with her
        # name; OK invites her alone.
        c.drag_row(1, ROOM, 1062)
        r.shown(INVITE_DIALOG)
        c.expect_lines(INVITE_DIALOG, 1093, ["Amy"])
        check(r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")
        r.expect_server("conference INVITE from %s room=9001 ids=%d message=" % (CAROL, ids["amy"]))
        r.shown(INVITE_DIALOG, shown=False)
        # Offline dan is refused.
        boxes = len(r.boxes())
        c.drag_row(3, ROOM, 1062)
        r.expect_box(ONLINE_ONLY, after=boxes)
        # amy dragged onto Who Can See Me in its list mode lands in its list.
        r.command(ID_WHO_CAN_SEE_ME)
        r.shown("Who Can See Me")
        r.standin("setcheck", "Who Can See Me", "1001", "1")
        r.standin("setcheck", "Who Can See Me", "1000", "0")
        r.standin("press", "Who Can See Me", "1001")
        r.wait(lambda: r.children("Who Can See Me").get(1055, [""] * 5)[4], lambda v: v == "1",
               "the allowed list shows")
        c.drag_row(1, "Who Can See Me", 1055)
        c.expect_lines("Who Can See Me", 1055, ["amy"])
        r.standin("press", "Who Can See Me", "2")
        r.shown("Who Can See Me", shown=False)

        # ben invites carol into his room: the invitation window; Join
        # enters it by its full name with request id 1.
        bens = "\x1e%d101010\nBen's room" % ids["ben"]
        r.server("room-invite ben %s %s come over" % (escaped(bens), CAROL))
        found = r.wait(lambda: c.titles("Invitation from ben ["), bool, "ben's invitation is shown")
        handle, title = found[0]
        check(re.fullmatch(r"Invitation from ben \[\d\d:\d\d:\d\d\]", title) is not None, "the title is %r" % title)
        check(c.text(title, 1066) == "Ben's room", "the invitation names the room")
        check(c.text(title, 1097) == "come over", "the invitation shows the message")
        r.screenshot("conference_invitation.png")
        check(r.standin("press", title, "3")[0] == 0, "Join is pressed")
        r.expect_server("conference JOIN from %s request=1 room=0 name=%s" % (CAROL, bens.encode("latin-1").hex()))
        r.shown("Ben's room")
        # A second invitation into that room opens no window; while away an
        # invitation is answered with the away record.
        r.server("room-invite ben %s %s again" % (escaped(bens), CAROL))
        r.command(ID_AWAY)
        keep_away_message(r)
        r.expect_status("Away")
        r.server("room-invite ben %s %s third" % (escaped(bens), CAROL))
        r.expect_server("whisper from %s to ben kind=0 sub=0 text=I'm temporarily away" % CAROL)
        check(not c.titles("Invitation from ben ["), "no second invitation window opened")
        r.command(ID_ACTIVE)
        r.expect_status("Connected")

        # The service goes: Send shows 606; it comes back: each open room is
        # joined again by its full name with room id 0, as a plain join
        # (request id 1), which closes no conversation.
        before = (c.joins(full), c.joins(bens))
        r.server("service-remove 7334")
        boxes = len(r.boxes())
        r.standin("settext", ROOM, "1105", "anyone?")

        def refused():
            r.standin("press", ROOM, "1107")
            return [b for b in r.boxes()[boxes:] if UNAVAILABLE in b]
        wait_value(refused, bool, 20, step=1)
        r.expect_box(UNAVAILABLE, after=boxes)
        plain = [r.server.log().count("conference JOIN from %s request=1 room=0 name=%s"
                                      % (CAROL, name.encode("latin-1").hex())) for name in (full, bens)]
        r.server("service-add 7334 334")
        r.wait(lambda: (c.joins(full), c.joins(bens)), lambda n: n[0] > before[0] and n[1] > before[1],
               "both rooms are joined again")
        rejoins = [r.server.log().count("conference JOIN from %s request=1 room=0 name=%s"
                                        % (CAROL, name.encode("latin-1").hex())) for name in (full, bens)]
        check(rejoins[0] > plain[0] and rejoins[1] > plain[1], "the rooms are joined again with request id 1")

        # ben's unsolicited answer to an invitation, and his invitation record
        # while a conversation with him is open, join nothing.
        joins = r.server.log().count("conference JOIN from")
        name = "\x1e%d202020\nBen's chat" % ids["ben"]
        record = bytes([len(name) >> 8, len(name) & 255]) + name.encode("latin-1")
        r.server("whisperhex ben fe1f%s ok" % record.hex())
        r.server("whisper ben - - hi carol")
        found = r.wait(lambda: c.titles("Ben [started: "), bool, "the conversation with ben opens")
        chat = found[0][1]
        c.expect_text(chat, 1106, lambda t: "Ben hi carol" in t, "ben's line is shown")
        r.server("whisperhex ben fe1e%s join me" % record.hex())
        r.wait(lambda: c.titles("Invitation from ben ["), bool, "ben's record shows an invitation")
        check(r.server.log().count("conference JOIN from") == joins, "the records joined nothing")
        # The bots' whispers go to every client: dave's tracker starts after
        # the last of them and signs on while carol's checks go on.
        dave = start_dave(h, r)
        # Join carries the conversation with ben into the room: its lines,
        # then who started it; the conversation window closes.
        handle, title = c.titles("Invitation from ben [")[0]
        check(r.standin("press", title, "3")[0] == 0, "Join is pressed")
        # Its JOIN carries a request number of its own (1 is for rooms
        # joined without a conversation).
        join = r.wait(lambda: re.search(r"conference JOIN from %s request=(\d+) room=0 name=%s" % (
            re.escape(CAROL), name.encode("latin-1").hex()), r.server.log()), bool, "the room is joined")
        check(join.group(1) != "1", "the conversation's join has a number of its own: %s" % join.group(0))
        r.shown("Ben's chat")
        r.shown(chat, shown=False)
        transcript = c.expect_text("Ben's chat", 1106, lambda t: "initiated" in t, "the conversation is in the room")
        check("Ben hi carol " in transcript and transcript.rstrip().endswith("* ben initiated a conference"),
              "the room shows the conversation's lines, then who started it: %r" % transcript)

        # Closing the rooms leaves each of them.
        for caption in (ROOM, "Ben's room", "Ben's chat"):
            check(r.standin("press", caption, "2")[0] == 0, "%s is closed" % caption)
            r.shown(caption, shown=False)
        r.expect_server("conference LEAVE from %s room=9001" % CAROL)
        r.expect_server("conference LEAVE from %s room=9002" % CAROL)
        r.expect_server("conference LEAVE from %s room=9003" % CAROL)

        two_trackers(r, c, dave)

        # A conference started while away brings the user back first.
        r.command(ID_AWAY)
        keep_away_message(r)
        r.expect_status("Away")
        c.start_with(2, ["Ben"])
        r.expect_status("Connected")
        r.expect_server("conference JOIN from %s request=1 room=0" % CAROL, count=3)
        # ben floods invitations into new rooms: four windows from him at
        # most, the rest are refused; Cancel closes them.
        marks = len(r.ui())
        for n in range(10):
            flood = "\x1e%d3030%02d\nFlood %d" % (ids["ben"], n, n)
            r.server("room-invite ben %s %s flood" % (escaped(flood), CAROL))
        r.wait(lambda: [l for l in r.ui()[marks:] if "Conference InvitationDropped %d" % ids["ben"] in l],
               lambda dropped: len(dropped) >= 6, "six of ben's invitations are refused")
        flooded = c.titles("Invitation from ben [")
        check(len(flooded) == 4, "%d invitation windows from ben" % len(flooded))
        for handle, title in flooded:
            r.standin("command", handle, "2")
        r.wait(lambda: c.titles("Invitation from ben ["), lambda left: not left, "Cancel closes the invitations")
        r.end()
    finally:
        if dave:
            dave.stop()
        r.stop()


def accented_names(h):
    """Two members whose names differ only in the case of an accented
    letter are two people to the community (it folds ASCII letters only):
    a list the list storage pushes with both shows two rows in the people
    list and two names in Who Can See Me, the Invite to Conference dialog
    lists both, and the room window gives each a line of his own; one
    leaving takes only his line, whichever of the two leaves."""
    upper, lower = "\xc9ve", "\xe9ve"
    r = Run(h, "accents", {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"},
                           "Users": {CAROL: LIST_FILE}}, last_name=CAROL)
    c = Conference(r)
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Amy amy\n")
    try:
        ids = {}
        for bot in (upper, lower):
            answer = r.server("bot %s" % bot)
            check(answer.startswith("ok "), "%r is made" % bot)
            ids[bot] = int(answer.split()[1])
        check(ids[upper] != ids[lower], "the community keeps the two apart")
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=amy exceptions=\n" % CAROL)

        # The list storage pushes both, in Friends and as the only people
        # allowed to see carol.
        pushed = "1\n[Allowed]\n2\n%s\n%s\n[List]\nG Friends O\nB %s %s\nB %s %s\n" % (
            upper, lower, upper, upper, lower, lower)
        marks = len(r.ui())
        r.server("store-push %s %s" % (CAROL, pushed.encode("latin-1").hex()))
        rows = "PeoplePanel Rows Friends/|*%s|*%s" % (upper, lower)
        r.wait(lambda: [l for l in ui_latin1(r)[marks:] if l.endswith(rows)], bool,
               "the people list shows both online: %r" % rows)

        r.command(ID_WHO_CAN_SEE_ME)
        r.shown("Who Can See Me")
        r.wait(lambda: r.children("Who Can See Me").get(1055, [""] * 5)[4], lambda v: v == "1",
               "the allowed list shows")
        c.expect_lines("Who Can See Me", 1055, [upper, lower])
        # Dropping one of them again adds nothing: he is there already.
        c.drag_row(2, "Who Can See Me", 1055)
        check(r.standin("press", "Who Can See Me", "1")[0] == 0, "OK is pressed")
        r.shown("Who Can See Me", shown=False)
        r.command(ID_WHO_CAN_SEE_ME)
        r.shown("Who Can See Me")
        c.expect_lines("Who Can See Me", 1055, [upper, lower])
        check(r.standin("press", "Who Can See Me", "2")[0] == 0, "Cancel is pressed")
        r.shown("Who Can See Me", shown=False)

        # Friends selected: both are invited, and the room gives each a line.
        c.click_row(0)
        r.command(ID_CONFERENCE)
        r.shown(INVITE_DIALOG)
        c.expect_lines(INVITE_DIALOG, 1093, [upper, lower])
        check(r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")
        line = r.wait(lambda: re.search(r"conference JOIN from %s request=1 room=0 name=([0-9a-f]+)" % CAROL,
                                        r.server.log()), bool, "the tracker creates the room")
        full = bytes.fromhex(line.group(1)).decode("latin-1")
        r.expect_server("conference INVITE from %s room=9001 ids=%d,%d " % (CAROL, ids[upper], ids[lower]))
        r.shown(ROOM)
        c.expect_lines(ROOM, 1062, ["carol"])
        r.server("room-join %s %s" % (upper, escaped(full)))
        r.server("room-join %s %s" % (lower, escaped(full)))
        c.expect_lines(ROOM, 1062, ["carol", upper, lower])
        r.server("room-leave %s %s" % (lower, escaped(full)))
        c.expect_lines(ROOM, 1062, ["carol", upper])
        r.server("room-join %s %s" % (lower, escaped(full)))
        c.expect_lines(ROOM, 1062, ["carol", upper, lower])
        r.server("room-leave %s %s" % (upper, escaped(full)))
        c.expect_lines(ROOM, 1062, ["carol", lower])
        r.screenshot("conference_accented_names.png")
        check(r.standin("press", ROOM, "2")[0] == 0, "the room is closed")
        r.shown(ROOM, shown=False)
        r.end()
    finally:
        r.stop()


def own_requests(h):
    """What the user asked lands where he asked it. The people he picked
    for his conference are invited into his room, with his text, even when
    a room he joined from ben's invitation is answered first (the service
    holds his JOIN); ben's room gets no invitation. Joined events that
    answer no JOIN of his (the service's own) open no window, and the
    rooms joined again when the service returns are his two alone."""
    r = Run(h, "requests", {"Settings": {"ConfExit": "1", "BeepIM": "0"}, "Users": {CAROL: LIST_FILE}},
            last_name=CAROL)
    c = Conference(r)
    try:
        ids = sign_on_with_bots(r, "0\n[List]\nG Friends O\nB Amy amy\nB Ben ben\n", ("amy", "ben"),
                                "Friends/|*Amy|*Ben")
        bens = "\x1e%d101010\nBen's room" % ids["ben"]
        r.server("room-invite ben %s %s come over" % (escaped(bens), CAROL))
        invitation = r.wait(lambda: c.titles("Invitation from ben ["), bool, "ben's invitation is shown")[0][1]

        # carol's conference with amy and ben: its JOIN waits at the service.
        r.server("room-hold")
        c.click_row(0)
        r.command(ID_CONFERENCE)
        r.shown(INVITE_DIALOG)
        c.expect_lines(INVITE_DIALOG, 1093, ["Amy", "Ben"])
        r.standin("settext", INVITE_DIALOG, "1064", "mine only")
        check(r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")
        line = r.wait(lambda: re.search(r"conference JOIN from %s request=1 room=0 name=([0-9a-f]+)" % CAROL,
                                        r.server.log()), bool, "the tracker asks for its room")
        full = bytes.fromhex(line.group(1)).decode("latin-1")
        own_id = int(r.server("room-state %s" % escaped(full)).split("id=")[1].split()[0])
        # Joining ben's room is answered first.
        check(r.standin("press", invitation, "3")[0] == 0, "Join is pressed")
        r.shown("Ben's room")
        r.server("room-release")
        r.shown(ROOM)
        r.expect_server("conference INVITE from %s room=%d ids=%d,%d message=mine only" % (
            CAROL, own_id, ids["amy"], ids["ben"]))
        invites = [l for l in r.server.log().splitlines() if "conference INVITE from %s" % CAROL in l]
        check(len(invites) == 1, "only carol's own room is invited into: %r" % invites)

        # The service's Joined events that answer nothing of carol's.
        pushed = ["\x1e%d4040%02d\nPushed %d" % (ids["ben"], n, n) for n in range(30)]
        for n, name in enumerate(pushed):
            raw = name.encode("latin-1")
            body = bytes(4) + (9500 + n).to_bytes(4, "big") + len(raw).to_bytes(2, "big") + raw + bytes(4)
            r.server("servicehex 7334 4 %s" % body.hex())
        r.server("room-join amy %s" % escaped(full))
        r.server("room-say amy %s after the pushes" % escaped(full))
        c.expect_text(ROOM, 1106, lambda t: "Amy after the pushes" in t, "amy's line after the pushes is shown")
        check(not c.titles("Pushed "), "no window for a room nobody asked for: %r" % c.titles("Pushed "))

        # The service goes and returns: carol's two rooms are joined again,
        # nothing else.
        before = r.server.log().count("conference JOIN from")
        r.server("service-remove 7334")
        r.server("service-add 7334 334")
        r.wait(lambda: r.server.log().count("conference JOIN from"), lambda n: n >= before + 2,
               "the rooms are joined again")
        r.server("room-say amy %s after the return" % escaped(full))
        c.expect_text(ROOM, 1106, lambda t: "Amy after the return" in t, "amy's line after the return is shown")
        joins = [l for l in r.server.log().splitlines() if "conference JOIN from" in l]
        check(len(joins) == before + 2, "two rooms joined again: %r" % joins[before:])
        check(not [l for l in joins if "50757368656420" in l], "no pushed room is joined")
        r.end()
    finally:
        r.stop()


def automatic_answers(h):
    """What the tracker sends by itself is paced and answers only what the
    user asked. ben's thirty "no conference" records answer no offer of
    carol's: no system message, no box; once carol offers ben a conference
    from their conversation, his record is answered once with both. Away,
    ben's forty conference records each ask for an answer with the away
    message and e-mail: one goes within the minute."""
    r = Run(h, "answers", {"Settings": {"ConfExit": "1", "BeepIM": "0"}, "Users": {CAROL: LIST_FILE}},
            last_name=CAROL)
    c = Conference(r)
    system = "whisper from %s to ben kind=-1 sub=-1 text=This is a system message" % CAROL
    no_conference = "ben uses a version that doesn't support the conference feature."
    try:
        sign_on_with_bots(r, "0\n[List]\nG Friends O\nB Ben ben\n", ("ben",), "Friends/|*Ben")
        for n in range(30):
            r.server("whisper ben 5 0")
        r.server("whisper ben - - hi carol")
        chat = r.wait(lambda: c.titles("Ben [started: "), bool, "ben's conversation opens")[0][1]
        c.expect_text(chat, 1106, lambda t: "hi carol" in t, "ben's line is shown")
        check(r.server.log().count(system) == 0, "%d system messages to ben" % r.server.log().count(system))
        boxes = [b for b in r.boxes() if no_conference in b]
        check(not boxes, "%d boxes for records that answer nothing" % len(boxes))

        # carol offers ben a conference: his record answers it, once.
        check(r.standin("press", chat, "1090")[0] == 0, "carol presses Conference")
        r.expect_server("whisper from %s to ben kind=254 sub=30" % CAROL)
        for n in range(3):
            r.server("whisper ben 5 0")
        r.expect_server(system)
        r.expect_box(no_conference)
        r.server("whisper ben - - after the offer")
        c.expect_text(chat, 1106, lambda t: "after the offer" in t, "ben's next line is shown")
        check(r.server.log().count(system) == 1, "%d system messages to ben" % r.server.log().count(system))
        check(len([b for b in r.boxes() if no_conference in b]) == 1, "one box for the offer")

        # Away: ben's conference records, forty of them.
        r.command(ID_AWAY)
        keep_away_message(r)
        r.expect_status("Away")
        marks = len(r.ui())
        for n in range(40):
            name = ("\x1e%d5050%02d\nBen %d" % (n, n, n)).encode("latin-1")
            record = bytes([len(name) >> 8, len(name) & 255]) + name
            r.server("whisperhex ben fe1e%s join me" % record.hex())
        answers = "whisper from %s to ben kind=254 sub=31" % CAROL
        r.wait(lambda: r.server.log().count(answers) +
               len([l for l in r.ui()[marks:] if "Im AwayAnswerWithheld" in l]), lambda k: k >= 40,
               "each record is answered or withheld")
        sent = [l for l in r.server.log().splitlines() if answers in l]
        check(len(sent) <= 1, "%d answers to ben within the minute: %r" % (len(sent), sent[:2]))
        r.command(ID_ACTIVE)
        r.expect_status("Connected")
        r.end()
    finally:
        r.stop()


def member_switch(h):
    """carol, then dave signing in on the same tracker. dave's first list to
    the community is his own (ben followed, hidden as his settings say),
    never carol's (amy followed, visible). ben's invitation to carol and
    her Who Can See Me, left open, close with her sign-off; ben's later invitation to dave into
    the same room (its id given again) opens its window."""
    dave_list, dave_settings = "dave@ex.dat", os.path.join(h.work, "switch", "dave.txt")
    r = Run(h, "switch", {"Settings": {"ConfExit": "1", "BeepIM": "0"},
                          "Users": {CAROL: LIST_FILE},
                          "Persons": {DAVE: "Z:" + dave_settings.replace("/", "\\")}}, last_name=CAROL)
    c = Conference(r)
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Amy amy\n")
    with open(os.path.join(r.folder, dave_list), "w", newline="") as f:
        f.write("0\n[List]\nG Pals O\nB Ben ben\n")
    with open(dave_settings, "w", newline="") as f:
        f.write("[Settings]\r\nInvisible=2\r\n[Users]\r\n%s=%s\r\n" % (DAVE, dave_list))
    try:
        for bot in ("amy", "ben"):
            check(r.server("bot %s" % bot).startswith("ok "), "%s is made" % bot)
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=amy exceptions=\n" % CAROL)
        bens = "\x1e42101010\nBen's room"
        r.server("room-invite ben %s %s come over" % (escaped(bens), CAROL))
        r.wait(lambda: c.titles("Invitation from ben ["), bool, "ben's invitation to carol is shown")
        r.command(ID_WHO_CAN_SEE_ME)
        r.shown("Who Can See Me")

        r.command(ID_SIGN_IN)
        r.shown(frame_test.SIGN_IN)
        r.sign_in(DAVE, DAVE_PASSWORD)
        r.expect_server("%s signed on" % DAVE)
        r.expect_server("buddy S from %s:" % DAVE)
        lists = [l for l in r.server.log().splitlines() if "buddy S from %s:" % DAVE in l]
        check(lists[0].endswith("visible=0 mode=1 follows=ben exceptions="),
              "dave's first list is his own: %r" % lists[0])
        r.wait(lambda: c.titles("Invitation from ben ["), lambda left: not left,
               "carol's invitation closes with her sign-off")
        r.shown("Who Can See Me", shown=False)
        r.server("room-invite ben %s %s come too" % (escaped(bens), DAVE))
        found = r.wait(lambda: c.titles("Invitation from ben ["), bool, "ben's invitation to dave is shown")
        check(c.text(found[0][1], 1097) == "come too", "the invitation is dave's")
        r.end()
    finally:
        r.stop()


ROOM_BOUND = 1000  # the people a room lists
ROOM_FULL = "* More people are in this room than its list can show."


def crowded_room(h):
    """The service reports five thousand people entering carol's room: the
    list stops at its bound, the room says once that it is full, and it
    goes on: amy's line after the crowd is shown, her leaving takes her
    line, and closing the room leaves it."""
    r = Run(h, "crowd", {"Settings": {"ConfExit": "1", "BeepIM": "0"}, "Users": {CAROL: LIST_FILE}},
            last_name=CAROL)
    c = Conference(r)
    try:
        sign_on_with_bots(r, "0\n[List]\nG Friends O\nB Amy amy\n", ("amy",), "Friends/|*Amy")
        c.click_row(0)
        r.command(ID_CONFERENCE)
        r.shown(INVITE_DIALOG)
        check(r.standin("press", INVITE_DIALOG, "1")[0] == 0, "OK is pressed")
        line = r.wait(lambda: re.search(r"conference JOIN from %s request=1 room=0 name=([0-9a-f]+)" % CAROL,
                                        r.server.log()), bool, "the tracker creates the room")
        full = bytes.fromhex(line.group(1)).decode("latin-1")
        r.shown(ROOM)
        r.server("room-join amy %s" % escaped(full))
        c.expect_lines(ROOM, 1062, ["carol", "Amy"])

        check(r.server("room-crowd %s 5000" % escaped(full)) == "ok 5000", "the crowd is sent")
        r.server("room-say amy %s after the crowd" % escaped(full))
        c.expect_text(ROOM, 1106, lambda t: "Amy after the crowd" in t, "amy's line after the crowd is shown")
        lines = c.lines(ROOM, 1062)
        check(len(lines) == ROOM_BOUND, "the list holds its bound: %d lines" % len(lines))
        check(lines[:3] == ["carol", "Amy", "guest0"] and lines[-1] == "guest%d" % (ROOM_BOUND - 3),
              "the first to come are listed: %r" % (lines[:3] + lines[-1:]))
        transcript = c.text(ROOM, 1106)
        check(transcript.count(ROOM_FULL) == 1, "the room says once that it is full: %r" % transcript[-300:])
        said = [l for l in r.ui() if "conference RoomFull" in l]
        check(len(said) == 1, "one record of the full room: %r" % said)

        r.server("room-leave amy %s" % escaped(full))
        r.wait(lambda: c.lines(ROOM, 1062), lambda l: l is not None and "Amy" not in l and len(l) == ROOM_BOUND - 1,
               "amy's line goes")
        check(r.standin("press", ROOM, "2")[0] == 0, "the room is closed")
        r.shown(ROOM, shown=False)
        r.expect_server("conference LEAVE from %s room=" % CAROL)
        r.end()
    finally:
        r.stop()


def ui_latin1(r):
    """The UI log's lines with every byte kept (names above 0x7F)."""
    try:
        with open(r.ui_log, "rb") as f:
            return f.read().decode("latin-1").splitlines()
    except FileNotFoundError:
        return []


CASES = [("conference", conference), ("accented_names", accented_names), ("own_requests", own_requests),
         ("automatic_answers", automatic_answers), ("member_switch", member_switch), ("crowded_room", crowded_room)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
