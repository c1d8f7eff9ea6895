"""What the whole-program tests share: failures that name what was wanted,
reading a record that may not exist yet, waiting on a condition, and running
a table of named cases with one line of result each.
"""
import argparse
import os
import time
import traceback


class Failure(Exception):
    """A check that did not hold; its text says what was wanted."""


class Skip(Exception):
    """A case that cannot run here; its text says why."""


def work_folder(build, *parts):
    """Where a test keeps its program folders under the build tree. The lanes
    (tools/lanes.py, which sets ZU_LANE) may run the same test in two lanes at
    once, so each lane has a folder of its own."""
    lane = os.environ.get("ZU_LANE")
    path = os.path.join(build, *parts)
    return os.path.join(path, "lane-" + lane) if lane else path


def check(condition, message):
    if not condition:
        raise Failure(message)


def read(path):
    try:
        with open(path, "r", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def whole_lines(path):
    """The lines of a record that are written whole: the writer may be in the
    middle of the last one."""
    text = read(path)
    return text[:text.rfind("\n") + 1].splitlines()


def wait_for(predicate, seconds, step=0.1, alive=None):
    """True as soon as predicate() holds; False after seconds, or at once
    when alive() says the program being waited on has ended."""
    return wait_value(lambda: bool(predicate()), bool, seconds, step, alive=alive) is not None


def wait_value(fetch, accept, seconds, step=0.1, settle=False, alive=None):
    """Reads fetch() until accept(value) holds and returns that very value,
    so a check looks at what the wait saw, not at a later read; None when
    time ran out or alive() said the program has ended. With settle, the
    accepted value must be read twice in a row: a file that a program
    rewrites key by key is not taken half written."""
    end = time.time() + seconds
    last = None
    while True:
        value = fetch()
        if accept(value):
            if not settle or value == last:
                return value
            last = value
        else:
            last = None
        if time.time() >= end or (alive is not None and not alive()):
            return None
        time.sleep(step)


def arguments(description):
    """--build WIN32_TREE and any number of --case NAME."""
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--build", required=True)
    p.add_argument("--case", action="append")
    return p.parse_args()


def run_cases(cases, selected, run, after_each=None):
    """Runs each (name, case) of the table that is selected (all when none
    is) through run(case), prints one result line each and returns how many
    failed. after_each runs after every case, failed or not."""
    failed = 0
    for name, case in cases:
        if selected and name not in selected:
            continue
        started = time.time()
        try:
            run(case)
            print("[  OK  ] %s (%.1f s)" % (name, time.time() - started), flush=True)
        except Skip as e:
            print("[ SKIP ] %s: %s" % (name, e), flush=True)
        except Exception as e:
            failed += 1
            print("[ FAIL ] %s (%.1f s): %s" % (name, time.time() - started, e), flush=True)
            if not isinstance(e, Failure):
                traceback.print_exc()
        finally:
            if after_each:
                after_each()
    print("%d failed" % failed)
    return failed
