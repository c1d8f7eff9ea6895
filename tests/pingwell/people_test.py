#!/usr/bin/python3
"""Whole-program checks of pingwell.exe's people panel under Wine, with
bots of the scripted community as the other members: online people drawn
in blue and offline ones in black, and the online-only view. The panel
writes its rows to ui.log (PINGWELL_UI_LOG) at each refill; the colours
are read from screenshots.

  people_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import frame_test  # noqa: E402
from frame_test import CAROL_PASSWORD, Run  # noqa: E402
from program_cases import check  # noqa: E402

frame_test.SERVICES = [s for s in frame_test.SERVICES if not s.startswith("7335:")]

CAROL = "carol@example.com"
LIST_FILE = "carol@ex.dat"
ID_ONLINE_ONLY = 32783
ONLINE_BLUE = "#0000C6"  # COLORREF 0xC60000


def blue_pixels(r, name):
    """The online colour's pixels on the screen, from a screenshot."""
    shot = r.screenshot(name)
    out = subprocess.run(["convert", shot, "txt:-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return out.decode("latin-1").upper().count(ONLINE_BLUE)


def expect_rows(r, rows, after=0):
    """Waits for a refill that shows exactly these rows."""
    line = "PeoplePanel Rows " + rows
    return r.wait(lambda: [l for l in r.ui()[after:] if l.endswith(line)], bool, "the rows read %r" % rows)


def colours(h):
    """amy online and ben offline in their colours; amy leaving turns her
    row black, and with "Show online people only" it goes."""
    r = Run(h, "people", {"Settings": {"ConfExit": "1"}, "Users": {CAROL: LIST_FILE}})
    with open(r.ini, newline="") as f:
        ini = f.read()
    with open(r.ini, "w", newline="") as f:
        f.write(ini.replace("[SignOn]\r\n", "[SignOn]\r\nLastName=%s\r\n" % CAROL, 1))
    with open(os.path.join(r.folder, LIST_FILE), "w", newline="") as f:
        f.write("0\n[List]\nG Friends O\nB Amy;Lee amy\nB Ben ben\n")
    try:
        r.start("server:%s;%s" % (CAROL, CAROL_PASSWORD))
        expect_rows(r, "Friends/|Amy Lee|Ben")
        check(blue_pixels(r, "people-offline.png") == 0, "nobody is drawn blue while all are offline")
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is made")
        expect_rows(r, "Friends/|*Amy Lee|Ben", after=marks)
        r.wait(lambda: blue_pixels(r, "people-amy-online.png"), lambda n: n > 20, "amy's row is drawn blue")
        marks = len(r.ui())
        r.server("forget amy")
        expect_rows(r, "Friends/|Amy Lee|Ben", after=marks)
        r.wait(lambda: blue_pixels(r, "people-amy-left.png"), lambda n: n == 0, "amy's row turns black")
        marks = len(r.ui())
        check(r.server("bot amy").startswith("ok"), "amy is back")
        expect_rows(r, "Friends/|*Amy Lee|Ben", after=marks)
        marks = len(r.ui())
        r.command(ID_ONLINE_ONLY)
        expect_rows(r, "Friends/|*Amy Lee", after=marks)
        marks = len(r.ui())
        r.server("forget amy")
        expect_rows(r, "Friends/", after=marks)
        r.end()
    finally:
        r.stop()


CASES = [("colours", colours)]


if __name__ == "__main__":
    sys.exit(frame_test.run_main(__doc__, CASES))
