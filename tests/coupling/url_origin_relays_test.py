#!/usr/bin/python3
"""A text keeps who chose it through every program that relays it: the real
zuchat.exe under Wine with the stand-in browser control, at home
(127.0.0.1) beside a second listed community (127.0.0.2).

A second start's command line, the start file it names, the tracker's Go
To Room record and the directory program's request for the event
management page each carry a text someone else chose. A second start's
sign-on URL does not sign on, a share path on it or in a start file is not loaded,
an interaction link looks nobody up; the tracker's room (a chat URL naming
the second community and Mallory) is entered without switching or setting
the nickname; the answer with the nickname and place goes to no directory
window but our own program's. Each row reads the servers' logs, the
browser control's calls, the stand-in window's records and, after the run,
the settings file. What the relays still do: a second start's plain place
opens in the running copy and brings it forward, and our own directory
program gets its answer. And what Navigator hands back keeps whose it
is: the community's sign-on page's link, handed back from the window that
shows the page while Navigator still reports that page, signs on, also
when a popup's link follows it before the client had its turn. A second
start whose running copy takes no message reports the hand-over it could
not make.

    url_origin_relays_test.py --build WIN32_TREE
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import url_origin_test  # noqa: E402
from url_origin_test import harness, registered_for, WINE_EXEC  # noqa: E402

def case_hand_over_to_a_busy_copy(h):
    """A second start whose running copy takes no message for longer than
    the hand-over is tried (waiting elsewhere, as on another program):
    the command line it could not hand over is reported, not dropped
    silently, and the start ends without running a copy of its own."""
    run = url_origin_test.Run(h, "hand_over_busy", url_origin_test.SETTINGS)
    log = os.path.join(run.folder, "busy.log")
    busy = subprocess.Popen([WINE_EXEC, os.path.join(h.standins, "standin.exe"), "hang", "ZuFrame", log, "60"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=run.env(),
                            stdin=subprocess.DEVNULL)
    try:
        run.require(run.wait(lambda: "ready" in url_origin_test.read(log), 60), "the busy copy did not start")
        url_origin_test.second_start(run, "Place=" + url_origin_test.ROOM)
        run.expect_ui("app", "HandOverDropped", seconds=5)
        run.check(run.server.count(r"conn \d+: from") == 0, "the second start connected itself")
        run.finish()
    finally:
        busy.kill()
        busy.wait()
        run.stop()


CASES = [("relays", url_origin_test.case_relays), ("hand_over_to_a_busy_copy", case_hand_over_to_a_busy_copy),
         ("navigator_sign_on_page", url_origin_test.case_stores_navigator),
         ("navigator_links_in_turn", url_origin_test.case_navigator_links_in_turn),
         ("navigator_links_new_conversation", url_origin_test.case_navigator_links_new_conversation)]

if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
