#!/usr/bin/python3
"""How long the real pingwell.exe takes to show presence reports over a
long people list: under Wine on a display of its own, the tracker signs on
with a list of PERSONS people (2,400 and 10 unless told), and flap, the
first of them, hides and shows herself REPORTS times (400 unless told),
each report a message of its own, one control line each, as a server that
is slow to send them would; then last, the second person, comes. The script
prints the time from the first report to the panel's rows showing last
online (every report before hers drawn), with the CPU time pingwell.exe and
its Wine server used meanwhile (the wall time swings with the load of a
shared machine), for each list size and their ratio.

    tracker_reports.py --build WIN32_TREE [--persons N,N] [--reports N] [--repeat N] [--pace MS]

With --pace the reports are sent MS milliseconds apart, longer than the
panel waits to gather a burst, so each report is drawn on its own.

A measurement, not a test: it checks nothing but that the rows arrive.
Each repetition is a fresh program run; the median is printed last.
"""
import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "pingwell"))

import lanes  # noqa: E402
from crowd_entry import cpu_seconds, wineserver_cpu  # noqa: E402

PER_GROUP = 100


def cpu_of_program(folder):
    """CPU seconds of the pingwell.exe started from folder."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if os.path.join(folder, "pingwell.exe").encode() not in f.read():
                    continue
            return cpu_seconds(pid)
        except OSError:
            continue
    return 0.0


def list_text(persons):
    """flap and last in group A, then the rest in groups of PER_GROUP."""
    text = "0\n[List]\nG A O\nB Flap flap\nB Last last\n"
    rest = max(persons - 2, 0)
    for g in range((rest + PER_GROUP - 1) // PER_GROUP):
        count = min(PER_GROUP, rest - g * PER_GROUP)
        text += "G G%d O\n" % g + "".join("B P%dx%d p%dx%d\n" % (g, n, g, n) for n in range(count))
    return text


def measure(frame_test, h, persons, reports, index, pace=0.0):
    carol, list_file = "carol@example.com", "carol@ex.dat"
    r = frame_test.Run(h, "tracker-reports-%d-%d" % (persons, index), {"Users": {carol: list_file}},
                       last_name=carol)
    with open(os.path.join(r.folder, list_file), "w", newline="") as f:
        f.write(list_text(persons))
    try:
        r.start("server:%s;%s" % (carol, frame_test.CAROL_PASSWORD))
        r.expect_server("buddy S from %s: visible=1 mode=1 follows=flap,last" % carol)
        r.server("bot flap")
        r.expect_ui("PeoplePanel Rows A/|*Flap|Last")
        marks = len(r.ui())
        cpu, server_cpu = cpu_of_program(r.folder), wineserver_cpu()
        started = time.monotonic()
        for n in range(reports):
            r.server("buddy-visible flap %d" % (n % 2))
            if pace:
                time.sleep(pace)
        r.server("bot last")
        r.expect_ui("PeoplePanel Rows A/|*Flap|*Last", after=marks, seconds=600)
        seconds = time.monotonic() - started
        cpu, server_cpu = cpu_of_program(r.folder) - cpu, wineserver_cpu() - server_cpu
        print("run %d: %d reports over %d persons drawn in %.3f s; meanwhile CPU %.2f s in pingwell.exe, "
              "%.2f s in the Wine server" % (index, reports, persons, seconds, cpu, server_cpu), flush=True)
        r.end()
        return seconds, cpu + server_cpu
    finally:
        r.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--persons", default="2400,10")
    parser.add_argument("--reports", type=int, default=400)
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--pace", type=float, default=0.0, help="milliseconds between reports")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    lane = lanes.Lane("tracker-reports", build)
    os.environ.update(lane.env)
    import frame_test
    h = frame_test.Harness(build)
    medians = {}
    try:
        for persons in (int(p) for p in args.persons.split(",")):
            results = [measure(frame_test, h, persons, args.reports, i + 1, args.pace / 1000.0) for i in range(args.repeat)]
            medians[persons] = (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results))
            print("median over %d persons: %.3f s, %.2f CPU s, %d runs"
                  % (persons, medians[persons][0], medians[persons][1], len(results)), flush=True)
    finally:
        h.restore()
        lane.stop()
    sizes = sorted(medians)
    if len(sizes) >= 2:
        small, large = medians[sizes[0]], medians[sizes[-1]]
        print("ratio %d/%d persons: %.1f wall, %.1f CPU" % (sizes[-1], sizes[0], large[0] / small[0],
                                                             large[1] / max(small[1], 0.01)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
