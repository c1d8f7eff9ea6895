#!/usr/bin/python3
"""Whole-program tests of parties that never answer: the real zuchat.exe
under Wine against the scripted community. The community's partner list
(setting 1024) lives on a host that takes the connection and says nothing:
the program still enters its place, its window answers meanwhile (the
answer time is measured from another process), and at the limit the
built-in links stand in. Asked again at every reconnect, the list still
takes one of the places for work off the window's thread at a time: the
records to the directory program still go. A directory program that takes
no message holds neither the window nor the exit: the records waiting for
it go off the window's thread, and at exit for one bound in all.

    silent_hosts_test.py --build WIN32_TREE [--case NAME]...
"""
import re
import subprocess
import sys

import harness
from harness import Run, read
from listeners import SilentHost  # noqa: E402

LOBBY = "http://places.example/lobby"
SETTINGS = harness.settings()


def answer_time(run):
    """How many ms the main window took to answer an empty message, as the
    probe measured it; None when no answer came within a minute."""
    code, out = run.standin_output("answer", "ZuFrame", "60")
    return int(out.strip()) if code == 0 and out.strip().isdigit() else None


def case_partner_list(h):
    host = SilentHost()
    run = Run(h, "silent_partner_list", SETTINGS, users="tester=",
              attributes=[(0, 1024, "127.0.0.1:%d/partners.ini" % host.port)])
    try:
        run.server("place %s page" % LOBBY)
        # Before, the download ran inside the community's answer: the
        # sign-on and the entry waited for as long as the host held on.
        run.start_in(LOBBY)
        run.require(run.wait(lambda: host.held), "the partner list was not asked for")
        took = answer_time(run)
        print("  answer time while the partner list is awaited: %r ms" % took, flush=True)
        run.check(took is not None and took < 5000, "the window answered after %r ms" % took)
        # The limit passed with the host still silent: the built-in links.
        run.expect_ui("app PartnerLinks 7 built-in")
        run.finish()
    finally:
        run.stop()
        host.stop()


# Reconnects, each asking the silent host for the list anew: more than the
# places for work off the window's thread.
RECONNECTS = 9
CHAT_ROOMS = "32832"  # the Chat Rooms command: the directory program is told


def case_partner_list_reconnects(h):
    host = SilentHost()
    run = Run(h, "silent_partner_list_reconnects", SETTINGS, users="tester=",
              attributes=[(0, 1024, "127.0.0.1:%d/partners.ini" % host.port)])
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        for n in range(RECONNECTS):
            signed = run.server.count(r"Tester signed on as")
            run.server("drop")
            run.require(run.wait(lambda: run.server.count(r"Tester signed on as") > signed, 60),
                        "no sign-on after drop %d" % (n + 1))
        print("  partner list connections to the silent host: %d" % len(host.held), flush=True)
        record = run.recorder("ZuDirectory")
        run.standin("post", "ZuFrame", "0x111", CHAT_ROOMS)
        run.check(run.wait(lambda: re.search(r"^1542\|", harness.read(record), re.M)),
                  "the directory program was not told: %r" % harness.read(record)[-200:])
        run.check(not run.ui_lines("app RecordDropped"), "records were dropped: %r" % run.ui_lines("app RecordDropped"))
        run.finish()
    finally:
        run.stop()
        host.stop()


# The exit waits for the records still to go this long in all (one send's
# limit), however many wait; the process is gone this long after it.
RECORDS_AT_EXIT_SECONDS = 10
EXIT_MARGIN_SECONDS = 20
# Requests whose answers go to the directory program: more than the
# records that may wait at once before requests are held back; and fewer,
# each of whose answers is queued at once.
REQUESTS = 20
FEW_REQUESTS = 8


def ask_directory_answers(run, count):
    """count requests 1554 of the directory program, each answered with a
    record 1543 to its window."""
    run.check(run.standin("send", "ZuFrame", "1554", "http://places.example/{}", str(count)) == 0,
              "the requests were not delivered")


def closed_within(run, seconds):
    """Asks the main window to close; whether the process was gone within
    seconds of the window."""
    run.ending()
    run.check(run.standin("close", "ZuFrame", "20") == 0, "the main window did not close")
    try:
        run.proc.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


def case_directory_at_exit(h):
    run = Run(h, "silent_directory_at_exit", SETTINGS, users="tester=")
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        # A directory program whose window takes no message sent to it,
        # and is never counted hung: each send waits its whole limit.
        run.recorder("ZuDirectory", seconds=600, mode=("deaf",))
        ask_directory_answers(run, REQUESTS)
        took = answer_time(run)
        print("  answer time with the directory program silent: %r ms" % took, flush=True)
        run.check(took is not None and took < 5000, "the window answered after %r ms" % took)
        run.require(run.standin("type", "ZuFrame", "still here") == 0, "the room pane's input took no text")
        run.standin("key", "ZuFrame", "13")
        run.expect_server(r"data from tester .* text=still here", seconds=30)
        # Before, each record waiting was sent at exit on the window's
        # thread, a send's limit each: minutes with the receiver silent.
        bound = RECORDS_AT_EXIT_SECONDS + EXIT_MARGIN_SECONDS
        run.check(closed_within(run, bound), "zuchat still ran %d s after its window closed" % bound)
        run.finish()
    finally:
        run.stop()


def case_directory_answers_at_exit(h):
    # The calibration: a directory program that answers, only late, still
    # takes every record, those still waiting at exit too, before the
    # program ends.
    run = Run(h, "slow_directory_at_exit", SETTINGS, users="tester=")
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        log = run.recorder("ZuDirectory", seconds=600, mode=("slow", "2000"))
        ask_directory_answers(run, FEW_REQUESTS)
        run.check(closed_within(run, RECORDS_AT_EXIT_SECONDS + EXIT_MARGIN_SECONDS), "zuchat did not end")
        answers = [line for line in read(log).splitlines() if line.startswith("1543|")]
        run.check(len(answers) == FEW_REQUESTS, "the directory program took %d of %d records: %r" % (
            len(answers), FEW_REQUESTS, answers[-3:]))
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("partner_list", case_partner_list),
                                    ("partner_list_reconnects", case_partner_list_reconnects),
                                    ("directory_at_exit", case_directory_at_exit),
                                    ("directory_answers_at_exit", case_directory_answers_at_exit)]))
