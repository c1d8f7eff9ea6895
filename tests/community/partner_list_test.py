#!/usr/bin/python3
"""Whole-program tests of the community's partner list (setting 1024) from
a host that trickles: the real zuchat.exe under Wine against the scripted
community, its list on a small HTTP host of the test's on loopback that
answers, then sends one byte of the list every half second for minutes.
The download ends at its one deadline for the whole transfer: the program
shows the built-in links, and the host sees the connection closed then,
however the bytes still come. Its place off the window's thread comes back
with it: after a reconnect the next list, served whole, is downloaded.

    partner_list_test.py --build WIN32_TREE [--case NAME]...
"""
import socket
import sys
import threading
import time

import harness
from harness import Run

LOBBY = "http://places.example/lobby"
SETTINGS = harness.settings()
# The download's deadline in all (kPartnerListWaitMs), and how long after
# the built-in links show the connection may still take to close.
LIMIT_SECONDS = 20
CLOSE_MARGIN_SECONDS = 15
# The trickle's length: far past the deadline and every wait of the case.
TRICKLE_SECONDS = 240
LIST = b"[Trickled Partner]\r\nurl=http://partner.example/\r\n"


class TricklingHost:
    """An HTTP host on a loopback port. Its first connection gets the
    answer's head and then one byte of the list every half second, for
    minutes; the ones after it the whole list at once. Each connection
    records when the client closed it."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.connections = []  # {"accepted": t, "closed": t or None, "sent": n}
        self.lock = threading.Lock()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.lock:
                record = {"accepted": time.time(), "closed": None, "sent": 0}
                first = not self.connections
                self.connections.append(record)
            threading.Thread(target=self.answer, args=(conn, record, first), daemon=True).start()

    def closed(self, conn):
        """Whether the client closed the connection (read or reset)."""
        conn.setblocking(False)
        try:
            return conn.recv(4096) == b""
        except BlockingIOError:
            return False
        except OSError:
            return True
        finally:
            conn.setblocking(True)

    def answer(self, conn, record, first):
        try:
            conn.settimeout(10)
            request = b""
            while b"\r\n\r\n" not in request:
                data = conn.recv(4096)
                if not data:
                    break
                request += data
            head = b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n"
            if not first:
                conn.sendall(head + LIST)
                conn.close()
                return
            conn.sendall(head)
            trickle = (b"; " + b"x" * 60 + b"\r\n") * 100 + LIST
            end = time.time() + TRICKLE_SECONDS
            for byte in trickle:
                if time.time() >= end:
                    break
                if self.closed(conn):
                    break
                try:
                    conn.sendall(bytes([byte]))
                except OSError:
                    break
                record["sent"] += 1
                time.sleep(0.5)
            record["closed"] = time.time()
        except OSError:
            record["closed"] = time.time()
        finally:
            conn.close()

    def stop(self):
        self.sock.close()


def case_trickling_partner_list(h):
    host = TricklingHost()
    run = Run(h, "trickling_partner_list", SETTINGS, users="tester=",
              attributes=[(0, 1024, "127.0.0.1:%d/partners.ini" % host.port)])
    try:
        run.server("place %s page" % LOBBY)
        run.start_in(LOBBY)
        run.require(run.wait(lambda: host.connections, 60), "the partner list was not asked for")
        trickled = host.connections[0]
        # The deadline passed with bytes still coming: the built-in links.
        run.require(run.expect_ui("app PartnerLinks 7 built-in", seconds=LIMIT_SECONDS + 40),
                    "the built-in links did not stand in")
        # And the transfer is over: the client closed the connection.
        closed = run.wait(lambda: trickled["closed"] is not None, CLOSE_MARGIN_SECONDS)
        print("  trickled %d bytes; the client closed the connection %s" % (
            trickled["sent"], "%.1f s after it opened" % (trickled["closed"] - trickled["accepted"])
            if closed else "not at all"), flush=True)
        run.check(closed, "the download still read the trickle after its deadline (%d bytes)" % trickled["sent"])
        # Its place off the window's thread came back: at the reconnect the
        # list, served whole now, is downloaded.
        run.mark()
        signed = run.server.count(r"Tester signed on as")
        run.server("drop")
        run.require(run.wait(lambda: run.server.count(r"Tester signed on as") > signed, 60), "no sign-on after drop")
        run.expect_ui("app PartnerLinks 1 downloaded", seconds=LIMIT_SECONDS + 20)
        run.finish()
    finally:
        run.stop()
        host.stop()


if __name__ == "__main__":
    sys.exit(harness.main(__doc__, [("trickling_partner_list", case_trickling_partner_list)]))
