#!/usr/bin/python3
"""Whole-program checks of pingwell.exe under Wine against the scripted
community where the tracker waits on something outside it: a member search
the server leaves unanswered ("searchfail none"), and a settings file an
editor saved as UTF-8 (with its mark) under a member named with an accent.
The windows are read and driven through tests/standins' standin; the
community's log and the files in the program folder are read from outside.

  waits_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, Run  # noqa: E402
from buddies_test import conversation_of, say_in, transcript  # noqa: E402
from program_cases import check  # noqa: E402

CAROL = "carol@example.com"
# A member whose name the program's code page spells with a byte above 127.
JOSE, JOSE_PASSWORD = "jos\xe9@example.com", "jose pw"
frame_test.USERS += ",%s=%s" % (JOSE, JOSE_PASSWORD)
UTF8_MARK = b"\xef\xbb\xbf"
# The bound the tracker gives the server's answer (10 s), with room for a
# loaded machine.
ENDS_WITHIN = 45


def unanswered_search(h):
    """amy, not on carol's list, writes. carol's answer waits for the search
    of amy's name, which the server leaves unanswered: within the bound the
    window says amy is not online and nothing is sent. The next line
    searches again and reaches amy."""
    r = Run(h, "unanswered_search", {"Settings": {"ConfExit": "1"}}, last_name=CAROL)
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        r.expect_server("buddy S from %s" % CAROL)
        check(r.server("bot amy").startswith("ok"), "amy is made")
        r.server("whisper amy - - hello from amy")
        amy = r.wait(lambda: conversation_of(r, "amy"), bool, "amy's conversation window opens")
        r.wait(lambda: transcript(r, amy), lambda t: "hello from amy" in t, "amy's line is shown")
        check(r.server("searchfail none 1").startswith("ok"), "the server leaves the next search unanswered")
        say_in(r, amy, "first try")
        r.expect_server("search from %s for amy: not answered" % CAROL)
        r.wait(lambda: transcript(r, amy), lambda t: "amy is not online right now." in t,
               "the unanswered search ends: amy's window says she is not online", seconds=ENDS_WITHIN)
        check("text=first try" not in r.server.log(), "the line went without an answer")
        say_in(r, amy, "second try")
        r.expect_server("search from %s for amy: 1 found" % CAROL)
        r.wait(lambda: [l for l in r.server.log().splitlines() if "whisper from %s to amy " % CAROL in l and
                        "text=second try" in l], bool, "the next line searches again and reaches amy")
        r.end()
    finally:
        r.stop()


def member_files(folder):
    """The list and settings files the tracker keeps for its members."""
    return sorted(f for f in os.listdir(folder) if f.lower().endswith((".dat", ".txt")))


def resave_as_utf8(path):
    """What an editor does when it saves the file as UTF-8 with its mark:
    the program's code page converted, the mark put in front."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(UTF8_MARK):
        data = data[len(UTF8_MARK):]
    with open(path, "wb") as f:
        f.write(UTF8_MARK + data.decode("cp1252").encode("utf-8"))


def sign_on_and_end(r, what):
    r.start("server:%s;%s" % (JOSE, JOSE_PASSWORD))
    r.expect_server("buddy S from %s" % JOSE)
    # The frame comes after the sign-on a start line asks for.
    r.wait(r.title, lambda t: t == "Pingwell - " + JOSE, "%s: the frame names josé" % what)
    r.end()
    check(not r.alive(), "%s: the tracker ends" % what)


def accented_member_utf8_file(h):
    """josé signs on and off three times, with a settings file an editor
    saved as UTF-8 (with the mark) before his first sign-on, or after it:
    every start finds his entry again and uses the same list and settings
    files, and no start names new ones (~2, ~3)."""
    rows = [("the file was saved as UTF-8 before his first sign-on", True),
            ("the file was saved as UTF-8 after his first sign-on", False)]
    for what, before in rows:
        r = Run(h, "accented_member_" + ("before" if before else "after"),
                {"Settings": {"ConfExit": "1", "BeepIM": "0", "BeepBuddy": "0"}})
        try:
            if before:
                resave_as_utf8(r.ini)
            sign_on_and_end(r, what)
            first = member_files(r.folder)
            check(first, "%s: the tracker keeps no files for josé: %r" % (what, os.listdir(r.folder)))
            if not before:
                resave_as_utf8(r.ini)
            for start in (2, 3):
                sign_on_and_end(r, what)
                now = member_files(r.folder)
                check(now == first, "%s: start %d keeps %r, the first kept %r" % (what, start, now, first))
            with open(r.ini, "rb") as f:
                check(f.read().startswith(UTF8_MARK), "%s: the settings file lost its mark" % what)
        finally:
            r.stop()


CASES = [("unanswered_search", unanswered_search), ("accented_member_utf8_file", accented_member_utf8_file)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
