"""Counted traffic both ways across dropped TCP connections: the peer for
the client's acknowledgement window and resume.

The server greets, answers the hello with a resume token, then sends
numbered notices (message 16: u32 0, string "n<seq>") while it reads the
client's numbered messages (any counted type whose body starts with the u32
sequence number). It checks that every client message arrives exactly once
and in order, acknowledges every 1,000th one (message 33), and keeps every
notice it sent so a resumed connection replays those the client has not
received. On each connection listed with --drop it stops reading once it
has received RECEIVED client messages and is near SENT notices, sends some
more, then aborts the TCP connection (RST, no end mark) in the middle of a
notice: messages are in flight both ways.

  resume.py --port 0 --notices 2500 --client-messages 2500 --drop 1:1500:1200

The chosen port is printed on stdout; the log goes to stderr. Lines the
tests wait for: "client messages 1..M in order", "notices sent N".
"""
import argparse
import socket
import struct
import sys
import threading
import time

import hello
import listener
import wire
from ndr import Writer, ShortInput, message, read_header
from peer import Closed, SocketStream

NOTICE = 16
TOKEN = 0x5EED


class Shared:
    """State that outlives one TCP connection."""

    def __init__(self, args):
        self.notices = args.notices
        self.client_messages = args.client_messages
        self.drops = {}
        for spec in args.drop or []:
            number, sent, received = (int(x) for x in spec.split(":"))
            self.drops[number] = (sent, received)
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)
        self.received = 0
        self.faults = 0

    def log(self, text):
        sys.stderr.write("resume: %s\n" % text)
        sys.stderr.flush()


def notice(seq):
    return message(NOTICE, Writer().u32(0).string("n%d" % seq).bytes())


class Connection:
    def __init__(self, shared, sock, addr, number):
        self.shared = shared
        self.stream = SocketStream(sock)
        self.addr = addr
        self.number = number
        self.writer = wire.FrameWriter(numbered=True)
        self.reader = wire.FrameReader()
        self.send_lock = threading.Lock()
        self.ended = False
        self.frozen_at = None

    def log(self, text):
        self.shared.log("conn %d: %s" % (self.number, text))

    def send(self, payload):
        with self.send_lock:
            self.stream.send(self.writer.frame(payload))

    def read(self):
        while True:
            item = self.reader.next()
            if item is wire.END_OF_STREAM:
                raise Closed("end mark")
            if item is not None:
                return item
            self.reader.feed(self.stream.recv())

    def count_client_message(self, payload):
        t, r = read_header(payload)
        if t == hello.ACK:
            self.log("client acknowledges %d notices" % r.u32())
            return
        if t == hello.HELLO:
            self.log("unexpected hello")
            return
        seq = r.u32()
        s = self.shared
        with s.lock:
            if seq != s.received + 1:
                s.faults += 1
                self.log("client message %d out of order, expected %d" % (seq, s.received + 1))
                return
            s.received += 1
            received = s.received
            s.changed.notify_all()
        if received % 1000 == 0:
            self.send(hello.ack_message(received))
        if received == s.client_messages and not s.faults:
            self.log("client messages 1..%d in order" % received)

    def read_loop(self):
        try:
            while True:
                payload = self.read()
                if self.frozen_at is not None:
                    break
                self.count_client_message(payload)
        except (Closed, wire.ProtocolFault, ShortInput) as e:
            self.log("reading ended: %s" % e)
        finally:
            with self.shared.lock:
                self.ended = True
                self.shared.changed.notify_all()

    def drop_now(self, seq, drop):
        """Once the marks are near, the server stops reading, so the client's
        next messages stay unread, and keeps sending a while longer."""
        sent_mark, received_mark = drop
        s = self.shared
        if self.frozen_at is None:
            with s.lock:
                if seq >= sent_mark - 50 and s.received >= received_mark:
                    self.frozen_at = seq
            return False
        if seq < max(sent_mark, self.frozen_at + 20):
            return False
        time.sleep(0.1)
        return True

    def abort(self, reader):
        """Ends the connection with a reset: what either side still has in
        flight is lost."""
        sock = self.stream.sock
        try:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            # Wakes the reading thread; the socket is closed once it let go.
            sock.shutdown(socket.SHUT_RD)
        except OSError:
            pass
        reader.join(5)
        self.stream.close(abort=True)

    def run(self):
        s = self.shared
        try:
            self.send(hello.greeting(self.addr[0]))
            h = hello.ClientHello(self.read())
            if h.resuming:
                with s.lock:
                    received = s.received
                self.log("resume token %#x, client received %d, server received %d" % (h.token, h.received, received))
                if h.token != TOKEN:
                    self.log("wrong resume token")
                self.send(hello.resume_reply(received))
                start = h.received
            else:
                self.log("hello %d.%d kind %d" % (h.major, h.minor, h.kind))
                self.send(hello.hello_reply([], [], TOKEN))
                start = 0
            reader = threading.Thread(target=self.read_loop, daemon=True)
            reader.start()
            drop = s.drops.get(self.number)
            for seq in range(start + 1, s.notices + 1):
                # Both sides move on together: at most 300 notices ahead of
                # the client's messages (until the server stops reading).
                with s.lock:
                    s.changed.wait_for(
                        lambda: seq <= s.received + 300 or self.frozen_at is not None or self.ended, timeout=20)
                self.send(notice(seq))
                if drop and self.drop_now(seq, drop):
                    # The connection dies in the middle of the next notice,
                    # with one more queued behind it: both count as sent.
                    frame = self.writer.frame(notice(seq + 1))
                    with self.send_lock:
                        self.stream.send(frame[: len(frame) // 2])
                    with s.lock:
                        received = s.received
                    self.log("dropping after %d notices and %d client messages" % (seq + 2, received))
                    self.abort(reader)
                    return
            self.log("notices sent %d" % s.notices)
            reader.join()
        except (Closed, ShortInput) as e:
            self.log("ended: %s" % e)
        finally:
            self.stream.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--notices", type=int, default=2500)
    p.add_argument("--client-messages", type=int, default=2500)
    p.add_argument("--drop", action="append", help="CONNECTION:SENT:RECEIVED")
    args = p.parse_args()
    shared = Shared(args)
    listener.serve(args.port, lambda sock, addr, number: Connection(shared, sock, addr, number).run(), backlog=4)


if __name__ == "__main__":
    main()
