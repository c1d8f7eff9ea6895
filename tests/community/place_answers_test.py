#!/usr/bin/python3
"""Whole-program tests of the answers to the user's own place requests: the
real zuchat.exe under Wine against the scripted community, which holds the
answer to a request, moves the user meanwhile, denies the request or sends
a placement nobody asked for. Each request is answered once, by a
placement or a denial, whatever place the answer names: a move of the
server's into the very place the user asks for does not take the answer's
turn, and a placement while the user stands in a place with nothing asked
is the protocol error (7, 5) that ends the connection.

    place_answers_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys

import harness
from harness import Run, WINE_EXEC
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import registered_for  # noqa: E402

LOBBY = "http://places.example/lobby"
ASKED = "http://places.example/asked"
MOVED = "http://places.example/moved"
UNASKED = "http://places.example/unasked"
SETTINGS = harness.settings()
# A chat URL that another program hands over (1553), naming itself as its
# chooser ("program", 3, in the high word).
CHAT_URL = 1553 + 3 * 65536
# The error report of a placement answering nothing: code 222, (7, 5).
ANSWERS_NOTHING = "client error message: 00de0705"


def ask(run, url):
    """The user asks for url's place; its answer is held by the server."""
    run.server("holdenter")
    run.require(run.standin("send", "ZuFrame", str(CHAT_URL), "zu:///?place=" + url) == 0,
                "the chat client did not take the chat URL for %s" % url)
    run.require(run.expect_server(r"held the entry of tester into %s" % re.escape(url), seconds=60),
                "the request for %s did not reach the server" % url)


def entered(run, url):
    return run.ui_lines("place EnteredPlace %s " % url)


def case_move_into_asked_place(h):
    """The server moves the user into the very place he asks for, then
    answers his request: both are entries, and the connection stays."""
    run = Run(h, "move_into_asked_place", SETTINGS, users="tester=")
    try:
        run.start_in(LOBBY)
        ask(run, ASKED)
        run.mark()
        run.server("send Tester " + ASKED)
        run.require(run.wait(lambda: entered(run, ASKED)), "the server's move into %s was not entered" % ASKED)
        run.server("release")
        run.check(run.wait(lambda: len(entered(run, ASKED)) >= 2 or run.ui_lines("place Disconnected")),
                  "the answer was neither entered nor refused")
        run.check(len(entered(run, ASKED)) == 2, "the answer after the move was not entered: %r" % run.ui())
        run.check(not run.ui_lines("place Disconnected"), "the answer cut the connection: %r" %
                  run.ui_lines("place Disconnected"))
        run.check(not run.server.count(r"client error message"), "the client refused the answer: %s" %
                  re.findall(r"client error message: \w+", run.server.log()))
        run.finish()
    finally:
        run.stop()


def case_placement_nobody_asked_for(h):
    """The user's request is denied after the server moved him; then, in the
    server's place with nothing asked, a placement comes: it answers
    nothing, and the client reports it and ends the connection."""
    run = Run(h, "placement_nobody_asked_for", SETTINGS, users="tester=")
    try:
        run.start_in(LOBBY)
        ask(run, ASKED)
        run.mark()
        run.server("send Tester " + MOVED)
        run.require(run.wait(lambda: entered(run, MOVED)), "the server's move into %s was not entered" % MOVED)
        run.server("refuse-enter 308")
        run.server("release")
        run.require(run.expect_server(r"entry of tester refused with 308"), "the request was not denied")
        run.mark()
        run.server("placed Tester " + UNASKED)
        run.check(run.wait(lambda: run.server.count(ANSWERS_NOTHING) or entered(run, UNASKED)),
                  "the placement was neither refused nor entered")
        run.check(run.server.count(ANSWERS_NOTHING), "the placement nobody asked for was taken: %r" % run.ui())
        run.check(not entered(run, UNASKED), "the client entered a place it never asked for")
        run.expect_ui("place Disconnected 222")
        run.finish()
    finally:
        run.stop()


CASES = [("move_into_asked_place", case_move_into_asked_place),
         ("placement_nobody_asked_for", case_placement_nobody_asked_for)]

if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
