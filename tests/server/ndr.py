"""Big-endian marshalling of the community protocol's field types."""
import struct


class Writer:
    def __init__(self):
        self.parts = []

    def u8(self, v):
        self.parts.append(struct.pack(">B", v & 0xFF))
        return self

    def bool(self, v):
        return self.u8(1 if v else 0)

    def u16(self, v):
        self.parts.append(struct.pack(">H", v & 0xFFFF))
        return self

    def u32(self, v):
        self.parts.append(struct.pack(">I", v & 0xFFFFFFFF))
        return self

    def string(self, s):
        b = s.encode("latin-1") if isinstance(s, str) else bytes(s)
        if len(b) > 0x7FFF:
            raise ValueError("string longer than 32767 bytes")
        self.u16(len(b))
        self.parts.append(b)
        return self

    def octets(self, b):
        self.u32(len(b))
        self.parts.append(bytes(b))
        return self

    def raw(self, b):
        self.parts.append(bytes(b))
        return self

    def bytes(self):
        return b"".join(self.parts)


class ShortInput(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def _take(self, n):
        if self.pos + n > len(self.data):
            raise ShortInput()
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self._take(1)[0]

    def u16(self):
        return struct.unpack(">H", self._take(2))[0]

    def u32(self):
        return struct.unpack(">I", self._take(4))[0]

    def string(self):
        n = self.u16()
        if n & 0x8000:
            raise ShortInput()
        return self._take(n)

    def rest(self):
        return self.data[self.pos:]


def message(msg_type, body=b"", ignore=False):
    """A message: u16 type, one header byte (none for types 2 and 4), body."""
    w = Writer().u16(msg_type)
    if msg_type not in (2, 4):
        w.u8(1 if ignore else 0)
    return w.raw(body).bytes()


def read_header(payload):
    """Returns (type, body reader); raises ShortInput when unreadable."""
    r = Reader(payload)
    t = r.u16()
    if t not in (2, 4):
        while r.u8() & 0x80:
            pass
    return t, r
