#!/usr/bin/python3
"""Whole-program test of another member's identity card when he chose a
nickname as long as a message carries it (32,767 characters): the real
zuchat.exe under Wine opens his card on a double click on his avatar, and
its More Info dialog on his answer, each at once, their headings his
name's first characters and ".."; a line the user types afterwards goes.
A heading cut one character at a time, measuring the rest again each
time, held the program for half a minute per dialog.

    card_test.py --build WIN32_TREE [--case NAME]...
"""
import subprocess
import sys
import time

import harness
from harness import Run
from room_windows import member_at, windows

LOBBY = "http://places.example/lobby"
KEY = (3000, 6000)
LENGTH = 32767
ALPHABET = "abcdefghijklmnopqrstuvwxyz"


def long_name(length, first="Zed"):
    """A member's name of that length: no blank (a control line's word),
    every position told apart by the alphabet running on."""
    return (first + ALPHABET * (length // len(ALPHABET) + 1))[:length]


NAME = long_name(LENGTH)
MORE_INFO, IDCANCEL = 1068, 2
# Each dialog opens in well under a second here; the wait leaves room for
# a loaded machine and still fails the old cut, which takes some 35 s.
OPEN_SECONDS = 10
DIALOG_CLASS = "#32770"


def xdotool(*args):
    subprocess.call(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def double_click(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", "--repeat", 2, "--delay", 80, 1)


def dialogs_of(run, name):
    """The shown dialogs whose caption starts with the name (the listing
    keeps a caption's first 1,023 characters)."""
    return [w for w in windows(run) if w.cls == DIALOG_CLASS and w.visible and w.text.startswith(name[:1000])]


def heading_of(run, dialog, name):
    """The text of the dialog's control that shows the name shortened with
    "..", or None."""
    for w in windows(run):
        if w.parent == dialog.handle and w.text.endswith("..") and name.startswith(w.text[:-2]):
            return w.text
    return None


def wait_new_dialog(run, name, known, seconds):
    """The first shown dialog of the name not among the known handles, and
    the seconds it took to show; (None, seconds) when none came."""
    start = time.monotonic()
    found = []

    def shown():
        found[:] = [w for w in dialogs_of(run, name) if w.handle not in known]
        return found
    run.wait(shown, seconds)
    return (found[0] if found else None), time.monotonic() - start


def check_heading(run, dialog, what):
    heading = heading_of(run, dialog, NAME)
    if run.check(heading, "the %s shows no shortened heading of the name" % what):
        # The system font's characters are a few pixels wide: a heading
        # control holds tens of them, not thousands.
        run.check(3 <= len(heading) - 2 < 100, "the %s's heading keeps %d characters" % (what, len(heading) - 2))
    print("  %s heading: %r" % (what, heading), flush=True)


def case_long_nickname(h):
    run = Run(h, "long_nickname", harness.settings())
    try:
        s = run.server
        s("place %s page" % LOBBY)
        s("bot %s" % NAME)
        s("join %s %s %d %d" % (NAME, LOBBY, KEY[0], KEY[1]))
        run.start("Place=" + LOBBY)
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the place")
        run.require(run.wait(lambda: member_at(run, *KEY), 60), "the long-named member's avatar is not shown")
        avatar = member_at(run, *KEY)

        # His card, from a double click on his avatar.
        double_click(*avatar.centre())
        card, seconds = wait_new_dialog(run, NAME, set(), OPEN_SECONDS)
        print("  the card showed %.2f s after the double click" % seconds, flush=True)
        run.require(card, "no card within %d s of the double click" % OPEN_SECONDS)
        check_heading(run, card, "card")
        run.screenshot("long-nickname-card.png")

        # More Info: the client asks him (a kind-2 whisper); his answer opens it.
        run.standin("command", "%x" % card.handle, str(MORE_INFO))
        run.expect_server(r"whisper from Tester to %s\w* kind=2 sub=0" % NAME[:40])
        s("whisperhex %s %s" % (NAME, b"\x03\x00male\x00names\x00writer\x00Call me Zed\x00".hex()))
        more, seconds = wait_new_dialog(run, NAME, {card.handle}, OPEN_SECONDS)
        print("  More Info showed %.2f s after his answer" % seconds, flush=True)
        if run.check(more, "no More Info within %d s of his answer" % OPEN_SECONDS):
            run.check("Call me Zed" in [w.text for w in windows(run) if w.parent == more.handle],
                      "More Info lacks his quote")
            check_heading(run, more, "More Info")
            run.standin("command", "%x" % more.handle, str(IDCANCEL))

        # The program still takes the user's line.
        run.require(run.standin("type", "ZuFrame", "still here") == 0, "the room pane's input took no text")
        run.standin("key", "ZuFrame", "13")
        run.expect_server(r"data from tester .* text=still here", seconds=30)
        run.standin("command", "%x" % card.handle, str(IDCANCEL))
        run.check(run.wait(lambda: not dialogs_of(run, NAME), 30), "Close left the card open")
        run.finish()
    finally:
        run.stop()


CASES = [("long_nickname", case_long_nickname)]

if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
