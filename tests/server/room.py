"""What the chat client's room view asks of the community: person
attributes (object requests 19 and 20) and picture versions (22) relayed to
the others in the place, pictures fetched (21), alerts (18) passed to the
member alerted, the one-on-one invitation (10) that makes a 514 group, and
the ejects (25, 26) logged with their fields. The control lines pattr,
unpattr and picture give bots the same. Auditorium seat rows: see below.
"""
import world
from ndr import Writer, message
from world import write_key

INVITE, ATTENTION, SET_ATTRIBUTE, REMOVE_ATTRIBUTE, FETCH, DATA_VERSION = 10, 18, 19, 20, 21, 22
EJECT_FROM_GROUP, SEND_TO_OPEN_AREA = 25, 26
OBJECT_INFO = 21
ONE_ON_ONE = 514
TOUR, GAME = 513, 518


def text_of(b):
    return b.decode("latin-1")


def read_attribute(r):
    """(id, kind, value) of one attribute as a client writes it."""
    head = r.u8()
    kind = head & 0x7F
    attr_id = r.u16()
    if kind == world.TEXT:
        value = r.string()
    elif kind == world.OCTETS:
        value = r._take(r.u32())
    elif kind == world.U32:
        value = r.u32()
    elif kind == world.U16:
        value = r.u16()
    elif kind in (world.BYTE, world.BOOL):
        value = r.u8()
    else:
        raise ValueError("attribute kind %d" % kind)
    return attr_id, kind, value


def describe(value):
    return text_of(value) if isinstance(value, bytes) else str(value)


def key_text(key):
    if key[0] == 2:
        return " at %d,%d" % (key[1], key[2])
    if key[0] == 1:
        return " slot %d" % key[1]
    return ""


def tell_others(community, member, target_id, code, args):
    place = member.place
    if place is None:
        return
    for other in place.persons():
        if other.client is not None and other is not member:
            other.client.request(other, target_id, code, args)


def set_person_attribute(community, person, attr_id, kind, value, but=None):
    person.attributes[attr_id] = (kind, value)
    args = world.write_attribute(Writer(), attr_id, kind, value).bytes()
    if person.place is not None:
        for other in person.place.persons():
            if other.client is not None and other is not but:
                other.client.request(other, person.id, SET_ATTRIBUTE, args)


def remove_person_attribute(community, person, attr_id, but=None):
    # Only an attribute the person has is removed for the others: theirs
    # would refuse the removal of one they never had.
    if person.attributes.pop(attr_id, None) is None:
        return
    if person.place is not None:
        for other in person.place.persons():
            if other.client is not None and other is not but:
                other.client.request(other, person.id, REMOVE_ATTRIBUTE, Writer().u16(attr_id).bytes())


def set_person_picture(community, person, data, but=None):
    """A new picture version offered (data None: withdrawn)."""
    person.data = data
    person.version = (person.version + 1) & 0xFF
    args = Writer().u8(person.version).bool(data is not None).bytes()
    if person.place is not None:
        for other in person.place.persons():
            if other.client is not None and other is not but:
                other.client.request(other, person.id, DATA_VERSION, args)


class FetchHold:
    """Fetch answers kept back by the control lines."""

    def __init__(self):
        self.holding = 0
        self.held = []

    def answer(self, community, who, action):
        if self.holding:
            self.holding -= 1
            self.held.append((who, action))
            community.log("fetch of %s held" % who)
            return
        action()
        community.log("fetch of %s answered" % who)

    def release(self, community):
        held, self.held = self.held, []
        for who, action in held:
            action()
            community.log("fetch of %s answered" % who)
        return len(held)


def fetch_hold(community):
    hold = getattr(community, "room_fetch_hold", None)
    if hold is None:
        hold = community.room_fetch_hold = FetchHold()
    return hold


def skip_group_body(r):
    """Reads a group body as a client writes it; its bytes."""
    start = r.pos
    full = r.u8()
    r.string()
    r.u8()
    offered = r.u8()
    if offered and full:
        r._take(r.u32())
    from community import skip_attributes
    skip_attributes(r, full)
    r.u16()
    r.u16()
    return r.data[start:r.pos]


def read_group_body(r):
    """(bytes, name, data, attributes, capacity, flags) of a group body as a
    client writes it."""
    start = r.pos
    full = r.u8()
    name = r.string()
    r.u8()
    offered = r.u8()
    data = r._take(r.u32()) if offered and full else None
    attributes = {}
    for _ in range(r.u16()):
        head = r.pos
        if (r.data[head] & 0x80) and not full:
            r.u8()
            r.u16()
            continue
        attr_id, kind, value = read_attribute(r)
        attributes[attr_id] = (kind, value)
    capacity = r.u16()
    flags = r.u16()
    return r.data[start:r.pos], name, data, attributes, capacity, flags


def create_group(community, member, r, body, name, data, attributes, capacity, flags, group_type, number):
    """A tour or game group a member starts: made around the member, who
    leads it, where the member stands."""
    key = world.read_key(r)
    place = member.place
    parent = member.parent
    if place is None or parent is None or parent is not place.open:
        community.log("group request from %s refused: not in the chat room" % text_of(member.name))
        return
    group = world.Container(next(community.ids), group_type, name, capacity, flags)
    group.attributes = dict(attributes)
    group.data = data
    group.key = key
    community.detach(member)
    member.key = (1, 1)
    member.parent = group
    group.children.append(member)
    group.leader = member
    group.parent = parent
    group.place = place
    parent.children.append(group)
    community.groups["group%d" % group.id] = group
    args = Writer().raw(body).u16(group_type).u32(group.id).u16(number).bool(0)
    write_key(args, key)
    for person in place.persons():
        if person.client is not None:
            person.client.request(person, member.id, INVITE, args.bytes())
    listed = " ".join("%d=%s" % (i, describe(v[1]) if v[0] != world.OCTETS else "%d bytes" % len(v[1]))
                      for i, v in sorted(attributes.items()))
    community.log("group %d %s of %s (type %d, capacity %d%s) attributes %s" % (
        group.id, text_of(name), text_of(member.name), group_type, capacity,
        ", picture %d bytes" % len(data) if data is not None else "", listed))


def invite(community, member, r):
    body, name, data, attributes, capacity, flags = read_group_body(r)
    group_type = r.u16()
    r.u32()
    number = r.u16()
    if not r.u8():
        if group_type in (TOUR, GAME):
            create_group(community, member, r, body, name, data, attributes, capacity, flags, group_type, number)
            return
        community.log("group request from %s without another person" % text_of(member.name))
        return
    other = community.find(r.u32())
    place = member.place
    if other is None or place is None or other.place is not place:
        community.log("one-on-one from %s refused: no such person" % text_of(member.name))
        return
    group = world.Container(next(community.ids), group_type, capacity=2, flags=world.DISSOLVE_ONE_LEFT)
    group.name = b"pair"
    parent = other.parent
    group.key = other.key
    community.detach(other)
    community.detach(member)
    other.key = (1, 1)
    member.key = (1, 2)
    for person in (other, member):
        person.parent = group
        group.children.append(person)
    group.leader = other
    group.parent = parent
    group.place = place
    parent.children.append(group)
    community.groups["pair%d" % group.id] = group
    args = Writer().raw(body).u16(group_type).u32(group.id).u16(number).bool(1).u32(other.id).bytes()
    for person in place.persons():
        if person.client is not None:
            person.client.request(person, member.id, INVITE, args)
    community.log("one-on-one %d of %s and %s (type %d)" % (group.id, text_of(member.name), text_of(other.name),
                                                           group_type))


def handle(community, member, target_id, code, r):
    """True when the object request was one of the room view's."""
    place = member.place
    target = place.find(target_id) if place is not None else None
    name = text_of(member.name)
    if code == SET_ATTRIBUTE:
        attr_id, kind, value = read_attribute(r)
        community.log("attribute %d of %s set to %s" % (attr_id, name, describe(value)))
        if target is member:
            set_person_attribute(community, member, attr_id, kind, value, but=member)
        return True
    if code == REMOVE_ATTRIBUTE:
        attr_id = r.u16()
        community.log("attribute %d of %s removed" % (attr_id, name))
        if target is member:
            remove_person_attribute(community, member, attr_id, but=member)
        return True
    if code == DATA_VERSION:
        r.u8()
        has = r.u8()
        data = r._take(r.u32()) if has else None
        community.log("picture of %s: %s" % (name, "%d bytes" % len(data) if data is not None else "none"))
        set_person_picture(community, member, data, but=member)
        return True
    if code == FETCH:
        number = r.u16()
        who = text_of(target.name) if target is not None else str(target_id)
        community.log("fetch of %s by %s number=%d" % (who, name, number))
        w = Writer().u16(number)
        data = getattr(target, "data", None)
        if data is not None:
            w.octets(data)
        fetch_hold(community).answer(community, who,
                                     lambda: member.client.request(member, target_id, FETCH, w.bytes()))
        return True
    if code == ATTENTION:
        alerted = r.u32()
        who = community.find(alerted)
        community.log("alert from %s to %s" % (name, text_of(who.name) if who else str(alerted)))
        if who is not None and who.client is not None:
            who.client.request(who, member.id, ATTENTION, Writer().u32(who.id).bytes())
        return True
    if code == INVITE:
        invite(community, member, r)
        return True
    if code == EJECT_FROM_GROUP:
        group_id = r.u32()
        key = world.read_key(r)
        who = text_of(target.name) if target is not None else str(target_id)
        community.log("eject of %s from group %d by %s%s" % (who, group_id, name, key_text(key)))
        return True
    if code == MOVE_WITH_VALUE:
        destination = r.u32()
        seat = r.u16()
        number = r.u16()
        row = place.find(destination) if place is not None else None
        if not seat_move(community, member, row, seat, number):
            community.log("%s asked to move into %d with %d" % (name, destination, seat))
        return True
    if code == SEND_TO_OPEN_AREA:
        area = r.u32()
        who = text_of(target.name) if target is not None else str(target_id)
        community.log("eject of %s to open area %d by %s" % (who, area, name))
        return True
    return False


# -- auditorium seat rows ---------------------------------------------------
#
# An auditorium's rows are groups of type 519 whose ids follow the outside
# area's (row i: outside id + i + 1), named the audience prefix and i + 1.
# A move into a row takes the seat asked for (its key number, or the value
# of request 7), or the first free one; a taken seat is refused with 310, a
# full row with 302. A row query (message 21 for a row's id) is answered
# with status 21 and the row's record with its seated members.

SEAT_ROW = 519
MOVE_WITH_VALUE, REQUEST_REFUSED = 7, 9
SEAT_TAKEN, ROW_FULL = 310, 302
SEAT_ROW_STATUS = 21


def make_seat_rows(community, place, rows, seats, prefix):
    """The place's audience values and its rows in the open area; the rows
    are also the control lines' groups by their names."""
    place.audience = (rows, seats, prefix)
    made = []
    for i in range(rows):
        row_id = place.outside_id + i + 1
        if place.find(row_id) is not None:
            continue
        row = world.Container(row_id, SEAT_ROW, prefix + b" %d" % (i + 1), seats, 0)
        community.groups[row.name.decode("latin-1")] = row
        community.appear(row, place.open)
        made.append(row)
    return made


def seat_move(community, member, row, seat, number):
    """A member's move into a seat row: True when it was one (done or refused)."""
    if not isinstance(row, world.Container) or row.type != SEAT_ROW:
        return False
    taken = {c.key[1] for c in row.children if c.key[0] == 1 and c is not member}
    others = [c for c in row.children if c is not member]
    code = 0
    if len(others) >= row.capacity:
        code = ROW_FULL
    elif seat and (seat in taken or seat > row.capacity):
        code = SEAT_TAKEN
    if code:
        community.log("%s refused seat %d of %s with %d" % (text_of(member.name), seat, text_of(row.name), code))
        member.client.request(member, member.id, REQUEST_REFUSED,
                              Writer().u16(code).u32(row.id).u16(number or 1).bytes())
        return True
    if not seat:
        seat = next(n for n in range(1, row.capacity + 1) if n not in taken)
    community.move(member, row, (1, seat))
    community.log("%s moved to %d%s" % (text_of(member.name), row.id, key_text((1, seat))))
    community.log("%s took seat %d of %s" % (text_of(member.name), seat, text_of(row.name)))
    return True


def seat_row_record(row):
    """A row's record as message 21 carries it: its members with their seats."""
    children = []
    for m in row.children:
        if isinstance(m, world.Person):
            w = Writer().u32(m.id).u16(m.type & 0xff7f).bool(0).string(m.name)
            write_key(w, m.key)
            w.u16(0).u8(getattr(m, "community", 1)).string(b"").string(b"").string(b"").raw(m.address)
            children.append(w.bytes())
    w = Writer().u32(row.id).u16(SEAT_ROW).bool(0).string(row.name).u8(0).u16(0)
    w.u16(row.capacity).u32(len(children)).u32(0).u32(len(children))
    for child in children:
        w.raw(child)
    return w.bytes()


def answer_seat_row(community, client, value, place_id, object_id):
    """Message 21 for a seat row: True when answered."""
    place = client.member.place
    row = place.find(object_id) if place is not None else None
    if not isinstance(row, world.Container) or row.type != SEAT_ROW:
        return False
    community.log("row query from %s for %d" % (text_of(client.member.name), object_id))
    body = Writer().u32(client.member.id).u32(SEAT_ROW_STATUS).u32(place_id).u16(0).u32(value)
    client.send(message(OBJECT_INFO, body.raw(seat_row_record(row)).bytes()))
    return True


class SeatControl:
    """Control lines of auditorium seats (mixed into control.Control):

      seatrows URL ROWS SEATS PREFIX     the place's rows, as above; answers
                                         "ok FIRSTID"
    """

    def do_seatrows(self, url, rows, seats, prefix):
        place = self.place(url)
        make_seat_rows(self.community, place, int(rows), int(seats), prefix.encode("latin-1"))
        return "ok %d" % (place.outside_id + 1)
