#!/usr/bin/python3
"""Two chat clients in one place of the scripted community: zuchat A and
zuchat B, each in its own copy of the Wine prefix (within one prefix a
second zuchat hands its start over to the first and ends). A's room line
reaches B's transcript; A's instant message, sent by name, opens B's
floating message window; B's answer reaches A's tab (docked: A runs with
ImInternal=1), right after A's first text.

    two_clients_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import shutil
import subprocess
import sys

import harness
from harness import ROOT, Run, text
from room_windows import windows

LOBBY = "http://places.example/lobby"
ENTER = "13"
RESPOND = 1110
SEND_IM = 32797
TO, MESSAGE, SEND = 1029, 1108, 1

SETTINGS = """[Community]
HomeServer=127.0.0.1
[Identity-127.0.0.1]
NickName=%s
[Settings]
MainXPos=%d
MainYPos=20
WinWidth=640
WinHeight=460
[Windows]
ImInternal=%d
"""


class SecondRun(Run):
    """Another zuchat against the first run's server, with its own folder
    and its own Wine prefix (and wineserver)."""

    def __init__(self, h, name, settings, first):
        self.prefix = os.path.join(h.work, name + "-wineprefix")
        # Run makes the folder and a server of its own; this run talks to the
        # first one's, so its own is stopped at once.
        super().__init__(h, name, settings)
        self.server.stop()
        self.server = first.server
        # Run wrote its own server's port into the first prefix's settings.
        with open(h.debug_ini, "w", newline="") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % self.server.port)
        shutil.rmtree(self.prefix, ignore_errors=True)
        # The prefix is made (a copy of the machine's clean one) and its
        # wineserver started by the first program run in it.
        subprocess.call([os.path.join(ROOT, "tools", "wine-exec.sh"), "cmd", "/c", "exit"], env=self.env(),
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        windows_dir = os.path.join(self.prefix, "drive_c", "windows")
        with open(os.path.join(windows_dir, "TMYDEBUG.INI"), "w", newline="") as f:
            f.write("[Debug]\r\nZUS_PORT_NUM=%d\r\n" % self.server.port)

    def env(self):
        env = super().env()
        env["WINEPREFIX"] = self.prefix
        return env

    def stop(self):
        try:
            super().stop()
        finally:
            subprocess.call(["bash", "-c", 'source "%s/tools/wine-env.sh" && zu_wine_stop' % ROOT], env=self.env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.rmtree(self.prefix, ignore_errors=True)


def im_pane(run, partner):
    """The title of the run's message pane for partner (names are compared
    as the community does, case ignored), or None."""
    for title in run.panes():
        if title.lower() == (text(504) + partner).lower():
            return title
    return None


def expect_im_pane(run, partner, where):
    found = []
    ok = run.wait(lambda: found.append(im_pane(run, partner)) or
                  (found[-1] and run.panes().get(found[-1], "").startswith(where)))
    run.check(ok, "no %s message pane for %s: %r" % (where, partner, run.panes()))
    return found[-1] if found else None


def transcript_holds(run, pane, pattern):
    saved = []
    ok = run.wait(lambda: saved.append(run.transcript(pane) or "") or re.search(pattern, saved[-1], re.I | re.M))
    run.check(ok, "pane %r lacks %r: %r" % (pane, pattern, saved[-1][-300:] if saved else ""))


def send_im_dialog(run):
    for w in windows(run):
        if w.cls == "#32770" and w.text == "Send Instant Message" and w.visible:
            return "%x" % w.handle
    return None


def case_two_clients(h):
    a = Run(h, "two_clients_a", SETTINGS % ("Tester", 10, 1))
    b = None
    try:
        s = a.server
        s("place %s page" % LOBBY)
        a.start("Place=" + LOBBY)
        a.require(a.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat A did not enter")
        b = SecondRun(h, "two_clients_b", SETTINGS % ("Bea", 660, 0), a)
        b.start("Place=" + LOBBY)
        b.require(b.expect_server(r"Bea entered %s" % LOBBY, seconds=60), "zuchat B did not enter")
        # Two programs: B did not hand its start over to A.
        a.check(b.proc.poll() is None, "zuchat B ended")

        # A's room line reaches B's transcript.
        a.require(a.standin("type", "ZuFrame", "hello from A") == 0, "A's input took no text")
        a.standin("key", "ZuFrame", ENTER)
        b.expect_line("tester", "hello from A")

        # A sends B a message by name (Ctrl+I's command): B's window floats.
        a.standin("post", "ZuFrame", "0x111", str(SEND_IM))
        found = []
        a.require(a.wait(lambda: found.append(send_im_dialog(a)) or found[-1]), "no Send Instant Message dialog")
        dialog = found[-1]
        a.standin("chars", dialog, str(TO), "bea")
        a.standin("chars", dialog, str(MESSAGE), "hi bea")
        a.standin("command", dialog, str(SEND))
        pane_b = expect_im_pane(b, "tester", "floating")
        a.check(a.wait(lambda: send_im_dialog(a) is None), "A's dialog stayed open")
        if pane_b:
            transcript_holds(b, pane_b, r"^tester\thi bea\r$")
            # B answers from the window.
            b.standin("click", "ZuFrame|" + pane_b, str(RESPOND))
            b.require(b.standin("type", "ZuFrame|" + pane_b, "hello A") == 0, "B's window took no text")
            b.standin("key", "ZuFrame|" + pane_b, ENTER)
        # B's answer reaches A's tab, docked, right after A's first text.
        pane_a = expect_im_pane(a, "bea", "docked")
        if pane_a:
            transcript_holds(a, pane_a, r"^tester\thi bea\r\nbea\thello A\r$")
        a.finish()
        b.finish()
    finally:
        if b:
            b.stop()
        a.stop()


CASES = [
    ("two_clients", case_two_clients),
]


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
