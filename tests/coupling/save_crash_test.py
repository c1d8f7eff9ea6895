#!/usr/bin/python3
"""Whole-program checks of the chat client's favourites file (zuchat.txt)
under a crash and at exit, with the stand-in browser control: a favourite
added, the program closed, and killed after the new file is written and
flushed but before it is moved into place (TMY_TEST_SAVE_PAUSE stops that
one save there): the file holds the old favourites whole. Without the
crash the new file holds the old entries, the new one and the lines the
reader could not use; a run that changes nothing does not rewrite it. A
sign-on URL whose nickname holds a line break is refused.

    save_crash_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "community"))
sys.path.insert(0, HERE)

import harness  # noqa: E402
from harness import Run  # noqa: E402
from standin_control import main_with_standin  # noqa: E402
from browser_test import Page, start, BASE, LOBBY, ROOM  # noqa: E402

SETTINGS = harness.settings(width=760, height=560, more="[Exit]\nShowExitDialog=0\n")
OLD = b"Old\t" + (BASE + "old").encode() + b"\r\nno tab on this line\r\n"


def raw(path):
    """The file's bytes as text, its line ends as they are ("" when absent)."""
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1")
    except FileNotFoundError:
        return ""


def add_room_favorite(run, page):
    """The room's page made a favourite; a second Add shows it is listed."""
    page.control("click " + ROOM)
    page.entered(ROOM)
    page.expect_location(ROOM)
    page.command(32855)
    page.command(32855)
    run.expect_box(harness.message(260, 261, ROOM, ROOM))


def favorites_run(h, name):
    run = Run(h, name, SETTINGS)
    with open(os.path.join(run.folder, "zuchat.txt"), "wb") as f:
        f.write(OLD)
    return run


def case_killed_between_write_and_move(h):
    run = favorites_run(h, "save_crash_favorites")
    path = os.path.join(run.folder, "zuchat.txt")
    os.environ["TMY_TEST_SAVE_PAUSE"] = "zuchat.txt"
    try:
        page = Page(run)
        start(run, LOBBY)
        page.expect_call("Created")
        add_room_favorite(run, page)
        # Exit saves the favourites: the save stops before its move, and
        # the process is killed there.
        run.standin("close", "ZuFrame", "1")
        # The mark is whole once its line has ended.
        run.require(run.wait(lambda: raw(path + ".paused").endswith("\n"), 60),
                    "the favourites' save did not stop before its move")
        run.proc.kill()
        run.proc.wait()
        with open(path, "rb") as f:
            kept = f.read()
        run.check(kept == OLD, "after the crash zuchat.txt holds %r, not the old favourites" % kept[:120])
        # The stopped save names its new file in the pause mark.
        new = raw(os.path.join(run.folder, raw(path + ".paused").strip()))
        # The room was reached through the lobby page's link: the page's.
        run.check(("*page<%s %s\r\n" % (LOBBY, ROOM)) in new, "the new file beside it holds %r" % new[:120])
        run.finish()
    finally:
        os.environ.pop("TMY_TEST_SAVE_PAUSE", None)
        run.stop()


def case_saved_whole_and_only_when_changed(h):
    run = favorites_run(h, "save_favorites")
    path = os.path.join(run.folder, "zuchat.txt")
    try:
        page = Page(run)
        start(run, LOBBY)
        page.expect_call("Created")
        add_room_favorite(run, page)

        # A typed sign-on URL whose nickname holds a line break signs
        # nobody on and writes no line of its own into the settings file;
        # the plain one typed after it signs on.
        run.mark()
        page.enter("zus://signon?nickname=Ann%0D%0ANormal%3D%5C%5Chost%5Cshare%5Cface.gif&pswd=x")
        run.expect_ui("browser", "SignOnRefused nickname-control")
        page.enter("zus://signon?nickname=Carol&pswd=y")
        run.expect_server(r"sign-on of Carol ")
        run.check(not run.server.count(r"sign-on of Ann"), "the nickname with a line break signed on")
        run.stop()
        settings = raw(os.path.join(run.folder, "zuchat.ini"))
        run.check(not [line for line in settings.splitlines() if line.startswith("Normal=") and "host" in line],
                  "the nickname's second line is a line of zuchat.ini")
        lines = raw(path).split("\r\n")
        run.check(lines == ["Old\t" + BASE + "old", "*page<%s %s" % (LOBBY, ROOM), "no tab on this line", ""],
                  "zuchat.txt holds %r" % lines)
        left = [n for n in os.listdir(run.folder) if n.startswith("zuchat.txt.") and n.endswith(".new")]
        run.check(not left, "new files are left beside zuchat.txt: %r" % left)
        run.finish()
    finally:
        run.stop()

    # A run that adds and removes nothing leaves the file as it is, its
    # line ends too.
    run = Run(h, "save_favorites_unchanged", SETTINGS)
    path = os.path.join(run.folder, "zuchat.txt")
    unchanged = OLD.replace(b"\r\n", b"\n")
    with open(path, "wb") as f:
        f.write(unchanged)
    try:
        page = Page(run)
        start(run, LOBBY)
        page.expect_call("Created")
        run.stop()
        with open(path, "rb") as f:
            kept = f.read()
        run.check(kept == unchanged, "zuchat.txt was rewritten: %r" % kept[:120])
        run.finish()
    finally:
        run.stop()


CASES = [
    ("killed_between_write_and_move", case_killed_between_write_and_move),
    ("saved_whole_and_only_when_changed", case_saved_whole_and_only_when_changed),
]


if __name__ == "__main__":
    sys.exit(main_with_standin(__doc__, CASES))
