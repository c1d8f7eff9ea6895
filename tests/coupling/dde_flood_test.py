#!/usr/bin/python3
"""A DDE peer that pokes more commands than the chat client keeps while it
has no place: the real zuchat.exe under Wine, its sign-on held by the
scripted community while ddeprobe pokes 300 Say lines; once the place is
entered the first 256 are said in order and the rest were refused, each
noted in ui.log. A peer then opens more conversations than the service
keeps, and the rest are refused.

    dde_flood_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import harness  # noqa: E402
from harness import Run  # noqa: E402
import dde_records as rec  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402

LOBBY = "http://places.example/lobby"
POKED = 300
KEPT = 256
CONVERSATIONS = 64


def case_flood(h):
    run = Run(h, "dde_flood", harness.settings())
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s page" % LOBBY).split()
        s("holdsignon")
        run.start("Place=" + LOBBY)
        steps = ["connectwait", "ZuChat", "Zu_Message", 60]
        for i in range(POKED):
            steps += ["poke", "Say", rec.say_command("line%03d" % i, 2).hex()]
        flood = Probe(run, "flood", *steps)
        lines = flood.finish(seconds=120)
        pokes = [l for l in lines if l.startswith("poke ")]
        run.check(lines[:1] == ["connect ok"] and len(pokes) == POKED, "the probe did not poke: %r" % lines[:3])
        run.check(not run.server.count(r"Tester entered"), "the place was entered before the pokes ended")
        refused = run.ui_lines("dde", "CommandRefused")
        run.check(len(refused) == POKED - KEPT, "%d commands refused, not %d" % (len(refused), POKED - KEPT))
        # On a slow machine the pokes can all be in before the client has
        # even asked to sign on; the hold keeps only a sign-on it has seen.
        run.require(run.expect_server(r"held the sign-on of tester", seconds=60), "zuchat's sign-on was not held")
        s("release")
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the place")
        last = r"data from Tester to %s number=5 text=line%03d" % (open_id, KEPT - 1)
        run.check(run.expect_server(last, seconds=60), "the last kept line was not said")
        said = re.findall(r"data from Tester to %s number=5 text=(line\d+)" % open_id, run.server.log(), re.I)
        run.check(said == ["line%03d" % i for i in range(KEPT)],
                  "said %d lines: %r ... %r" % (len(said), said[:2], said[-2:]))
        # A peer that opens conversation after conversation: the service
        # keeps 64 and refuses the rest; one ended makes room for another.
        # (Each from an instance of its own: Wine lets one instance hold one
        # conversation on a service and topic.)
        steps = []
        for _ in range(CONVERSATIONS + 2):
            steps += ["instance", "connect", "ZuChat", "Zu_Message"]
        steps += ["disconnect", "connect", "ZuChat", "Zu_Version", "request", "ParametersList"]
        lines = [l for l in Probe(run, "conversations", *steps).finish(seconds=120) if l != "instance ok"]
        wanted = ["connect ok"] * CONVERSATIONS + ["connect fail"] * 2 + ["disconnect", "connect ok"]
        run.check(lines[:len(wanted) + 1] == wanted + ["request " + rec.version().hex()],
                  "conversations: %d ok, then %r" % (lines.count("connect ok"), lines[CONVERSATIONS - 1:]))
        run.finish()
    finally:
        run.stop()


CASES = [("flood", case_flood)]

if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
