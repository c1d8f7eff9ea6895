#!/usr/bin/python3
"""What moving a populated group costs the real zuchat.exe: under Wine on a
display of its own, in a page place where a tour (or a game) holds MEMBERS
people (2,000 unless told) and BALLOONS of them speak every 100 moves, the
server moves the group MOVES times (MEMBERS unless told), and then moves a
lone person beside it as often. The script prints the CPU time zuchat.exe
and its Wine server used for each sequence, from the first move to a chat
line sent after the last one showing in the room's pane (the wall time
swings with the load of a shared machine).

    group_moves.py --build WIN32_TREE [--members N] [--moves N] [--balloons N] [--game]

A measurement, not a test: it checks nothing but that the lines arrive.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "community"))
sys.path.insert(0, HERE)

from crowd_entry import in_lane, memory_of, wineserver_cpu  # noqa: E402

PLACE = "http://places.example/moves"
ROOM_PANE_ID = 345


def together(s, lines, chunk=200):
    for first in range(0, len(lines), chunk):
        s("together " + " ; ".join(lines[first:first + chunk]))


def cpu_now(run):
    return memory_of(run.folder)[2] + wineserver_cpu()


def timed(run, harness, s, lines, mark):
    before = cpu_now(run)
    start = time.monotonic()
    together(s, lines + ["say lone %s" % mark])
    ok = run.expect_line("lone", mark, pane=harness.text(ROOM_PANE_ID), seconds=900)
    return (cpu_now(run) - before, time.monotonic() - start) if ok else None


def measure(harness, h, args):
    run = harness.Run(h, "group-moves", harness.settings(width=900, height=700), users="tester=")
    try:
        s = run.server
        s("place %s page" % PLACE)
        s("capacity %s 65535" % PLACE)
        s("crowd %d %s m" % (args.members, PLACE))
        s("group big %s %s 3000 3000 %d" % ("518" if args.game else "513", PLACE, args.members + 5))
        together(s, ["into m%d big" % n for n in range(1, args.members + 1)])
        s("bot lone")
        s("join lone %s 6000 6000" % PLACE)
        run.start_in(PLACE)
        together(s, ["say m%d hello" % n for n in range(1, args.balloons + 1)] + ["say lone settled"])
        if not run.expect_line("lone", "settled", pane=harness.text(ROOM_PANE_ID), seconds=600):
            return 1
        # The speakers talk again every 100 moves, so their balloons stay
        # open through the sequence.
        talk = ["say m%d hello again" % n for n in range(1, args.balloons + 1)]

        def moves(line):
            out = []
            for n in range(args.moves):
                out += (talk if n % 100 == 0 else []) + [line(n)]
            return out
        group = timed(run, harness, s, moves(lambda n: "groupmove big %d %d" % (2000 + n % 400, 3000 + n % 300)),
                      "group moved")
        lone = timed(run, harness, s, moves(lambda n: "move lone %d %d" % (5000 + n % 400, 6000 + n % 300)),
                     "lone moved")
        kind = "game" if args.game else "tour"
        for what, result in (("the %s of %d" % (kind, args.members), group), ("the lone person", lone)):
            if result:
                print("%d moves of %s: %.2f s CPU (zuchat.exe and its Wine server), %.2f s wall"
                      % (args.moves, what, result[0], result[1]), flush=True)
        if group and lone and lone[0] > 0:
            print("group / lone CPU: %.1f" % (group[0] / lone[0]))
        return 0 if group and lone else 1
    finally:
        run.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--members", type=int, default=2000)
    parser.add_argument("--moves", type=int, default=0)
    parser.add_argument("--balloons", type=int, default=20)
    parser.add_argument("--game", action="store_true")
    args = parser.parse_args()
    args.moves = args.moves or args.members
    return in_lane("moves", args.build, lambda harness, h: measure(harness, h, args))


if __name__ == "__main__":
    sys.exit(main())
