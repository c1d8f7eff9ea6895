#!/usr/bin/python3
"""Whole-program tests of what the chat client keeps under a member's id:
the real zuchat.exe under Wine against the scripted community, which gives
an id back and then to another member, as a server may. What was kept for
the first holder (his picture, a conversation another program started with
him) must not reach the next one.

    identity_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import struct
import sys
import time

from chat_test import MESSAGE, SEND, fill_send_im, send_im_dialog
from dialog_windows import command, control, shown, wait_shown
from files_test import FILE_PATH, SAVE_AS, SEND_FILE_COMMAND, Files, descriptor, file_message
import harness
from harness import Run, text
from place_test import wire_texts
from room_test import BLUE, LOBBY, RED, SETTINGS, colour_near, enter, halves, make_gif, own_window
from room_windows import member_at

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "coupling"))
from ddeprobe_run import Probe  # noqa: E402
import dde_records as rec  # noqa: E402

GREEN = (0, 255, 0)
SPOT = (2000, 7000)


def case_reused_id_picture(h):
    # amy's picture is fetched and shown; she leaves and the server gives her
    # id to bob, whose picture has the same version (each member's first):
    # bob's own picture is asked for and shown, not amy's cached one.
    run = Run(h, "reused_id_picture", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        make_gif(os.path.join(run.folder, "amy.gif"), (18, 48, "red"), (18, 48, "blue"))
        make_gif(os.path.join(run.folder, "bob.gif"), (36, 48, "lime"))
        s("place %s page" % LOBBY)
        amy_id = s("bot amy")
        s("picture amy %s" % os.path.join(run.folder, "amy.gif"))
        s("join amy %s %d %d" % ((LOBBY,) + SPOT))
        enter(run)
        amy = own_window(run, SPOT)
        run.require(amy, "no window for amy")
        run.expect_server(r"fetch of amy by Tester")
        run.require(run.wait(lambda: colour_near(halves(run, amy, "amy")[0], RED), 20),
                    "amy's picture is not shown: %r" % (halves(run, amy, "amy"),))
        s("forget amy")
        run.require(run.wait(lambda: member_at(run, *SPOT) is None, 20), "amy's window stayed")
        s("bot bob 256 %s" % amy_id)
        s("picture bob %s" % os.path.join(run.folder, "bob.gif"))
        s("join bob %s %d %d" % ((LOBBY,) + SPOT))
        bob = own_window(run, SPOT)
        run.require(bob, "no window for bob")
        run.expect_server(r"fetch of bob by Tester", seconds=20)

        def bob_shown():
            left, right = halves(run, bob, "bob")
            return colour_near(left, GREEN) and colour_near(right, GREEN)
        run.check(run.wait(bob_shown, 20), "bob shows %r, not his own picture (amy's is red and blue: %r)" % (
            halves(run, bob, "bob"), (RED, BLUE)))
        run.alive()
        run.finish()
    finally:
        run.stop()


def case_program_conversation(h):
    # Another program says a line to amy in the user's name: a conversation
    # without a tab, waiting for amy's answer. The connection is lost and
    # made again; amy is gone and her id is bob's now. bob's message opens
    # a conversation of his own: the line meant for amy is not shown to him
    # as the user's, nor is anything sent to him.
    run = Run(h, "program_conversation", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy_id = s("bot amy")
        s("join amy %s %d %d" % ((LOBBY,) + SPOT))
        enter(run)
        run.require(own_window(run, SPOT), "no window for amy")
        game = Probe(run, "program_im", "connect", "ZuChat", "Zu_Message",
                     "poke", "Say", rec.say_command("meant for amy", 4, target=int(amy_id)).hex())
        run.require(game.finish()[:2] == ["connect ok", "poke ok"], "the program's line: %r" % game.lines())
        run.expect_server(r"whisper from Tester to amy kind=.* text=meant for amy")
        s("forget amy")

        # The connection is lost for good and made again (Reconnect).
        signed = run.server.count(r"Tester signed on as")
        run.mark()
        s("end 206")
        question = wait_shown(run, "Server Inaccessible")
        run.require(question, "no Server Inaccessible question")
        command(run, question, 1)
        run.require(run.wait(lambda: run.server.count(r"Tester signed on as") > signed, 60), "no sign-on again")
        run.require(run.wait(lambda: run.server.count(r"Tester entered %s" % LOBBY) >= 2, 60),
                    "did not enter the place again")

        s("bot bob 256 %s" % amy_id)
        s("whisper bob 1 0 hello from bob")
        pane = text(504) + "bob"
        run.expect_line("bob", "hello from bob", pane=pane)
        saved = run.transcript(pane) or ""
        run.check("meant for amy" not in saved, "bob's conversation shows the line meant for amy: %r" % saved[-300:])
        run.check(run.server.count(r"whisper from Tester to bob") == 0, "something was sent to bob: %r" % [
            line for line in run.server.log().splitlines() if "to bob" in line])
        run.alive()
        run.finish()
    finally:
        run.stop()


# The Respond button of an instant-message window; the Enter key.
RESPOND = 1110
ENTER = "13"


def answer_in(run, pane, line):
    """Types a line into an instant-message window and sends it with Enter."""
    where = "ZuFrame|" + pane
    run.standin("click", where, str(RESPOND))
    run.require(run.standin("type", where, line) == 0, "window %r took no text" % pane)
    run.standin("key", where, ENTER)


def case_reused_id_im_pane(h):
    # amy whispers the user and her window opens. She leaves the community
    # and the server gives her id to bob, who whispers too: his line opens a
    # window of his own, amy's says she is not found, and what the user
    # types to amy reaches nobody (bob least of all), while bob's window
    # reaches bob.
    run = Run(h, "reused_id_im_pane", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy_id = s("bot amy")
        enter(run)
        s("whisper amy 1 0 hello from amy")
        amy = text(504) + "amy"
        run.expect_pane(amy, "floating")
        run.expect_line("amy", "hello from amy", pane=amy)
        s("forget amy")
        s("bot bob 256 %s" % amy_id)
        s("whisper bob 1 0 hello from bob")
        bob = text(504) + "bob"
        run.expect_pane(bob, "floating")
        run.expect_line("bob", "hello from bob", pane=bob)
        run.expect_no_text("hello from bob", pane=amy, what="bob's line shows in amy's window")

        answer_in(run, amy, "secret for amy")
        run.expect_shown(text(208) % "amy", pane=amy)
        answer_in(run, bob, "hello bob")
        run.expect_server(r"whisper from Tester to bob .*text=hello bob")
        time.sleep(1.0)
        run.check(not re.search(r"whisper from Tester to \S+ .*text=secret for amy", s.log(), re.I),
                  "the line meant for amy was sent: %r" % re.findall(r"whisper from Tester to .*", s.log()))
        run.alive()
        run.finish()
    finally:
        run.stop()


def case_partner_moved_on(h):
    # amy, in the place, whispers the user; then she goes on to another
    # page. Out of the user's place is not out of the community: his answer
    # in her window still reaches her under the id she has.
    run = Run(h, "partner_moved_on", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("bot amy")
        s("join amy %s %d %d" % ((LOBBY,) + SPOT))
        enter(run)
        s("whisper amy 1 0 hello from amy")
        amy = text(504) + "amy"
        run.expect_pane(amy, "floating")
        run.expect_line("amy", "hello from amy", pane=amy)
        s("leave amy")
        run.require(run.wait(lambda: member_at(run, *SPOT) is None, 20), "amy's window stayed")
        answer_in(run, amy, "still there?")
        run.expect_server(r"whisper from Tester to amy .*text=still there\?")
        run.alive()
        run.finish()
    finally:
        run.stop()


def case_reused_id_file(h):
    # amy offers a file and the user saves it with Save As; the client asks
    # amy for it. She leaves and the server gives her id to bob, who sends
    # data under the offer's number and size: the file asked of amy is not
    # filled with bob's bytes, nor told as saved.
    run = Run(h, "reused_id_file", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy_id = int(s("bot amy"))
        s("join amy %s %d %d" % ((LOBBY,) + SPOT))
        enter(run)
        f = Files(run, amy_id)
        folder = os.path.join(run.folder, "chosen")
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, "note.txt")
        run.mark()
        f.send(file_message(0, descriptor(41, amy_id, "note.txt", 4)))
        dialog = f.wait_dialog("Receive File")
        run.require(dialog, "no Receive File dialog for amy's offer")
        asked = len(f.from_client())
        run.require(run.standin("savefile", "%x" % dialog.handle, str(SAVE_AS),
                                "Z:" + target.replace("/", "\\")) == 0, "Save As took no file name")
        f.answered = asked
        f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 1]) and m[3:11] == struct.pack(">II", 41, amy_id),
                             "no request for amy's file")
        s("forget amy")
        s("bot bob 256 %d" % amy_id)
        f.keep_pace()
        data = file_message(2, descriptor(41, amy_id, "note.txt", 4) + struct.pack(">I", 4) + b"BOB!")
        s("whisperhex bob %s" % data.hex())
        f.status_holds("bob tried sending a file to you")
        run.check(not os.path.exists(target) or open(target, "rb").read() != b"BOB!",
                  "bob's bytes were saved as amy's file")
        run.check(not any("successfully saved" in b for b in run.boxes()), "bob's bytes were told as saved")
        run.alive()
        run.finish()
    finally:
        run.stop()


# The Locate command; its Send IM and View Identity; the card's Send IM.
ID_LOCATE, LOCATE_SEND_IM, LOCATE_IDENTITY, CARD_SEND_IM, CARD_MORE_INFO, IDOK = 32810, 1030, 32775, 1038, 1068, 1


def locate(run, name):
    """Locate finds the member; his row is selected. The dialog's windows."""
    run.standin("post", "ZuFrame", "0x111", str(ID_LOCATE))
    found = wait_shown(run, "Locate")
    run.require(found, "Locate did not open")
    run.require(run.standin("puttext", control(found, cls="Edit").handle, name) == 0, "Locate took no text")
    command(run, found, IDOK)
    run.expect_server(r"search from Tester for %s \(case 0, exact 0\): 1 found" % name)
    return found


def send_from_dialog(run, line):
    """Types a line into the Send Instant Message dialog a button opened
    (its recipient fixed) and sends it."""
    found = []
    run.require(run.wait(lambda: found.append(send_im_dialog(run)) or found[-1]), "no Send Instant Message dialog")
    run.require(run.standin("chars", found[-1], str(MESSAGE), line) == 0, "the message took no text")
    run.standin("command", found[-1], str(SEND))


def window_then_id_to(run, s, amy, bob):
    """amy whispers from outside the place and her window opens; she leaves
    the community and her id goes to bob. The window's title."""
    amy_id = s("bot %s" % amy)
    s("whisper %s 1 0 hello from %s" % (amy, amy))
    pane = text(504) + amy
    run.expect_pane(pane, "floating")
    run.expect_line(amy, "hello from %s" % amy, pane=pane)
    s("forget %s" % amy)
    s("bot %s 256 %s" % (bob, amy_id))
    return pane


def silent_row_pane(run, s, amy, bob):
    # amy whispers from another place and her window opens; the id she
    # leaves goes to bob, who says nothing. What the user answers her is
    # not sent: the window says she is not found and keeps the line.
    pane = window_then_id_to(run, s, amy, bob)
    answer_in(run, pane, "secret for %s" % amy)
    run.expect_shown(text(208) % amy, pane=pane)
    run.check(run.wait(lambda: run.input_line(pane) == "secret for %s" % amy, 10),
              "the line left the input: %r" % run.input_line(pane))


def silent_row_card(run, s, amy, bob):
    # amy's card, opened from Locate while she was there: its More Info and
    # its Send IM after her id went to silent bob tell she is not found.
    amy_id = s("bot %s" % amy)
    s("join %s http://places.example/elsewhere" % amy)
    found = locate(run, amy)
    card = []
    for _ in range(3):
        command(run, shown(run, "Locate") or found, LOCATE_IDENTITY)
        card = wait_shown(run, "%s's Identity" % amy, seconds=10)
        if card:
            break
    run.require(card, "no card for %s" % amy)
    command(run, shown(run, "Locate") or found, 2)
    s("forget %s" % amy)
    s("bot %s 256 %s" % (bob, amy_id))
    command(run, card, CARD_MORE_INFO)
    run.expect_box("User %s not found." % amy)
    run.mark()
    command(run, card, CARD_SEND_IM)
    send_from_dialog(run, "secret for %s" % amy)
    run.expect_box("User %s not found." % amy)
    command(run, card, 2)


def silent_row_locate(run, s, amy, bob):
    # A row Locate found: its Send IM after the id went to silent bob.
    amy_id = s("bot %s" % amy)
    s("join %s http://places.example/elsewhere" % amy)
    found = locate(run, amy)
    s("forget %s" % amy)
    s("bot %s 256 %s" % (bob, amy_id))
    command(run, found, LOCATE_SEND_IM)
    send_from_dialog(run, "secret for %s" % amy)
    run.expect_box("User %s not found." % amy)
    command(run, shown(run, "Locate") or found, 2)


def silent_row_data_line(run, s, amy, bob):
    # amy's window is open; her id goes to bob, who enters the place and
    # sends the user a data line: it is his, never shown in amy's window.
    pane = window_then_id_to(run, s, amy, bob)
    s("join %s %s" % (bob, LOBBY))
    me = re.findall(r"Tester signed on as (\d+)", s.log(), re.I)[-1]
    s("request %s 17 %08x0005%s00000000" % (bob, int(me), wire_texts("data line from %s" % bob)))
    # Lines come in order: the data line was taken before this whisper.
    s("whisper %s 1 0 after the data line" % bob)
    run.expect_line(bob, "after the data line", pane=text(504) + bob)
    run.expect_no_text("data line from %s" % bob, pane=pane, what="%s's data line shows in %s's window" % (bob, amy))


def silent_row_file_offer(run, s, amy, bob):
    # Send File to amy in the place, the file chosen; she leaves and her id
    # goes to silent bob before the user presses Send: the offer (the
    # file's name and size, the user's name) reaches nobody.
    amy_id = s("bot %s" % amy)
    s("join %s %s %d %d" % ((amy, LOBBY) + SPOT))
    window = own_window(run, SPOT)
    run.require(window, "no window for %s" % amy)
    path = os.path.join(run.folder, "for-%s.bin" % amy)
    with open(path, "wb") as out:
        out.write(b"x" * 300)
    run.standin("command", "%x" % window.handle, str(SEND_FILE_COMMAND))
    dialog = wait_shown(run, "Send File to %s" % amy)
    run.require(dialog, "no Send File dialog for %s" % amy)
    run.standin("chars", dialog[0].handle, str(FILE_PATH), "Z:" + path.replace("/", "\\"))
    s("forget %s" % amy)
    run.require(run.wait(lambda: member_at(run, *SPOT) is None, 20), "%s's window stayed" % amy)
    s("bot %s 256 %s" % (bob, amy_id))
    command(run, dialog, SEND)
    run.expect_box("User %s not found." % amy)


def silent_row_file_accept(run, s, amy, bob):
    # amy offers a file from another place; her id goes to silent bob
    # before the user saves it: the request for her file reaches nobody.
    amy_id = int(s("bot %s" % amy))
    s("join %s http://places.example/elsewhere" % amy)
    s("whisperhex %s %s" % (amy, file_message(0, descriptor(41, amy_id, "note.txt", 4)).hex()))
    dialog = wait_shown(run, "Receive File")
    run.require(dialog, "no Receive File dialog for %s's offer" % amy)
    s("forget %s" % amy)
    s("bot %s 256 %s" % (bob, amy_id))
    target = os.path.join(run.folder, "from-%s.txt" % amy)
    run.require(run.standin("savefile", dialog[0].handle, str(SAVE_AS), "Z:" + target.replace("/", "\\")) == 0,
                "Save As took no file name")
    run.expect_box("User %s not found." % amy)


SILENT_ROWS = [("Send File offer", silent_row_file_offer, "ivy", "joe"),
               ("accept an offer", silent_row_file_accept, "kay", "lee"),
               ("instant-message window", silent_row_pane, "amy", "bob"),
               ("a data line from the id's next holder", silent_row_data_line, "gil", "hal"),
               ("identity card's Send IM", silent_row_card, "cat", "dan"),
               ("Locate row's Send IM", silent_row_locate, "eve", "fay")]


def case_silent_holder(h):
    # A member the user knows leaves the community out of the user's sight
    # and the server gives his id to another, who says nothing: whatever
    # the user sends the first member (from his window, his card, a Locate
    # row) reaches nobody, the new holder least of all.
    run = Run(h, "silent_holder", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place http://places.example/elsewhere page")
        enter(run)
        for what, row, amy, bob in SILENT_ROWS:
            print("  row: %s" % what, flush=True)
            run.mark()
            row(run, s, amy, bob)
            # A line to bob after it shows that anything sent before it
            # came in already.
            s("whisper %s 1 0 ping from %s" % (bob, bob))
            run.expect_pane(text(504) + bob, "floating")
            sent = re.findall(r"whisper from Tester to %s .*" % bob, s.log(), re.I)
            run.check(not sent, "%s: the line meant for %s went to %s: %r" % (what, amy, bob, sent))
            run.alive()
        run.finish()
    finally:
        run.stop()


def real_name_row_send_file(run, s):
    # Send File from amy's window in the place: the offer goes to amy, whom
    # the server knows by her member name, not by the full name shown.
    amy_id = int(s("bot amy"))
    s("texts amy Amy Smith|Leeds|amy@example.org")
    s("join amy %s %d %d" % ((LOBBY,) + SPOT))
    amy = own_window(run, SPOT)
    run.require(amy, "no window for amy")
    f = Files(run, amy_id)
    path = os.path.join(run.folder, "for-amy.bin")
    with open(path, "wb") as out:
        out.write(b"x" * 300)
    f.command(amy, SEND_FILE_COMMAND)
    dialog = f.wait_dialog("Send File to Amy Smith")
    run.require(dialog, "no Send File dialog for amy")
    run.standin("chars", "%x" % dialog.handle, str(FILE_PATH), "Z:" + path.replace("/", "\\"))
    f.command(dialog, SEND)
    f.expect_from_client(lambda m: m[:3] == bytes([6, 1, 0]) and m.endswith(struct.pack(">I", 300)),
                         "no offer of the file to amy")
    run.check(not any("not found" in b for b in run.boxes()), "a box: %r" % run.boxes())


def real_name_row_locate(run, s):
    # A member out of the place, found with Locate: its Send IM reaches him.
    s("bot cat")
    s("texts cat Cat Jones|York|cat@example.org")
    s("join cat http://places.example/elsewhere")
    found = locate(run, "cat")
    command(run, found, LOCATE_SEND_IM)
    send_from_dialog(run, "hello cat")
    run.expect_server(r"whisper from Tester to cat .*text=hello cat")
    run.check(not any("not found" in b for b in run.boxes()), "a box: %r" % run.boxes())
    command(run, shown(run, "Locate") or found, 2)


def case_real_name_community(h):
    # The server shows full names (real-name mode): what the user sends a
    # member from a window that shows his full name goes to that member.
    run = Run(h, "real_name_community", SETTINGS % ("", ""), users="tester=", attributes=[(2, 1019, 1)])
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("place http://places.example/elsewhere page")
        enter(run)
        for what, row in [("Send File in the place", real_name_row_send_file),
                          ("Locate row's Send IM", real_name_row_locate)]:
            print("  row: %s" % what, flush=True)
            run.mark()
            row(run, s)
            run.alive()
        run.finish()
    finally:
        run.stop()


# The Ignore item of a member window's menu; the room's pane.
IGNORE = 32809
ROOM_PANE = text(345)


def case_reused_id_ignore(h):
    # The user ignores amy from her window: her message and her room line
    # are not shown. She leaves and the server gives her id to bob, who is
    # not ignored: his message opens his window and his room line shows.
    run = Run(h, "reused_id_ignore", SETTINGS % ("", ""), users="tester=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy_id = s("bot amy")
        s("join amy %s %d %d" % ((LOBBY,) + SPOT))
        enter(run)
        amy = own_window(run, SPOT)
        run.require(amy, "no window for amy")
        run.standin("command", "%x" % amy.handle, str(IGNORE))
        time.sleep(1.0)  # the command is posted: taken before amy's lines come in
        s("whisper amy 1 0 hush from amy")
        s("say amy quiet amy")
        s("forget amy")
        run.require(run.wait(lambda: member_at(run, *SPOT) is None, 20), "amy's window stayed")
        s("bot bob 256 %s" % amy_id)
        s("join bob %s %d %d" % ((LOBBY,) + SPOT))
        run.require(own_window(run, SPOT), "no window for bob")
        s("say bob loud bob")
        run.expect_line("bob", "loud bob", pane=ROOM_PANE)
        s("whisper bob 1 0 hello from bob")
        bob = text(504) + "bob"
        run.expect_pane(bob, "floating")
        run.expect_line("bob", "hello from bob", pane=bob)
        # Lines come in order: amy's would have shown before bob's.
        run.expect_no_text("quiet amy", ROOM_PANE, "ignored amy's room line")
        run.check(text(504) + "amy" not in run.panes(), "ignored amy's message opened her window")
        run.alive()
        run.finish()
    finally:
        run.stop()


CASES = [("reused_id_picture", case_reused_id_picture), ("program_conversation", case_program_conversation),
         ("reused_id_im_pane", case_reused_id_im_pane), ("reused_id_file", case_reused_id_file),
         ("partner_moved_on", case_partner_moved_on), ("silent_holder", case_silent_holder),
         ("reused_id_ignore", case_reused_id_ignore), ("real_name_community", case_real_name_community)]


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
