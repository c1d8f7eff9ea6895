#!/usr/bin/env python3
"""Runs a build tree's target tests in parallel lanes.

Tests that open windows cannot share a display (they steal each other's
focus, capture and activation) nor a Wine prefix (they look for their windows
by class and share its settings files). So each lane is a display of its own
(Xvfb) and a copy of the clean Wine prefix with its own wineserver, and runs
one test at a time; the lanes take the next test from one queue, the most
costly first (the COST each test's CMake file gives it), so the long
whole-program runs start early and the short ones fill the gaps.

The summary line is CTest's, "N tests failed out of M", for tools/test.sh.
Before it, each test whose output said a retry (a line with RETRY_MARK: a
key the menu driver posted again, a menu it dropped again) is listed with
those lines, passed or not, so a slow or flaky menu shows before it fails.
Usage: lanes.py --build DIR --lanes N [--timeout S] [--only REGEX] [--repeat N]

--only keeps the tests whose names the regular expression finds; --repeat
queues each of them N times, so a case that fails now and then under load
shows itself (every run of it is counted, and one failure fails the test).
"""
import argparse
import fcntl
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# What tests/community/menu_driver.py starts its retry lines with.
RETRY_MARK = "menu driver retry:"


def retries_in(output):
    """The retry lines a test's output holds, without the mark."""
    return [line.split(RETRY_MARK, 1)[1].strip() for line in output.splitlines() if RETRY_MARK in line]


def measured_times(build):
    """Seconds each test took in this tree's last lane run, when there was one."""
    times = {}
    try:
        with open(os.path.join(build, "lane-times.txt")) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 2:
                    times[fields[1]] = float(fields[0])
    except (OSError, ValueError):
        pass
    return times


def list_tests(build):
    """The tree's tests, the longest first: as last measured here, else as the
    test's COST says, else a whole-program run (a Python driver) is taken to
    be long and a test program short."""
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    measured = measured_times(build)
    tests = []
    for index, test in enumerate(json.loads(out).get("tests", [])):
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        command = test.get("command") or [""]
        guess = 60.0 if os.path.basename(command[0]).startswith("python") else 10.0
        cost = measured.get(test["name"], float(props.get("COST", guess)))
        tests.append((-cost, index, test["name"]))
    return [name for _, _, name in sorted(tests)]


def tree_arch(build):
    """The Windows architecture the tree was built for (its CMake cache), so
    its lanes run the Wine of that flavour whatever this machine's default;
    None when the cache does not say."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("ZU_WIN_ARCH:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def start_display():
    """An Xvfb that chooses a free display number itself and tells it."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        proc.kill()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number.decode().strip()


class Lane:
    def __init__(self, index, build):
        self.index = index
        self.xvfb, display = start_display()
        # ZU_LANE gives the tests' program folders a lane of their own.
        self.env = dict(os.environ, DISPLAY=display, ZU_LANE=str(index),
                        WINEPREFIX=os.path.join(build, "lanes", str(index), "wineprefix"))
        # tools/wine-env.sh picks 32-bit Wine or wine64 by this.
        arch = tree_arch(build)
        if arch:
            self.env["ZU_WIN_ARCH"] = arch
        # wine-env.sh copies the clean prefix when this one is missing, and
        # starts this prefix's persistent wineserver.
        shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)
        subprocess.run(["bash", "-c", 'source "$1/tools/wine-env.sh" && zu_wine_start', "lane", ROOT],
                       env=self.env, check=True)

    def stop(self):
        subprocess.run(["bash", "-c", 'source "$1/tools/wine-env.sh" && zu_wine_stop', "lane", ROOT],
                       env=self.env)
        self.xvfb.terminate()
        self.xvfb.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--lanes", type=int, default=2)
    parser.add_argument("--timeout", default="300")
    parser.add_argument("--only", help="run only the tests whose names this regular expression finds")
    parser.add_argument("--repeat", type=int, default=1, help="run each test this many times")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    # The lanes' prefixes and folders belong to one run at a time: a second
    # run on the same tree would remove them under the first one's tests.
    os.makedirs(os.path.join(build, "lanes"), exist_ok=True)
    lock = open(os.path.join(build, "lanes", "running.lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        print("lanes: another lane run uses %s; run one at a time on a tree" % build, file=sys.stderr)
        return 2

    names = list_tests(build)
    if args.only:
        names = [name for name in names if re.search(args.only, name)]
    if not names:
        print("No tests were found!!!")
        return 0
    work = queue.Queue()
    # Repeats go round by round, so one test's runs spread over the lanes and
    # meet different neighbours.
    for _ in range(max(1, args.repeat)):
        for name in names:
            work.put(name)
    printing = threading.Lock()
    results = {}
    retries = {}
    started = time.monotonic()

    running = set()
    stopping = threading.Event()

    def run_lane(lane):
        while not stopping.is_set():
            try:
                name = work.get_nowait()
            except queue.Empty:
                return
            begin = time.monotonic()
            # Verbose: a passed test's output is read too, for its retries.
            proc = subprocess.Popen(["ctest", "--test-dir", build, "-R", "^%s$" % name, "-V",
                                     "--output-on-failure", "--timeout", args.timeout],
                                    env=lane.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            running.add(proc)
            output = proc.communicate()[0]
            running.discard(proc)
            seconds = time.monotonic() - begin
            passed = proc.returncode == 0 and "100% tests passed" in output
            results.setdefault(name, []).append((passed, seconds))
            retried = retries_in(output)
            retries.setdefault(name, []).append(retried)
            with printing:
                print("lane %d: %-40s %s %7.1f s%s" % (lane.index, name, "Passed" if passed else "***Failed",
                                                          seconds, ", %d retries" % len(retried) if retried else ""),
                      flush=True)
                if not passed:
                    print(output, flush=True)

    def interrupted(*_):
        raise KeyboardInterrupt

    # Stopped from outside, the lanes still end their tests, wineservers and
    # displays.
    signal.signal(signal.SIGTERM, interrupted)
    lanes = []
    try:
        for index in range(max(1, args.lanes)):
            lanes.append(Lane(index, build))
        threads = [threading.Thread(target=run_lane, args=(lane,)) for lane in lanes]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    except KeyboardInterrupt:
        stopping.set()
        for proc in list(running):
            proc.terminate()
        raise
    finally:
        for lane in lanes:
            lane.stop()

    runs = [ok for name in results for ok, _ in results[name]]
    failed = sorted(name for name, tries in results.items() if not all(ok for ok, _ in tries))
    failed += [name for name in names if name not in results]
    # The next run's queue order comes from these times; a partial run keeps
    # the times of the tests it did not run.
    times = measured_times(build)
    for name, tries in results.items():
        times[name] = max(seconds for _, seconds in tries)
    with open(os.path.join(build, "lane-times.txt"), "w") as out:
        for name, seconds in sorted(times.items(), key=lambda item: -item[1]):
            out.write("%7.1f %s\n" % (seconds, name))
    if args.repeat > 1:
        for name in names:
            tries = results.get(name, [])
            print("  %-40s %d of %d runs passed" % (name, sum(ok for ok, _ in tries), len(tries)))
        print("runs: %d passed, %d failed" % (sum(runs), len(runs) - sum(runs)))
    retried = [name for name in names if any(retries.get(name, []))]
    print("menu retries: %s" % ("none" if not retried else "%d tests" % len(retried)))
    for name in retried:
        per_run = retries[name]
        print("  %-40s %d retries in %d of %d runs" % (name, sum(len(r) for r in per_run),
                                                        sum(1 for r in per_run if r), len(per_run)))
        for line in [line for r in per_run for line in r]:
            print("    %s" % line)
    total = len(names)
    print("\n%d%% tests passed, %d tests failed out of %d" % ((total - len(failed)) * 100 // total,
                                                               len(failed), total))
    print("Total lane time %.1f s on %d lanes" % (time.monotonic() - started, len(lanes)))
    for name in failed:
        print("  failed: %s" % name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
