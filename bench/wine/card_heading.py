#!/usr/bin/python3
"""How long the real zuchat.exe takes to open another member's identity
card when his nickname is long: under Wine on a display of its own, with
the real GDI fitting the nickname into the card's heading, members named
with 4,096, 8,192 and 32,767 characters (or the lengths given) stand in a
page place; each card is opened with a double click on the avatar, and the
script prints the time from the click to the card being shown and the CPU
time zuchat.exe used meanwhile (the wall time swings with the load of a
shared machine and includes the outside reads of the windows; the CPU time
much less).

    card_heading.py --build WIN32_TREE [--length N]... [--repeat N]

A measurement, not a test: it checks nothing but that each card opens.
"""
import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "community"))

import lanes  # noqa: E402

PLACE = "http://places.example/cards"
# Long enough for the old cut of 32,767 characters.
OPEN_SECONDS = 300


def measure(harness, h, lengths, index):
    import card_test
    from crowd_entry import memory_of
    from room_windows import member_at
    run = harness.Run(h, "card-heading-%d" % index, harness.settings())
    results = {}
    try:
        s = run.server
        s("place %s page" % PLACE)
        keys = {}
        for i, length in enumerate(lengths):
            name = card_test.long_name(length, first="Zed%c" % (ord("a") + i))
            keys[length] = (name, (1500 + 2500 * i, 6000))
            s("bot %s" % name)
            s("join %s %s %d %d" % (name, PLACE, keys[length][1][0], keys[length][1][1]))
        run.start("Place=" + PLACE)
        if not run.wait(lambda: all(member_at(run, *key) for _, key in keys.values()), 120):
            print("run %d: the avatars never all showed" % index, flush=True)
            return results
        for length in lengths:
            name, key = keys[length]
            avatar = member_at(run, *key)
            cpu_before = memory_of(run.folder)[2]
            card_test.double_click(*avatar.centre())
            card, seconds = card_test.wait_new_dialog(run, name, set(), OPEN_SECONDS)
            cpu = memory_of(run.folder)[2] - cpu_before
            if card is None:
                print("run %d: no card for the name of %d characters" % (index, length), flush=True)
                continue
            results[length] = (seconds, cpu)
            print("run %d: %d characters: the card showed %.2f s after the double click; zuchat.exe used %.2f s CPU"
                  % (index, length, seconds, cpu), flush=True)
            run.standin("command", "%x" % card.handle, str(card_test.IDCANCEL))
            run.wait(lambda: not card_test.dialogs_of(run, name), 60)
        return results
    finally:
        run.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--length", type=int, action="append")
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    lengths = args.length or [4096, 8192, 32767]
    build = os.path.abspath(args.build)
    sys.path.insert(0, HERE)
    # A display and a Wine prefix of its own, as a test lane has.
    lane = lanes.Lane("cards", build)
    os.environ.update(lane.env)
    import harness
    h = harness.Harness(build)
    try:
        runs = [measure(harness, h, lengths, i + 1) for i in range(args.repeat)]
    finally:
        h.restore()
        lane.stop()
    for length in lengths:
        found = [r[length] for r in runs if length in r]
        if found:
            print("median at %d characters: %.2f s to the card, %.2f s CPU, %d runs" % (
                length, statistics.median(f[0] for f in found), statistics.median(f[1] for f in found), len(found)))
    return 0 if all(len(r) == len(lengths) for r in runs) else 1


if __name__ == "__main__":
    sys.exit(main())
