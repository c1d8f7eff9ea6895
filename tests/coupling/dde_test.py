#!/usr/bin/python3
"""The chat client driven over DDE by a program of its own (ddeprobe): one
zuchat run against the scripted community; the probe connects to the
service ZuChat, pokes commands before and after the place is entered,
makes requests and holds an advise loop. Expected bytes come from
dde_records.py.

    dde_test.py --build WIN32_TREE [--case NAME]...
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
SETTINGS = harness.settings()


def case_automation(h):
    run = Run(h, "dde_automation", SETTINGS, users="tester=")
    try:
        s = run.server
        place_id, open_id, outside_id = s("place %s page" % LOBBY).split()
        amy = s("bot amy")
        s("join amy %s 2000 3000" % LOBBY)
        run.start("Place=" + LOBBY)
        # Poked as soon as the service runs, while the client still connects:
        # both lines wait for the place and are said in order.
        early = Probe(run, "early", "connectwait", "ZuChat", "Zu_Message", 60,
                      "poke", "Say", rec.say_command("first", 2).hex(),
                      "poke", "Say", rec.say_command("second", 2).hex())
        run.require(run.expect_server(r"Tester entered %s" % LOBBY, seconds=60), "zuchat did not enter the place")
        run.check(early.finish()[:3] == ["connect ok", "poke ok", "poke ok"], "early pokes: %r" % early.lines())
        run.check(run.expect_server(r"data from Tester to %s number=5 text=first" % open_id, seconds=30),
                  "the first queued line was not said")
        run.check(run.expect_server(r"data from Tester to %s number=5 text=second" % open_id, seconds=30),
                  "the second queued line was not said")
        log = run.server.log()
        run.check(log.find("text=first") < log.find("text=second"), "the queued lines were said out of order")

        # Requests: the open area as group 0, the version, the place.
        asks = Probe(run, "requests", "connect", "ZuChat", "Zu_GroupInfo", "request", "0",
                     "connect", "ZuChat", "Zu_Version", "request", "ParametersList",
                     "connect", "ZuChat", "ZU_PLACE", "request", "PlaceInfo")
        lines = asks.finish()
        group = [l for l in lines if l.startswith("request ")]
        run.check(len(group) == 3, "requests answered: %r" % lines)
        if len(group) == 3:
            run.check(group[0].split()[1].startswith(rec.D(0).hex() + "2c"), "open area kind: %r" % group[0])
            run.check(group[1] == "request " + rec.version().hex(), "version: %r" % group[1])
            run.check(group[2].split()[1].startswith((rec.S("127.0.0.1") + b",").hex()), "place info: %r" % group[2])

        # An advise loop on Say follows a bot's line.
        loop = Probe(run, "advise", "connect", "ZuChat", "Zu_Message", "advise", "Say", "wait", 1, 30)
        run.check(loop.wait_line("waiting"), "the advise loop did not start: %r" % loop.lines())
        s("say amy hello from amy")
        lines = loop.finish()
        data = [l.split()[-1] for l in lines if l.startswith("data ")]
        wanted = [rec.say_notice(int(amy), "amy", "hello from amy", kind).hex() for kind in (1, 2)]
        run.check(data and data[0] in wanted, "advise data %r, wanted one of %r" % (data, wanted))

        # The user's position in the chat room: in the room, in its open
        # area, at the landing pair divided by 100.
        landed = re.findall(r"Tester entered %s \(open area at (\d+),(\d+)\)" % LOBBY, run.server.log(), re.I)
        where = Probe(run, "position", "connect", "ZuChat", "Zu_MyInfo", "request", "MyPosition", "request", "MyInfo")
        lines = where.finish()
        if run.check(landed, "no landing position in the server's log"):
            x, y = int(landed[0][0]), int(landed[0][1])
            wanted = rec.fields(rec.D(0), rec.D(0), rec.D(x // 100), rec.D(y // 100), rec.D(0)).hex()
            run.check(lines[1:2] == ["request " + wanted], "MyPosition %r, wanted %s" % (lines, wanted))
        # The user's own identity: id and nickname (as the server spells it) first.
        me = re.findall(r"Tester signed on as (\d+)", run.server.log(), re.I)
        if run.check(me, "no sign-on in the server's log"):
            wanted = rec.fields(rec.D(int(me[0])), rec.S("tester")).hex()
            run.check(len(lines) > 2 and lines[2].startswith("request " + wanted), "MyInfo %r" % lines[2:3])

        # The whole place list asked over DDE: of 600 places the first 500
        # reach the advise loop, in the server's order.
        s("places 600")
        listing = Probe(run, "places", "connect", "ZuChat", "Zu_Place", "advise", "QueryPlaces",
                        "poke", "QueryPlaces", "00", "wait", 1, 30)
        lines = listing.finish()
        run.check(run.expect_server(r"whole place list request from Tester: 0 \(600 places\)", seconds=5),
                  "the whole place list was not asked for")
        data = [l.split()[-1] for l in lines if l.startswith("data ")]
        wanted = rec.place_entries(("http://places.example/p%03d" % i, "Place %03d" % i, 0, i % 5 + 1)
                                   for i in range(500)).hex()
        run.check(data == [wanted], "QueryPlaces advise: %r" % [(l[:60], len(l)) for l in lines])
        run.finish()
    finally:
        run.stop()


CASES = [
    ("automation", case_automation),
]

if __name__ == "__main__":
    sys.exit(harness.main(__doc__.splitlines()[0], CASES))
