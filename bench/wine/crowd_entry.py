#!/usr/bin/python3
"""How long the real zuchat.exe takes to show a crowded place: under Wine on
a display of its own, it enters a page place where the scripted community
has put MEMBERS people (5,000 unless told), and the script prints the time
from the server's entry reply to the people list holding its last row (its
"people rows" record with every member), and the program's memory then,
with the CPU time it and its Wine server used (the wall time swings with
the load of a shared machine).

    crowd_entry.py --build WIN32_TREE [--members N] [--repeat N]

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
sys.path.insert(0, os.path.join(ROOT, "tests", "community"))

import lanes  # noqa: E402

CROWD = "http://places.example/crowd"
PREFIX = "m"


class Tail:
    """The lines a growing file gained since the last look."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""

    def lines(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return []
        self.offset += len(data)
        data = self.partial + data
        parts = data.split(b"\n")
        self.partial = parts.pop()
        return [p.decode("latin-1") for p in parts]


def cpu_seconds(pid):
    """User and system time a process has used so far."""
    with open("/proc/%s/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wineserver_cpu():
    """CPU seconds of the Wine server of this script's prefix (the window
    work of a Wine program is mostly calls into it)."""
    prefix = os.environ.get("WINEPREFIX", "")
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"wineserver" not in f.read():
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=" + prefix).encode() not in f.read().split(b"\0"):
                    continue
            return cpu_seconds(pid)
        except OSError:
            continue
    return 0.0


def memory_of(folder):
    """Resident and peak memory (kB) and CPU seconds of the zuchat.exe
    started from folder. On a machine shared with other work the wall time
    swings with the load; the CPU time much less."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode("latin-1")
            if "zuchat.exe" not in cmdline or os.path.basename(folder) not in cmdline:
                continue
            fields = {}
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    name, _, value = line.partition(":")
                    fields[name] = value.strip()
            return fields.get("VmRSS", "?"), fields.get("VmHWM", "?"), cpu_seconds(pid)
        except OSError:
            continue
    return "?", "?", 0.0


def complete(line, members):
    """The rows record lists every member of the crowd."""
    count = 0
    for part in line.split(" | "):
        label = part.split(":", 2)[-1]
        if label.startswith(PREFIX) and label[len(PREFIX):].isdigit():
            count += 1
    return count >= members


def measure(harness, h, members, index):
    run = harness.Run(h, "crowd-entry-%d" % index, harness.settings(width=760, height=560))
    try:
        s = run.server
        s("place %s page" % CROWD)
        s("capacity %s 65535" % CROWD)
        s("crowd %d %s %s" % (members, CROWD, PREFIX))
        server_log, ui_log = Tail(run.server.log_path), Tail(run.ui_log)
        run.start("Place=" + CROWD)
        entered = shown = None
        deadline = time.monotonic() + 600
        while shown is None and time.monotonic() < deadline and run.proc.poll() is None:
            now = time.monotonic()
            if entered is None and any(("tester entered " + CROWD) in line.lower() for line in server_log.lines()):
                entered = now
                cpu_at_entry = memory_of(run.folder)[2], wineserver_cpu()
            for line in ui_log.lines():
                if entered is not None and line.startswith("people rows") and complete(line, members):
                    shown = now
            time.sleep(0.005)
        if shown is None:
            print("run %d: the rows never held all %d members" % (index, members), flush=True)
            return None
        rss, peak, cpu = memory_of(run.folder)
        server_cpu = wineserver_cpu()
        seconds = shown - entered
        print("run %d: %d members listed %.3f s after the entry reply; memory %s (peak %s); "
              "meanwhile CPU %.1f s in zuchat.exe, %.1f s in the Wine server"
              % (index, members, seconds, rss, peak, cpu - cpu_at_entry[0], server_cpu - cpu_at_entry[1]), flush=True)
        return seconds, rss
    finally:
        run.stop()


def in_lane(name, build, work):
    """work(harness, h) on a display and a Wine prefix of its own, as a
    test lane has; its result."""
    build = os.path.abspath(build)
    lane = lanes.Lane(name, build)
    os.environ.update(lane.env)
    import harness
    h = harness.Harness(build)
    try:
        return work(harness, h)
    finally:
        h.restore()
        lane.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--members", type=int, default=5000)
    parser.add_argument("--repeat", type=int, default=1)
    args = parser.parse_args()
    results = in_lane("crowd", args.build, lambda harness, h: [
        r for r in (measure(harness, h, args.members, i + 1) for i in range(args.repeat)) if r])
    if not results:
        return 1
    print("median: %.3f s from the entry reply to the last row, %d runs"
          % (statistics.median(r[0] for r in results), len(results)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
