#!/usr/bin/python3
"""What any other program on the desktop can do to the chat client, done
from outside against one zuchat run each in the scripted community:

- tours: a DDE peer starts a tour with a picture, of size 0 (which the
  client refuses before asking the community) or of a valid size, and
  breaks it, under Wine's heap checking, which fills every freed block: the
  picture the tour's body owns is freed once, when the tour ends, and never
  read after; a refused tour leaves the peer's later commands running;
- messages: every message of our own (the framework's, the programs'
  private ones, the tab row's queries) is posted and sent to every window of
  the program with an lParam that is no address of its: the program stays,
  is in its place and still answers; a close posted to its hidden windows
  and its own reconnect and start-page messages posted to the main window
  do nothing: the same connection still carries the place's chat, and a
  box the server asks for still shows;
- socket notices: the socket window's "name looked up" notice posted for
  every likely lookup handle all through a sign-on to a server named by
  name (under Wine's heap checking), and a second of its keep-alive and
  poll ticks: the client signs on, sends no
  keep-alive byte for a forged tick, and the same connection still
  carries a line the user types and a member's line.

    other_programs_test.py --build WIN32_TREE [--case tour_size_zero|tour_valid_size|messages|socket_notices]
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import harness  # noqa: E402
from harness import Run, read  # noqa: E402
import dde_records as rec  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402
from foreign_messages import close_arguments, foreign_arguments  # noqa: E402
from gestures import PIXEL_GIF  # noqa: E402

LOBBY = "http://places.example/lobby"
TOUR = 0x102


def heap_lines(run):
    """What Wine's heap checking said about the program's heap."""
    return [l for l in read(os.path.join(run.folder, "zuchat.out")).splitlines() if "heap" in l.lower()]


def answered(lines):
    """The bytes of each answered request among the probe's lines."""
    return [bytes.fromhex(m.group(1)) for m in (re.match(r"request ([0-9a-f]+)$", l) for l in lines) if m]


def answers(run, name):
    """The program answers a DDE request from the place: its position."""
    return bool(answered(Probe(run, name, "connect", "ZuChat", "Zu_MyInfo", "request", "MyPosition").finish()))


def poke(run, name, item, data):
    lines = Probe(run, name, "connect", "ZuChat", "Zu_Group", "poke", item, data.hex()).finish()
    run.check(lines[:2] == ["connect ok", "poke ok"], "%s was not taken: %r" % (item, lines))


def start_tour(run, name, size):
    poke(run, name, "StartGroup", rec.fields(rec.D(TOUR), rec.S(name), rec.D(size), rec.B(PIXEL_GIF)))


def break_tour(run, name):
    poke(run, name, "BreakGroup", rec.notice("BreakGroup", 0, 0, ""))


def groups_made(run, name):
    return re.findall(r"group (\d+) %s of Tester \(type 513, capacity (\d+)(, picture \d+ bytes)?" % name,
                      read(run.server.log_path), re.I)


def case_size_zero(run):
    # No tour of no seats is asked for; the picture that came with it goes
    # with the refused body, once. A tour the peer asks for next is made.
    start_tour(run, "nobus", 0)
    run.check(answers(run, "after_nobus"), "the client does not answer after a tour of size 0")
    start_tour(run, "bus", 2)
    run.expect_server(r"group \d+ bus of Tester \(type 513, capacity 2, picture %d bytes" % len(PIXEL_GIF))
    run.check(not groups_made(run, "nobus"), "a tour of size 0 was asked for")
    run.check(not heap_lines(run), "the heap checker says %r" % heap_lines(run)[:3])


def case_valid_size(run):
    start_tour(run, "bus", 2)
    run.expect_server(r"group \d+ bus of Tester \(type 513, capacity 2, picture %d bytes" % len(PIXEL_GIF))
    made = groups_made(run, "bus")
    if not run.check(made, "no tour was made"):
        return
    # The tour's window shows the picture the body holds: GroupInfo reads it.
    tour = int(made[-1][0])
    lines = Probe(run, "groupinfo", "connect", "ZuChat", "Zu_GroupInfo", "request", str(tour)).finish()
    info = answered(lines)
    run.check(info and b"GIF8" in info[0], "GroupInfo of the tour holds no picture: %r" % lines)
    # Broken: the guide leaves it for the chat room (the tour ends with him).
    break_tour(run, "bus")
    run.expect_server(r"tester moved to \d+")
    run.check(answers(run, "after_bus"), "the client does not answer after the tour ended")
    run.check(not heap_lines(run), "the heap checker says %r" % heap_lines(run)[:3])


def in_lobby(name, cases, **options):
    """A run of its own in the lobby for the table of cases."""
    def case(h):
        run = Run(h, "other_programs_" + name, harness.settings(), users="tester=", **options)
        try:
            run.server("place %s page" % LOBBY)
            run.start_in(LOBBY)
            run.run_cases(cases, run)
            run.finish()
        finally:
            run.stop()
    return case


def signed_on(run):
    return run.server.count(r"signed on as")


def member_line_arrives(run):
    """A member joins the lobby and speaks: the connection still reads the
    server."""
    run.server("bot amy")
    run.server("join amy %s" % LOBBY)
    run.server("say amy still with you")
    run.expect_line("amy", "still with you")


def case_foreign(run):
    # A box first, so the framework's box queue window is there to close.
    run.server("servertext before the messages")
    run.expect_box("before the messages")
    sign_ons = signed_on(run)
    code, out = run.standin_output(*close_arguments("ZuFrame"))
    run.check(code == 0 and out.startswith("closed ") and out.split()[1] != "0",
              "the stand-in says %r (exit %s)" % (out, code))
    code, out = run.standin_output(*foreign_arguments("ZuFrame"))
    run.check(code == 0 and out.startswith("windows "), "the stand-in says %r (exit %s)" % (out, code))
    run.alive()
    run.check(answers(run, "after_messages"), "the client does not answer after the messages")
    # Its windows still answer a reader, and it stands in its place.
    run.check(run.standin("windows", "ZuFrame") == 0, "the main window does not answer")
    run.check(run.wait(lambda: run.ui_lines("place EnteredPlace", LOBBY)), "the client is not in its place")
    # The connection it signed on over still reads the server: a member's
    # line shows, and no second sign-on came.
    member_line_arrives(run)
    run.check(signed_on(run) == sign_ons, "the client signed on again (%d sign-ons, %d before)"
              % (signed_on(run), sign_ons))
    run.server("servertext after the messages")
    run.expect_box("after the messages")
    # The start page's message alone, with no slot the program filled, moved nothing.
    run.check(not run.ui_lines("app GoToStartPage"), "a posted 0x503 went to the start page")


# The socket window's name lookup's end (wParam the lookup).
LOOKUP_DONE = "0x501"
# Lookup handles some systems give: small numbers, or a 16-bit counter
# from 0xdeae on. A few of each, so that the notices come often without
# burying the program's own messages under them.
LOOKUP_RANGES = [("1", "0x10"), ("0xdeae", "0xdece")]
FORGE_SECONDS = 20
WM_TIMER = "0x113"
KEEP_ALIVE_AND_POLL = ("0x502", "0x503")  # the task's timer ids


def case_socket_notices(h):
    # A server named by name, so that signing on looks the name up.
    run = Run(h, "other_programs_socket_notices", harness.settings().replace("127.0.0.1", "localhost"),
              users="tester=", heap_checked=True)
    forgers = []
    try:
        run.server("place %s page" % LOBBY)
        # "Looked up, no error" for every likely handle, from before the
        # client starts until well after it signed on.
        for first, last in LOOKUP_RANGES:
            forgers.append(subprocess.Popen(
                [harness.WINE_EXEC, os.path.join(h.standins, "standin.exe"), "forge", "Tmy32Sock", LOOKUP_DONE, "0",
                 first, last, str(FORGE_SECONDS)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=run.env()))
        run.start_in(LOBBY)
        for forger in forgers:
            out = forger.communicate(timeout=FORGE_SECONDS + 60)[0].decode("latin-1")
            run.check(out.startswith("posted ") and out.split()[1] != "0", "the lookup forger says %r" % out)
        sign_ons = signed_on(run)
        # The task's keep-alive and poll ticks, a second of them: each
        # counts only when its period really passed.
        keep_alives = run.server.count(r"keep-alive from the client")
        code, out = run.standin_output("forge", "Tmy32Sock", WM_TIMER, "0", KEEP_ALIVE_AND_POLL[0],
                                       KEEP_ALIVE_AND_POLL[1], "1")
        run.check(code == 0 and out.startswith("posted "), "the tick forger says %r (exit %s)" % (out, code))
        run.alive()
        # The same connection still carries what the user types and what a
        # member says.
        run.require(run.standin("type", "ZuFrame", "after the notices") == 0, "the room pane's input took no text")
        run.standin("key", "ZuFrame", "13")
        run.check(run.expect_server(r"data from tester .* text=after the notices"), "the typed line did not arrive")
        # (At most the one real keep-alive of the minute came meanwhile.)
        sent = run.server.count(r"keep-alive from the client") - keep_alives
        run.check(sent <= 1, "%d keep-alive bytes after the forged ticks" % sent)
        member_line_arrives(run)
        run.check(signed_on(run) == sign_ons, "the client signed on again (%d sign-ons, %d before)"
                  % (signed_on(run), sign_ons))
        run.check(not heap_lines(run), "the heap checker says %r" % heap_lines(run)[:3])
        run.finish()
    finally:
        for forger in forgers:
            if forger.poll() is None:
                forger.kill()
        run.stop()


if __name__ == "__main__":
    # Wine's heap checking fills every freed block, so a picture freed
    # twice or read after its free shows.
    sys.exit(harness.main(__doc__, [
        ("tour_size_zero", in_lobby("tour_size_zero", [("tour of size 0", case_size_zero)], heap_checked=True)),
        ("tour_valid_size", in_lobby("tour_valid_size", [("tour of size 2", case_valid_size)], heap_checked=True)),
        ("messages", in_lobby("messages", [("messages from outside", case_foreign)])),
        ("socket_notices", case_socket_notices),
    ]))
