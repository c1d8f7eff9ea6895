"""The greeting and the hello exchange of protocol version 3.1."""
from ndr import Writer, Reader, message, read_header, ShortInput

HELLO = 0
ERROR = 3
ACK = 33

# Attribute kinds on the wire: 0 string, 1 octets, 2 u32, 3 u16, 4 byte, 5 bool.
KIND_STRING, KIND_OCTETS, KIND_U32, KIND_U16, KIND_BYTE, KIND_BOOL = range(6)


def greeting(peer_ip):
    """The server's first frame: the client's IPv4 address, 4 bytes."""
    return bytes(int(p) for p in peer_ip.split("."))


class ClientHello:
    def __init__(self, payload):
        t, r = read_header(payload)
        if t != HELLO:
            raise ShortInput()
        self.major = r.u16()
        self.minor = r.u16()
        self.kind = r.u8()
        self.safe = 0
        self.token = 0
        self.received = 0
        if self.kind == 1:
            self.safe = r.u8()
        elif self.kind == 5:
            self.token = r.u32()
            self.received = r.u32()
        else:
            raise ShortInput()

    @property
    def resuming(self):
        return self.kind == 5


def attribute(w, kind, attr_id, value):
    w.u8(kind).u16(attr_id)
    if kind == KIND_STRING:
        w.string(value)
    elif kind == KIND_OCTETS:
        w.octets(value)
    elif kind == KIND_U32:
        w.u32(value)
    elif kind == KIND_U16:
        w.u16(value)
    elif kind == KIND_BYTE:
        w.u8(value)
    else:
        w.bool(value)


def hello_reply(services, attributes, ack_value, version=(3, 1)):
    """Reply to a new connection's hello.

    services: list of (id, type word, value, address bytes);
    attributes: list of (kind, id, value); ack_value: non-zero turns the
    client's acknowledgement window on and is its resume token.
    """
    w = Writer().u16(version[0]).u16(version[1]).u16(len(services))
    for sid, stype, value, address in services:
        w.u32(sid).u16(stype).u32(value).raw(address)
    w.u16(len(attributes))
    for kind, aid, value in attributes:
        attribute(w, kind, aid, value)
    w.u32(ack_value)
    return message(HELLO, w.bytes())


def resume_reply(received_count, version=(3, 1)):
    return message(HELLO, Writer().u16(version[0]).u16(version[1]).u32(received_count).bytes())


def error_message(code):
    return message(ERROR, Writer().u16(code).bytes())


def ack_message(count):
    return message(ACK, Writer().u32(count).bytes())


def counts_for_window(payload):
    """Whether a client message counts for the acknowledgement window."""
    t, _ = read_header(payload)
    return t not in (HELLO, ACK)


DEFAULT_SERVICES = [
    (7001, 289, 1, bytes([127, 0, 0, 1])),
    (7002, 321, 2, bytes([127, 0, 0, 1])),
]
DEFAULT_ATTRIBUTES = [
    (KIND_STRING, 1, "http://127.0.0.1/welcome.htm"),
    (KIND_U32, 2, 1533),
    (KIND_BOOL, 3, 1),
]
