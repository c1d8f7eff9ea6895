#!/usr/bin/python3
"""The chat client's DDE commands that act for the user, driven by ddeprobe
against one zuchat run in the scripted community: Alert reaches the member,
MyInfo changes the user's texts and picture and keeps them in the settings,
GroupInfo describes a group with its picture. What they did is read from the
server's log, the settings file and the bytes the probe gets back.

    dde_commands_test.py --build WIN32_TREE
"""
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "community"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))

import harness  # noqa: E402
from harness import Run, read  # noqa: E402
import dde_records as rec  # noqa: E402
from ddeprobe_run import Probe  # noqa: E402
from gestures import PIXEL_GIF  # noqa: E402

LOBBY = "http://places.example/lobby"
TOUR_TYPE = 513


def poke(run, name, topic, item, data):
    lines = Probe(run, name, "connect", "ZuChat", topic, "poke", item, data.hex()).finish()
    run.check(lines[:2] == ["connect ok", "poke ok"], "%s was not taken: %r" % (item, lines))


def group_info(run, name, group_id):
    """The fields of the GroupInfo answer: kind, name, capacity, picture and
    the member ids; None when there was no answer."""
    lines = Probe(run, name, "connect", "ZuChat", "Zu_GroupInfo", "request", str(group_id)).finish()
    answers = [l.split()[1] for l in lines if l.startswith("request ") and len(l.split()) == 2]
    if not answers:
        return None
    data = bytes.fromhex(answers[0])
    kind, = struct.unpack_from("<i", data, 0)
    at = 5
    n, = struct.unpack_from("<H", data, at)
    title = data[at + 2:at + 2 + n]
    at += 2 + n + 1
    capacity, = struct.unpack_from("<i", data, at)
    at += 5
    n, = struct.unpack_from("<H", data, at)
    picture = data[at + 2:at + 2 + n]
    at += 2 + n + 1
    # The ids run to the end, or to a 0.
    ids = []
    for i in range(at, len(data) - 3, 4):
        member, = struct.unpack_from("<i", data, i)
        if member == 0:
            break
        ids.append(member)
    return kind, title, capacity, picture, ids


def case_alert(run, amy):
    # As the member window's Alert: the server sees the alert for amy.
    poke(run, "alert", "Zu_Message", "Alert", rec.D(amy))
    run.expect_server(r"alert from tester to amy")


def case_my_info(run, amy):
    # The user's texts go to the community and into the settings; the
    # picture becomes the user's avatar.
    info = rec.fields(rec.S("tester"), rec.S("Terry Tester"), rec.S("Lakeside"), rec.S("terry@example.test"),
                      rec.B(PIXEL_GIF))
    # Another program's nickname is stored once the user said Yes to it
    # (a nickname the settings hold already is not asked about).
    run.answer_boxes("yes")
    poke(run, "myinfo", "Zu_MyInfo", "MyInfo", info)
    # The three texts in one request (23), each with a big-endian count.
    wire = b"".join(struct.pack(">H", len(t)) + t for t in (b"Terry Tester", b"Lakeside", b"terry@example.test"))
    run.expect_server(r"object request 23 from tester: %s" % wire.hex())
    run.expect_server(r"picture of tester: %d bytes" % len(PIXEL_GIF))
    ini = os.path.join(run.folder, "zuchat.ini")
    saved = run.wait(lambda: "Terry Tester" in read(ini) and "terry@example.test" in read(ini))
    run.check(saved, "the settings do not keep the texts: %r" % read(ini)[-400:])
    run.answer_boxes(None)


def case_group_info(run, amy):
    # A tour's description carries the picture its window shows, as GIF.
    tour = int(run.server("group bus 513 %s 6000 6000 11" % LOBBY).split()[0])
    run.server("into amy bus")
    found = []
    run.wait(lambda: found.__setitem__(slice(None), [group_info(run, "groupinfo", tour)]) or
             (found[0] is not None and amy in found[0][4]))
    answer = found[0] if found else None
    if not run.check(answer is not None, "GroupInfo of the tour was not answered"):
        return
    kind, title, capacity, picture, ids = answer
    run.check((kind, title, capacity) == (TOUR_TYPE | 0x100, b"bus", 11), "the tour is %r" % ((kind, title, capacity),))
    run.check(picture[:6] in (b"GIF87a", b"GIF89a"), "the tour's picture is %r" % picture[:16])
    run.check(ids == [amy], "the tour's members are %r" % ids)


CASES = [
    ("alert", case_alert),
    ("my info", case_my_info),
    ("group info", case_group_info),
]


def case_commands(h):
    run = Run(h, "dde_commands", harness.settings(), users="tester=,amy=")
    try:
        s = run.server
        s("place %s page" % LOBBY)
        amy = int(s("bot amy"))
        s("join amy %s 2000 3000" % LOBBY)
        run.start_in(LOBBY)
        run.run_cases(CASES, run, amy)
        run.finish()
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("commands", case_commands)]))
