"""The world tree of one place as the server keeps it, and the wire forms
the client reads: persons, groups and the two areas of a place.

A place holds two areas (the open area, that is the chat room, and the
outside area); areas and groups hold persons and groups. Positions are keys:
(0,) none, (1, n) a slot number, (2, x, y) a pair, (3, text) a text.
"""
from hello import KIND_BOOL, KIND_BYTE, KIND_OCTETS, KIND_STRING, KIND_U16, KIND_U32, attribute
from ndr import Writer, ShortInput

PERSON, GROUP = 0x100, 0x200
OPEN_AREA, OUTSIDE_AREA = 1024, 1025
PAGE_PLACE, PRIVATE_ROOM, AUDITORIUM = 0x802, 0x822, 0x801
OPEN_CAPACITY = 2000
# Ids a place keeps for itself, its areas and its seat rows.
IDS_PER_PLACE = 1000

# Group flags: dissolve when empty, when one is left, when the leader
# leaves; groups may have a leader.
DISSOLVE_EMPTY, DISSOLVE_ONE_LEFT, DISSOLVE_LEADER, MAY_HAVE_LEADER = 0x01, 0x02, 0x04, 0x10

# Attribute kinds on the wire.
TEXT, OCTETS, U32, U16, BYTE, BOOL = KIND_STRING, KIND_OCTETS, KIND_U32, KIND_U16, KIND_BYTE, KIND_BOOL


def read_key(r):
    kind = r.u8()
    if kind == 1:
        return (1, r.u16())
    if kind == 2:
        return (2, r.u16(), r.u16())
    if kind == 3:
        return (3, r.string())
    if kind == 0:
        return (0,)
    raise ShortInput()


def write_key(w, key):
    w.u8(key[0])
    if key[0] == 1:
        w.u16(key[1])
    elif key[0] == 2:
        w.u16(key[1]).u16(key[2])
    elif key[0] == 3:
        w.string(key[1])


def write_attribute(w, attr_id, kind, value):
    attribute(w, kind, attr_id, value)
    return w


class Person:
    """A member of the place: a signed-on client's person or a bot."""

    def __init__(self, person_id, name, person_type=PERSON, address=b"\x7f\0\0\1"):
        self.id = person_id
        self.name = name
        self.type = person_type
        self.address = address
        self.full_name = b""
        # The second and third identity texts (set by "texts").
        self.location = b""
        self.email = b""
        self.key = (0,)
        self.parent = None
        self.place = None
        # Text attributes (id -> (kind, value)) and the offered picture
        # (shared data) with its version.
        self.attributes = {}
        self.data = None
        self.version = 0

    def wire(self):
        """Type word and wire form as a member of an area or group."""
        w = Writer().u16(self.type).u32(self.id)
        write_key(w, self.key)
        w.bool(0).string(self.name).u8(self.version).bool(self.data is not None).u16(len(self.attributes))
        for attr_id, (kind, value) in sorted(self.attributes.items()):
            write_attribute(w, attr_id, kind, value)
        w.string(self.full_name).string(self.location).string(self.email).string(b"").raw(self.address)
        return w.u8(1).u16(0).bytes()

    def record(self):
        """The sender record of a whisper."""
        return Writer().u32(self.id).u16(self.type).string(self.name).u8(1).raw(self.address).bytes()


class Container:
    """An area or a group: its members, body attributes and capacity."""

    def __init__(self, object_id, object_type, name=b"", capacity=OPEN_CAPACITY, flags=0):
        self.id = object_id
        self.type = object_type
        self.name = name
        self.capacity = capacity
        self.flags = flags
        self.key = (0,)
        self.attributes = {}  # id -> (kind, value)
        self.children = []
        self.parent = None
        self.place = None
        self.leader = None

    def body(self):
        """Everything after the type word: id, key, body, members, leader."""
        w = Writer().u32(self.id)
        write_key(w, self.key)
        w.bool(0).string(self.name).u8(0).bool(0).u16(len(self.attributes))
        for attr_id, (kind, value) in sorted(self.attributes.items()):
            write_attribute(w, attr_id, kind, value)
        w.u16(self.capacity).u16(self.flags).u16(len(self.children))
        for child in self.children:
            w.raw(child.wire())
        w.bool(self.leader is not None)
        if self.leader is not None:
            w.u32(self.leader.id)
        return w.bytes()

    def wire(self):
        return Writer().u16(self.type).raw(self.body()).bytes()

    def free_slot(self):
        taken = {c.key[1] for c in self.children if c.key[0] == 1}
        return next(n for n in range(1, self.capacity + 2) if n not in taken)


class Place:
    def __init__(self, place_id, url, place_type=PAGE_PLACE):
        self.id = place_id
        self.url = url
        self.type = place_type
        # The outside area's id comes last: an auditorium's seat rows take
        # the ids after it (up to IDS_PER_PLACE - 3 of them).
        self.open = Container(place_id + 1, OPEN_AREA)
        self.outside = Container(place_id + 2, OUTSIDE_AREA, capacity=0)
        for area in (self.outside, self.open):
            area.place = self
        # Audience counts and text that an auditorium place reports.
        self.audience = (0, 0, b"")

    @property
    def outside_id(self):
        return self.outside.id

    @property
    def open_id(self):
        return self.open.id

    def is_auditorium(self):
        return (self.type & 0xFF1F) == AUDITORIUM

    def walk(self, container=None):
        """Every object of the place below the areas, depth first."""
        for area in ([container] if container else [self.open, self.outside]):
            for child in area.children:
                yield child
                if isinstance(child, Container):
                    yield from self.walk(child)

    def persons(self):
        return [o for o in self.walk() if isinstance(o, Person)]

    def find(self, object_id):
        for area in (self.open, self.outside):
            if area.id == object_id:
                return area
        for o in self.walk():
            if o.id == object_id:
                return o
        return None

    def holds(self, container, person):
        """Whether the person stands in the container or below it."""
        o = person
        while o is not None:
            if o is container:
                return True
            o = o.parent
        return container is self
