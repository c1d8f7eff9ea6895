"""Member searches of chat clients (message 10): the community answers with
a location record for each member and bot whose name matches, telling
where each one stands (place type, group type and name, group flag), so
that a client can find a member by name, see a seat row or refuse a member
on an auditorium stage.

Query: own id, request number, count (0: no limit), name, case-sensitive
flag, exact-match flag. Names are compared without white space; without
the case-sensitive flag ASCII letters are lowered first; without the
exact-match flag a name matches when it starts with the searched text.

Control lines (mixed into control.Control):

  searchanswer RECORD ...        the next search is answered with these
                                 records instead; RECORD is
                                 NAME[:PLACETYPE[:GROUPTYPE[:FLAG[:GROUP]]]]
                                 (defaults 0x802, 1024, 0, no group name), so
                                 several spellings of one name can be
                                 answered; "%20" in NAME is a blank; "-"
                                 alone: no record at all
  botcommunity NAME NUMBER       the community number a bot's records carry
  searchfail MODE [COUNT]        the next search's answer (the next COUNT
                                 searches' answers) fails: "none" sends
                                 nothing, "cut" sends it cut inside a record
                                 (a client refuses it, as any cut message);
                                 "none" leaves the tracker's searches
                                 unanswered too (tracker.py)
"""
import itertools

import world
from ndr import Writer, message

LOCATE_RESULT = 10
SEAT_ROW = 519
DEFAULT_COMMUNITY = 1

# Ids of scripted records naming nobody the community knows.
_scripted_ids = itertools.count(90000)


def _letters(name, case_sensitive):
    name = bytes(c for c in name if c not in b" \t\r\n\v\f")
    if case_sensitive:
        return name
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name)


def matches(name, wanted, case_sensitive, exact):
    have = _letters(name, case_sensitive)
    want = _letters(wanted, case_sensitive)
    return have == want if exact else have.startswith(want)


def where(person):
    """(place type, place, group type, group name, group flag) of a person.
    The group flag is set for those away from an auditorium's stage (the
    open area), that is in a seat row or outside."""
    place = person.place
    parent = person.parent
    place_type = place.type if place is not None else world.PAGE_PLACE
    group_type = parent.type if parent is not None else world.OUTSIDE_AREA
    group_name = getattr(parent, "name", b"") or b""
    on_stage = place is not None and parent is place.open
    return place_type, place, group_type, group_name, not on_stage


def location_record(person_id, person_type, name, community, full_name, address, place_type, place,
                    group_type, group_name, group_flag, location=b"", email=b""):
    w = Writer().u32(person_id).u16(person_type).bool(0).string(name).u8(community)
    w.string(full_name).string(location).string(email).raw(address)
    private = (place_type & 0x820) == 0x820
    url = b"" if place is None or private else place.url
    w.string(url).string(url).u16(place_type)
    if (place_type & 0x840) == 0x840:
        w.u8(1)
    w.u32(place.id if place is not None else 0)
    w.string(group_name).u16(group_type).bool(1 if group_flag else 0)
    return w.u16(0).bytes()


def record_of(person):
    place_type, place, group_type, group_name, group_flag = where(person)
    return location_record(person.id, person.type, person.name, getattr(person, "community", DEFAULT_COMMUNITY),
                           person.full_name, person.address, place_type, place, group_type, group_name, group_flag,
                           getattr(person, "location", b""), getattr(person, "email", b""))


def scripted_record(community, spec):
    """A record from a control line's NAME[:PLACETYPE[:GROUPTYPE[:FLAG[:GROUP]]]]."""
    parts = spec.split(":")
    name = parts[0].replace("%20", " ").encode("latin-1")
    place_type = int(parts[1], 0) if len(parts) > 1 and parts[1] else world.PAGE_PLACE
    group_type = int(parts[2], 0) if len(parts) > 2 and parts[2] else world.OPEN_AREA
    group_flag = int(parts[3], 0) if len(parts) > 3 and parts[3] else 0
    group_name = parts[4].encode("latin-1") if len(parts) > 4 else b""
    key = _letters(name, False)
    known = community.members.get(key) or community.bots.get(key)
    person_id = known.id if known is not None else next(_scripted_ids)
    person_type = known.type if known is not None else world.PERSON
    number = getattr(known, "community", DEFAULT_COMMUNITY)
    place = known.place if known is not None else None
    if place is None:
        place = world.Place(0, b"http://search.example/", place_type)
    return location_record(person_id, person_type, name, number, b"", b"\x7f\0\0\1", place_type, place,
                           group_type, group_name, group_flag)


class Plan:
    """What the next searches get in place of the community's own answer."""

    def __init__(self):
        self.records = []  # lists of records, one list per coming search
        self.failures = []  # "none" or "cut", one per coming search


def plan_of(community):
    plan = getattr(community, "search_plan", None)
    if plan is None:
        plan = community.search_plan = Plan()
    return plan


def answer(community, member, r):
    """Answers a chat client's message 10."""
    r.u32()
    request = r.u32()
    count = r.u32()
    name = r.string()
    case_sensitive = r.u8()
    exact = r.u8()
    plan = plan_of(community)
    who = member.name.decode("latin-1")
    if plan.failures:
        mode = plan.failures.pop(0)
        if mode == "none":
            community.log("search from %s for %s: not answered" % (who, name.decode("latin-1")))
            return
    else:
        mode = None
    if plan.records:
        records = plan.records.pop(0)
    else:
        found = [p for p in list(community.members.values()) + list(community.bots.values())
                 if matches(p.name, name, case_sensitive, exact)]
        if count:
            found = found[:count]
        records = [record_of(p) for p in found]
    community.log("search from %s for %s (case %d, exact %d): %d found" % (
        who, name.decode("latin-1"), case_sensitive, exact, len(records)))
    head = Writer().u32(member.id).u32(request).string(name).u32(len(records)).bytes()
    data = head + b"".join(records)
    if mode == "cut":
        # Five bytes into the first record, or inside the count without one.
        data = data[:len(head) + 5] if records else head[:-2]
    member.client.send(message(LOCATE_RESULT, data))


class SearchControl:
    """Control lines for member searches (mixed into control.Control)."""

    def do_searchanswer(self, records):
        specs = records.split()
        answer_records = [] if specs == ["-"] else [scripted_record(self.community, s) for s in specs]
        plan_of(self.community).records.append(answer_records)
        return "ok %d" % len(answer_records)

    def do_botcommunity(self, name, number):
        self.bot(name).community = int(number, 0)

    def do_searchfail(self, mode="none", count="1"):
        if mode not in ("none", "cut"):
            return "error mode none or cut"
        plan_of(self.community).failures.extend([mode] * int(count))
