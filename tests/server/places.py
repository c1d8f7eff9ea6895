"""Place lists of the scripted community: a table of places the control
lines set, answered to a client's place list request (message 25, with the
all-places flag: a part of the whole table; without: the short list of
special places and auditoriums) and sent whole as the old list (message 24),
to a client that asks for it (message 24: u32 sender, u32 value) or to every
client on a control line.

Control lines (PlacesControl):
  places N                       the table becomes N places
                                 http://places.example/pNNN titled "Place NNN",
                                 page places with 1 to 5 people of 20
  placeentry URL TYPE PEOPLE AUDIENCE CAPACITY KIND TITLE
                                 one more place at the top of the table (TYPE a
                                 type word such as 0x800, 0x880, 0x801, 0x840;
                                 KIND its kind flag)
  oldplaces                      message 24 with the whole table to every client

The server log shows "place list request from NAME: FIRST COUNT FLAG" and
"whole place list request from NAME: VALUE (N places)".
"""
from ndr import Writer, message

PLACE_LIST, PLACE_LIST_PAGE = 24, 25


def table_of(community):
    table = getattr(community, "place_table", None)
    if table is None:
        table = community.place_table = []
    return table


def has_bits(value, bits):
    return value & bits == bits


def write_record(w, place, place_id):
    """A place entry: type, name (its URL), title, capacity, id, audience,
    people, and the kind flag of the places with bits 0x840."""
    w.u16(place["type"]).string(place["url"]).string(place["title"]).u16(place["capacity"])
    w.u32(place_id).u32(place["audience"]).u16(place["people"])
    if has_bits(place["type"], 0x840):
        w.u8(place["kind"] or 1)


def short_list(table):
    return [p for p in table if has_bits(p["type"], 0x880) or (p["type"] & 0xFFF) == 0x801]


def counts(table):
    return sum(p["people"] for p in table), sum(p["audience"] for p in table)


def answer(community, member, r):
    """A client's request: u32 sender, u32 first, u32 count, bool all places."""
    r.u32()
    first, count, flag = r.u32(), r.u32(), r.u8()
    community.log("place list request from %s: %d %d %d" % (member.name.decode("latin-1"), first, count, flag))
    table = table_of(community)
    rows = table[first:first + count] if flag else short_list(table)
    people, audience = counts(table)
    w = Writer().u32(member.id).u32(first).u32(count).bool(flag)
    w.u32(len(table) if flag else len(rows)).u32(people).u32(audience).u32(len(rows))
    for index, place in enumerate(rows):
        write_record(w, place, 70000 + first + index)
    member.client.send(message(PLACE_LIST_PAGE, w.bytes()))


def whole_list(community, member_id):
    """Message 24: the whole table, each place with bits 0x840 followed by
    its end-of-instances flag."""
    table = table_of(community)
    people, audience = counts(table)
    w = Writer().u32(member_id).u32(0).u32(len(table))
    for index, place in enumerate(table):
        write_record(w, place, 70000 + index)
        if has_bits(place["type"], 0x840):
            w.bool(1)
    w.u32(len(table)).u32(people).u32(audience)
    return message(PLACE_LIST, w.bytes())


def answer_whole(community, member, r):
    """A client's request for the whole list: u32 sender, u32 value."""
    r.u32()
    value = r.u32()
    community.log("whole place list request from %s: %d (%d places)" % (
        member.name.decode("latin-1"), value, len(table_of(community))))
    member.client.send(whole_list(community, member.id))


class PlacesControl:
    def do_places(self, count):
        table = table_of(self.community)
        del table[:]
        for i in range(int(count)):
            table.append({"url": "http://places.example/p%03d" % i, "title": "Place %03d" % i, "type": 0x800,
                          "people": i % 5 + 1, "audience": 0, "capacity": 20, "kind": 0})

    def do_placeentry(self, url, place_type, people, audience, capacity, kind, title=""):
        table_of(self.community).insert(0, {"url": url, "title": title, "type": int(place_type, 0),
                                         "people": int(people), "audience": int(audience),
                                         "capacity": int(capacity), "kind": int(kind)})

    def do_oldplaces(self):
        for client in self.clients():
            client.send(whole_list(self.community, client.member.id))
