"""The outside-area query (message 21) of chat clients: who observes a
place from its outside area. The answer (message 21 back) carries status 0
and a record of the outside area with a record of each member standing
there, followed by the place's scripted observers, whom no client is shown
(they stand elsewhere in the community). Control lines:

  observer NAME URL [COMMUNITY]  an observer of the place at URL that only
                                 the query's answer lists (community number,
                                 default 2)
  failquery [STATUS]             the next answer carries STATUS (default 5)
                                 and an empty outside area

Every query is logged: "outside query from NAME for ID".
"""
import itertools

import room
import world
from ndr import Writer, message

OBJECT_INFO = 21
_ids = itertools.count(7000000)


def state_of(community):
    """The observers (url -> [(id, name, community)]) and the failure due."""
    if not hasattr(community, "observers"):
        community.observers = {}
        community.failing_query = None
    return community


def person_record(person_id, name, person_type, community_number):
    return (Writer().u32(person_id).u16(person_type).bool(0).string(name).u8(0).u16(0).u8(community_number)
            .string(b"").string(b"").string(b"").raw(b"\x7f\0\0\1").bytes())


def outside_record(place, extra):
    """The outside area's record: its members, then the extra records."""
    members = [m for m in place.outside.children if isinstance(m, world.Person)] if place else []
    children = [person_record(m.id, m.name, m.type & 0xff7f, getattr(m, "community", 1)) for m in members]
    children += extra
    w = Writer().u32(place.outside_id if place else 0).u16(world.OUTSIDE_AREA).bool(0).string(b"").u8(0).u16(0)
    w.u16(0).u32(len(children)).u32(0).u32(len(children))
    for child in children:
        w.raw(child)
    return w.bytes()


def answer(community, client, r):
    """Message 21 from a client: sender, value, place, second, third, object."""
    c = state_of(community)
    member = client.member
    r.u32()
    value = r.u32()
    place_id = r.u32()
    r.u16()
    r.u32()
    object_id = r.u32()
    if room.answer_seat_row(c, client, value, place_id, object_id):
        return
    c.log("outside query from %s for %d" % (member.name.decode("latin-1"), object_id))
    place = member.place
    status = 0
    extra = []
    if c.failing_query is not None:
        status, c.failing_query = c.failing_query, None
    elif place is not None:
        extra = [person_record(i, name, world.PERSON, number)
                 for i, name, number in c.observers.get(place.url, [])]
    body = Writer().u32(member.id).u32(status).u32(place_id).u16(0).u32(value)
    body.raw(outside_record(place if status == 0 else None, extra) if place is not None else outside_record(None, []))
    client.send(message(OBJECT_INFO, body.bytes()))


class ObserverControl:
    """The control lines of the outside-area query (mixed into Control)."""

    def do_observer(self, name, url, number="2"):
        c = state_of(self.community)
        observer_id = next(_ids)
        c.observers.setdefault(url.encode("latin-1"), []).append((observer_id, name.encode("latin-1"), int(number)))
        return "ok %d" % observer_id

    def do_failquery(self, status="5"):
        state_of(self.community).failing_query = int(status)
