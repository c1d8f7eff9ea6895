#!/usr/bin/python3
"""Whole-program checks of pingwell.exe when the community resets or
closes its connection with a burst of messages still unread, and when a
proxy takes the connection and never answers. The tracker reads one frame
at a time; it still sees the end at once and resumes under its token;
after an orderly close it has read and counted every message first, and
after a reset the resume sends again what the reset discarded. A SOCKS5 proxy that never answers ends at
the connect bound as a timed-out connection, which the tracker retries.

  reset_test.py --build WIN32_TREE [--case NAME]...
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_test import (CAROL_PASSWORD, PYTHON, SERVER, SERVICES, USERS, Peer, Run, check, read,  # noqa: E402
                        run_main)
from listeners import SilentHost  # noqa: E402

TOKEN = 77
# (messages, bytes each, how the server ends): a reset (RST) or an orderly
# close (FIN).
BURSTS = [(40, 16, "reset"), (300, 16, "reset"), (3000, 16, "reset"),
          (40, 16, "close"), (300, 16, "close"), (3000, 16, "close")]


def with_token(r):
    """The run's community answers the hello with a resume token."""
    r.server.stop()
    r.server = Peer([PYTHON, SERVER, "--port", "0", "--control", "--script", "greet+hello:%d+community" % TOKEN,
                     "--users", USERS, "--attribute", "0:1017:cmd.exe"] + sum((["--service", s] for s in SERVICES), []),
                    os.path.join(r.folder, "server.log"))
    debug(r, ZUS_PORT_NUM=r.server.port)


def debug(r, **values):
    """Sets values in the run's debug settings file."""
    text = read(r.h.debug_ini)
    for key, value in values.items():
        if re.search(r"^%s=" % key, text, re.M):
            text = re.sub(r"^%s=.*$" % key, "%s=%s\r" % (key, value), text, flags=re.M)
        else:
            text += "%s=%s\r\n" % (key, value)
    with open(r.h.debug_ini, "w", newline="") as f:
        f.write(text)


def server_count(r, pattern):
    return len(re.findall(pattern, r.server.log(), re.M))


def last_number(r, pattern):
    found = re.findall(pattern, r.server.log(), re.M)
    return int(found[-1]) if found else None


def reset_bursts(h):
    r = Run(h, "reset_bursts", {"Settings": {"ConfExit": "1"}})
    try:
        with_token(r)
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.expect_server("carol@example.com signed on")
        r.expect_status("Connected")
        before = 0
        for number, (count, size, end) in enumerate(BURSTS, 1):
            resumes = server_count(r, r"resume token %d, client received" % TOKEN)
            said = time.monotonic()
            check(r.server("burst%s %d %d" % (end, count, size)).startswith("ok"), "the server takes the burst")
            r.wait(lambda: server_count(r, r"burst of \d+ then \w+: \d+ counted sent$"), lambda n: n >= number,
                   "the server sends its burst of %d" % count)
            sent = last_number(r, r"burst of \d+ then \w+: (\d+) counted sent$")
            # The end is seen and the connection resumes at once: the
            # resuming hello reaches the server (the wait is generous; a
            # tracker that never sees the close never resumes).
            r.wait(lambda: server_count(r, r"replayed \d+ messages"), lambda n: n > resumes,
                   "a resume after the %s behind %d messages" % (end, count), seconds=30)
            print("burst of %d, %s: resumed after %.1f s" % (count, end, time.monotonic() - said), flush=True)
            received = last_number(r, r"resume token %d, client received (\d+)" % TOKEN)
            replayed = last_number(r, r"replayed (\d+) messages")
            # What the last resume replayed has arrived.
            check(received >= before, "the tracker counted %d, fewer than the %d it had after the last resume"
                                      % (received, before))
            if end == "close":
                # An orderly close loses nothing on the way: every message
                # was read before the connection counted as lost.
                check(received == sent, "the tracker counted %d of the %d messages sent before the close of the "
                                        "burst of %d" % (received, sent, count))
            else:
                # A reset may discard what the system still held; the resume
                # sends that again.
                check(received + replayed == sent, "counted %d and replayed %d of the %d sent before the reset"
                                                   % (received, replayed, sent))
            before = sent
        check(r.alive(), "pingwell ended")
        r.expect_status("Connected")
        check(r.server.log().count("carol@example.com signed on") == 1, "the tracker signed on again")
        r.end()
    finally:
        r.stop()


def silent_socks5_proxy(h):
    """The SOCKS5 proxy takes the connection and never answers: at the
    connect bound (TCM_CONNECT_SECONDS) the attempt ends as timed out, the
    tracker shows it as a lost connection of that kind and tries again,
    each attempt ending the same way."""
    proxy = SilentHost()
    r = Run(h, "silent_socks5_proxy", {"Settings": {"ConfExit": "1"},
                                       "Connectivity": {"UseSocksProxy": "1", "Protocol": "1", "Server": "127.0.0.1",
                                                        "Port": str(proxy.port)}})
    try:
        # The tracker's own wait is longer than the bound: the bound ends it.
        debug(r, TCM_CONNECT_SECONDS=3, TCM_SELECT_TIMER=1, PW_WAIT_SECONDS=120)
        r.start("server:carol@example.com;" + CAROL_PASSWORD)
        r.wait(lambda: len(proxy.held), bool, "the tracker connects to the proxy")
        r.wait(lambda: len(proxy.held), lambda n: n >= 2, "the attempt ends and is tried again", seconds=60)
        check(r.alive(), "pingwell ended")
        check("signed on" not in r.server.log(), "a sign-on passed a proxy that never answers")
        r.end()
    finally:
        r.stop()
        proxy.stop()


CASES = [
    ("reset_bursts", reset_bursts),
    ("silent_socks5_proxy", silent_socks5_proxy),
]

if __name__ == "__main__":
    sys.exit(run_main(__doc__, CASES))
