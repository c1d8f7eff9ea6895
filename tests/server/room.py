"""What the chat client's room view asks of the community: person
attributes (object requests 19 and 20) and picture versions (22) relayed to
the others in the place, pictures fetched (21), alerts (18) passed to the
member alerted, the one-on-one invitation (10) that makes a 514 group, and
the ejects (25, 26) logged with their fields. The control lines pattr,
unpattr and picture give bots the same.
"""
import world
from ndr import Writer
from world import write_key

INVITE, ATTENTION, SET_ATTRIBUTE, REMOVE_ATTRIBUTE, FETCH, DATA_VERSION = 10, 18, 19, 20, 21, 22
EJECT_FROM_GROUP, SEND_TO_OPEN_AREA = 25, 26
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
    if code == SEND_TO_OPEN_AREA:
        area = r.u32()
        who = text_of(target.name) if target is not None else str(target_id)
        community.log("eject of %s to open area %d by %s" % (who, area, name))
        return True
    return False
