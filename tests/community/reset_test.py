#!/usr/bin/python3
"""Whole-program checks of the chat client when the community resets its
connection with a burst of messages still unread: the client reads and
counts every one of them before it takes the connection as broken, resumes
under its token at once, and the server's resume shows it lost nothing.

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
BURSTS = [(40, 16), (300, 16), (3000, 16), (3000, 256)]


def case_reset_bursts(h):
    run = Run(h, "reset_bursts", harness.settings(), users="tester=", resume_token=TOKEN)
    try:
        s = run.server
        s("place %s page" % LOBBY)
        run.start_in(LOBBY)
        for number, (count, size) in enumerate(BURSTS, 1):
            resumes = run.server.count(r"resume token %d, client received" % TOKEN)
            entries = run.server.count(r"Tester entered %s" % re.escape(LOBBY))
            said = time.monotonic()
            s("burstreset %d %d" % (count, size))
            run.require(run.expect_server(r"burst of \d+ then reset: \d+ counted sent$", count=number),
                        "the server did not send its burst of %d" % count)
            sent = int(re.findall(r"burst of \d+ then reset: (\d+) counted sent$", run.server.log(), re.M)[-1])
            # The reset is seen and the connection resumes at once: the
            # resuming hello reaches the server (the wait is generous; a
            # client that never sees the close never resumes).
            run.require(run.expect_server(r"resume token %d, client received" % TOKEN, seconds=30,
                                          count=resumes + 1),
                        "no resume after a reset behind %d messages of %d bytes" % (count, size))
            print("burst of %d x %d bytes: resumed after %.1f s" % (count, size, time.monotonic() - said), flush=True)
            received = [int(v) for v in re.findall(r"resume token %d, client received (\d+)" % TOKEN,
                                                    run.server.log())]
            run.check(received[-1] == sent, "the client counted %d of the %d messages sent before the reset of "
                                            "the burst of %d" % (received[-1], sent, count))
            run.expect_server(r"replayed 0 messages", count=resumes + 1)
            # Back in the place before the next burst.
            run.expect_server(r"Tester entered %s" % re.escape(LOBBY), count=entries + 1)
        run.check(len([b for b in run.boxes() if BROKEN in b]) == len(BURSTS),
                  "not one warning a reset: %r" % run.boxes())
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
