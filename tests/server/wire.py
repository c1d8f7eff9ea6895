"""Framing of the TCP stream: optional sequence byte, u32 length, payload.

Between frames a lone 0x80 byte is a keep-alive and carries nothing; a frame
of length 0 is the end-of-stream mark.
"""
import fcntl
import struct
import termios
import time

KEEP_ALIVE = 0x80
END_OF_STREAM = object()


def wait_delivered(sock, timeout):
    """Waits until the peer's system has taken every byte sent on sock (none
    left unsent or unacknowledged), so that a reset after it loses nothing
    on the way; False when timeout seconds passed first."""
    until = time.monotonic() + timeout
    while True:
        try:
            left = struct.unpack("i", fcntl.ioctl(sock.fileno(), termios.TIOCOUTQ, b"\0\0\0\0"))[0]
        except OSError:
            return False
        if left == 0:
            return True
        if time.monotonic() >= until:
            return False
        time.sleep(0.002)


class ProtocolFault(Exception):
    pass


class FrameWriter:
    """Builds frames; numbers them 0x81..0xFF, then 0x81 again."""

    def __init__(self, numbered=True):
        self.numbered = numbered
        self.number = 0

    def next_number(self):
        self.number = self.number + 1 if self.number < 127 else 1
        return self.number

    def frame(self, payload, number=None):
        head = b""
        if self.numbered:
            n = self.next_number() if number is None else number
            head = bytes([0x80 + n])
        return head + struct.pack(">I", len(payload)) + payload

    def unnumbered(self, payload):
        return struct.pack(">I", len(payload)) + payload

    def end_mark(self):
        return self.frame(b"")


class FrameReader:
    """Cuts frames from received bytes, checking the client's numbering."""

    def __init__(self, limit=64 * 1024 * 1024):
        self.buf = bytearray()
        self.expected = 1
        self.seen_numbered = False
        self.limit = limit
        # Lone keep-alive bytes skipped so far.
        self.keep_alives = 0

    def feed(self, data):
        self.buf += data

    def next(self):
        """A payload, END_OF_STREAM, or None while a frame is incomplete."""
        b = self.buf
        i = 0
        while i < len(b) and b[i] == KEEP_ALIVE:
            i += 1
        if i:
            del b[:i]
            self.keep_alives += i
        if not b:
            return None
        numbered = bool(b[0] & 0x80)
        head = 5 if numbered else 4
        if len(b) < head:
            return None
        if numbered:
            n = b[0] - 0x80
            if n != self.expected:
                raise ProtocolFault("bad sequence number %d instead of %d" % (n, self.expected))
            self.seen_numbered = True
        elif self.seen_numbered:
            raise ProtocolFault("missing sequence number")
        (length,) = struct.unpack(">I", bytes(b[head - 4:head]))
        if length > self.limit:
            raise ProtocolFault("frame of %d bytes" % length)
        if len(b) < head + length:
            return None
        if numbered:
            self.expected = self.expected + 1 if self.expected < 127 else 1
        payload = bytes(b[head:head + length])
        del b[:head + length]
        if length == 0:
            return END_OF_STREAM
        return payload
