"""Runs one client connection through a script of steps.

A script is a '+'-separated list of steps, for example
"greet+hello:77+echo". Steps:
  greet            send the 4-byte greeting (the client's address)
  greet5           send a 5-byte first message instead
  hello[:TOKEN]    read the client's hello and answer it (TOKEN, default 0,
                   is the acknowledgement value; a resuming hello is answered
                   with the count of messages received under its token, then
                   the server's counted messages the client lacks go again)
  version:MAJOR.MINOR  version written in the next hello reply
  echo             send every client message back until the client ends
  wait             read until the client closes or sends its end mark
  expect:N         read until N more client messages arrived
  error:CODE       send error message 3 with CODE
  close            send the end-of-stream mark, wait for the client, close
  drop             close the connection without end mark
  rst              once the client has every byte sent so far, abort the
                   connection (a reset, no end mark)
  dropmid          send half of a frame, then close
  badseq           send a frame with a wrong sequence number
  unnumbered       send a frame without sequence byte
  endmark          send the end-of-stream mark and keep the connection open
  split / nosplit  send following frames one byte at a time / normally
  burst:N[:SIZE]   send N messages glued together with keep-alive bytes
                   (each of SIZE bytes, default 16)
  big:N            send one message of N bytes
  announce:N       send only a header announcing N bytes, then keep still
  ka:N             send N keep-alive bytes
  silent[:S]       neither read nor write for S seconds (default 30)
  sleep:MS         pause
  community[:USERS] the client joins the shared community (community.py)
                   until it leaves; USERS is NAME=PASSWORD,...
"""
import struct
import time

import hello
import wire
from ndr import message, read_header, ShortInput
from peer import Closed

TEST_TYPE = 0x7F00  # unknown to the client; sent with the ignore bit


def test_message(seq, size=0):
    body = struct.pack(">I", seq) + bytes((seq + i) & 0xFF for i in range(max(0, size - 7)))
    return message(TEST_TYPE, body, ignore=True)


class Runner:
    def __init__(self, server, stream, peer_ip, number, log):
        self.server = server
        self.stream = stream
        self.peer_ip = peer_ip
        self.number = number
        self.log = log
        self.writer = wire.FrameWriter(numbered=server.numbered)
        self.reader = wire.FrameReader()
        self.token = 0
        # The acknowledgement window under the token (zuserver.Window), and
        # whether this connection resumed it.
        self.window = None
        self.resumed = False
        self.version = (3, 1)
        self.sent = 0
        # Seconds a read waits for the client (None: as long as it takes).
        self.recv_timeout = 30.0

    # -- receiving -----------------------------------------------------
    def read_message(self):
        """The next client payload; raises Closed at the end of the stream."""
        while True:
            seen = self.reader.keep_alives
            item = self.reader.next()
            for _ in range(self.reader.keep_alives - seen):
                self.log("keep-alive from the client")
            if item is wire.END_OF_STREAM:
                self.log("client sent its end-of-stream mark")
                raise Closed("end mark")
            if item is not None:
                if self.window is not None:
                    self.count(item)
                return item
            self.reader.feed(self.stream.recv(self.recv_timeout))

    def count(self, payload):
        """A client message under the window: counted, and every 1,000th
        acknowledged before it is handled; the client's acknowledgement
        drops what the server kept for it."""
        window = self.window
        kind, r = read_header(payload)
        if kind == hello.ACK:
            count = r.u32()
            with window.lock:
                if not window.acknowledge(count):
                    self.log("client acknowledges %d, more than the server sent" % count)
            return
        if not hello.counts_for_window(payload):
            return
        with window.lock:
            window.received += 1
            if window.received % 1000 == 0:
                self.send_frame(hello.ack_message(window.received))

    # -- sending -------------------------------------------------------
    def send_frame(self, payload):
        window = self.window
        if window is None:
            self.stream.send(self.writer.frame(payload))
            return
        # Under a resume token a message goes out on the token's connection
        # of the moment; a counted one is kept until the client acknowledges
        # it, so one sent while the connection is down is replayed.
        with window.lock:
            if hello.counts_for_window(payload):
                window.keep(payload)
            current = window.runner
            current.stream.send(current.writer.frame(payload))

    def next_test_message(self, size=0):
        self.sent += 1
        return test_message(self.sent, size)

    # -- steps ---------------------------------------------------------
    def step(self, name, arg):
        if name == "greet":
            if self.server.take_bad_greeting():
                self.log("greeting of 5 bytes instead of 4")
                self.send_frame(hello.greeting(self.peer_ip) + b"\0")
            else:
                self.send_frame(hello.greeting(self.peer_ip))
        elif name == "greet5":
            self.send_frame(hello.greeting(self.peer_ip) + b"\0")
        elif name == "version":
            major, _, minor = arg.partition(".")
            self.version = (int(major), int(minor or 0))
        elif name == "hello":
            self.answer_hello(int(arg or 0))
        elif name == "echo":
            try:
                while True:
                    self.send_frame(self.read_message())
            except Closed:
                pass
        elif name == "wait":
            received = 0
            try:
                while True:
                    self.read_message()
                    received += 1
            except Closed:
                self.log("received %d messages" % received)
                raise
        elif name == "expect":
            for _ in range(int(arg)):
                self.read_message()
        elif name == "error":
            self.send_frame(hello.error_message(int(arg)))
        elif name == "close":
            self.stream.send(self.writer.end_mark())
            try:
                while True:
                    self.read_message()
            except Closed:
                pass
            return False
        elif name == "drop":
            return False
        elif name == "rst":
            delivered = wire.wait_delivered(self.stream.sock, 10.0)
            self.log("reset after %d messages%s" % (self.sent, "" if delivered else " (not all delivered)"))
            self.stream.close(abort=True)
            return False
        elif name == "dropmid":
            frame = self.writer.frame(self.next_test_message(64))
            self.stream.send(frame[: len(frame) // 2])
            time.sleep(0.05)
            return False
        elif name == "badseq":
            self.stream.send(self.writer.frame(self.next_test_message(), number=(self.writer.number + 2) % 127 + 1))
        elif name == "unnumbered":
            self.stream.send(self.writer.unnumbered(self.next_test_message()))
        elif name == "endmark":
            self.stream.send(self.writer.end_mark())
        elif name == "split":
            self.stream.byte_by_byte = True
        elif name == "nosplit":
            self.stream.byte_by_byte = False
        elif name == "burst":
            count, _, size = arg.partition(":")
            glued = bytearray()
            for _ in range(int(count)):
                glued += bytes([wire.KEEP_ALIVE, wire.KEEP_ALIVE])
                glued += self.writer.frame(self.next_test_message(int(size or 16)))
            self.stream.send(bytes(glued))
        elif name == "big":
            self.send_frame(self.next_test_message(int(arg)))
        elif name == "announce":
            head = self.writer.frame(b"")[:-4] if self.writer.numbered else b""
            self.stream.send(head + struct.pack(">I", int(arg)))
        elif name == "ka":
            self.stream.send(bytes([wire.KEEP_ALIVE]) * int(arg or 1))
        elif name == "silent":
            time.sleep(float(arg or 30))
        elif name == "sleep":
            time.sleep(int(arg) / 1000.0)
        elif name == "community":
            import community
            community.serve(self, arg)
            return False
        else:
            raise ValueError("unknown step " + name)
        return True

    def answer_hello(self, token):
        payload = self.read_message()
        try:
            h = hello.ClientHello(payload)
        except ShortInput:
            self.log("first client message is not a hello")
            raise Closed("bad hello")
        self.log("hello %d.%d kind %d" % (h.major, h.minor, h.kind))
        if h.resuming:
            self.resume(h)
        else:
            self.token = token
            self.window = self.server.open_window(token, self)
            self.send_frame(hello.hello_reply(self.server.services, self.server.attributes, token, self.version))

    def resume(self, h):
        """The window of the resumed connection moves to this one: the reply
        tells the client how many of its messages arrived, then what it has
        not received goes out again, before anything new."""
        self.token = h.token
        self.resumed = True
        window = self.server.window(h.token)
        if window is None:
            self.log("resume token %d is unknown" % h.token)
            window = self.server.open_window(h.token, self)
        self.window = window
        with window.lock:
            window.runner = self
            self.log("resume token %d, client received %d, server received %d" % (h.token, h.received,
                                                                                   window.received))
            replay = window.unreceived(h.received)
            if replay is None:
                self.log("the client's received count %d is out of the server's reach" % h.received)
                replay = []
            # The reply and the replay go out in one write, as the client
            # would find them after a busy server's resume: it handles the
            # replay before what the resume sets off on its side.
            out = self.writer.frame(hello.resume_reply(window.received, self.version))
            for payload in replay:
                out += self.writer.frame(payload)
            self.stream.send(out)
            self.log("replayed %d messages" % len(replay))

    def run(self, script):
        try:
            for item in script.split("+"):
                name, _, arg = item.partition(":")
                self.log("step " + item)
                if not self.step(name, arg):
                    break
        except Closed as e:
            self.log("connection ended: %s" % e)
        except wire.ProtocolFault as e:
            self.log("protocol fault: %s" % e)
        finally:
            self.stream.close()
