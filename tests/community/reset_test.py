#!/usr/bin/python3
"""Whole-program checks of the chat client when the community resets or
closes its connection with a burst of messages still unread: the client
sees the end at once and resumes under its token; after an orderly close
it has read and counted every message before it took the connection as
lost, and after a reset the resume sends again what the reset discarded,
so nothing is lost either way.

    reset_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys
import time

import harness
from harness import Run, WINE_EXEC
sys.path.insert(0, os.path.join(harness.ROOT, "tests", "coupling"))
from standin_control import registered_for  # noqa: E402

LOBBY = "http://places.example/lobby"
TOKEN = 77
BROKEN = "Connection to server broken"
# (messages, bytes each): the last one leaves well over 512 KiB to read.
# (messages, bytes each, how the server ends): a reset (RST) or an orderly
# close (FIN); the last leaves well over 512 KiB to read.
BURSTS = [(40, 16, "reset"), (300, 16, "reset"), (3000, 16, "reset"),
          (40, 16, "close"), (300, 16, "close"), (3000, 16, "close"), (3000, 256, "close")]


def last_number(run, pattern):
    found = re.findall(pattern, run.server.log(), re.M)
    return int(found[-1]) if found else None


def case_reset_bursts(h):
    run = Run(h, "reset_bursts", harness.settings(), users="tester=", resume_token=TOKEN)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        run.start_in(LOBBY)
        before = 0
        for number, (count, size, end) in enumerate(BURSTS, 1):
            resumes = run.server.count(r"resume token %d, client received" % TOKEN)
            entries = run.server.count(r"Tester entered %s" % re.escape(LOBBY))
            said = time.monotonic()
            s("burst%s %d %d" % (end, count, size))
            run.require(run.expect_server(r"burst of \d+ then \w+: \d+ counted sent$", count=number),
                        "the server did not send its burst of %d" % count)
            sent = last_number(run, r"burst of \d+ then \w+: (\d+) counted sent$")
            # The end is seen and the connection resumes at once: the
            # resuming hello reaches the server (the wait is generous; a
            # client that never sees the close never resumes).
            run.require(run.expect_server(r"resume token %d, client received" % TOKEN, seconds=30,
                                          count=resumes + 1),
                        "no resume after a %s behind %d messages of %d bytes" % (end, count, size))
            run.require(run.expect_server(r"replayed \d+ messages", count=resumes + 1), "the resume replays")
            print("burst of %d x %d bytes, %s: resumed after %.1f s" % (count, size, end, time.monotonic() - said),
                  flush=True)
            received = last_number(run, r"resume token %d, client received (\d+)" % TOKEN)
            replayed = last_number(run, r"replayed (\d+) messages")
            # What the last resume replayed has arrived.
            run.check(received >= before, "the client counted %d, fewer than the %d it had after the last resume"
                                          % (received, before))
            if end == "close":
                # An orderly close loses nothing on the way: the client read
                # every message before it took the connection as lost.
                run.check(received == sent, "the client counted %d of the %d messages sent before the close of "
                                            "the burst of %d" % (received, sent, count))
            else:
                # A reset may discard what the client's system still held;
                # the resume sends that again.
                run.check(received + replayed == sent, "counted %d and replayed %d of the %d sent before the reset"
                                                       % (received, replayed, sent))
            before = sent
            # Back in the place before the next burst.
            run.expect_server(r"Tester entered %s" % re.escape(LOBBY), count=entries + 1)
        run.check(len([b for b in run.boxes() if BROKEN in b]) == len(BURSTS),
                  "not one warning an end: %r" % run.boxes())
        run.alive()
        run.finish()
    finally:
        run.stop()


CASES = [
    ("reset_bursts", case_reset_bursts),
]


if __name__ == "__main__":
    build = sys.argv[sys.argv.index("--build") + 1]
    sys.exit(registered_for(build, WINE_EXEC, lambda: harness.main(__doc__, CASES)))
