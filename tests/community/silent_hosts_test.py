#!/usr/bin/python3
"""Whole-program tests of parties that never answer: the real zuchat.exe
under Wine against the scripted community. The community's partner list
(setting 1024) lives on a host that takes the connection and says nothing:
the program still enters its place, its window answers meanwhile (the
answer time is measured from another process), and at the limit the
built-in links stand in. Asked again at every reconnect, the list still
takes one of the places for work off the window's thread at a time: the
records to the directory program still go.

    silent_hosts_test.py --build WIN32_TREE [--case NAME]...
"""
import re
import sys

import harness
from harness import Run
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


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("partner_list", case_partner_list),
                                    ("partner_list_reconnects", case_partner_list_reconnects)]))
