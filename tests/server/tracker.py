"""What the community offers the buddy tracker: member searches answered
with a record per matching member or bot (the buddy-list services are in
buddies.py), and control lines that hold a sign-on's or an
entry's answer until released.

  holdsignon / holdenter    the next sign-on's / entry's answer waits
  release                   the held answers go out now
  refuse-enter CODE         the next entry is denied with CODE (request 2)
"""
import search as search_lines
import world
from ndr import Writer, message

LOCATE_RESULT = 10
REQUEST_DENIED = 2
TRACKER_PERSON = 258


def is_tracker(person_type):
    return (person_type & ~0x80) == TRACKER_PERSON


def sign_on_password(person_type, data):
    """A tracker's sign-on data is the password's raw bytes; every other
    person type sends it as a string."""
    if is_tracker(person_type):
        return bytes(data.data)
    return data.string() if data.data else b""


def location_record(person):
    """A member search's record: the person, then where it stands."""
    place = person.place
    w = Writer().u32(person.id).u16(person.type).bool(0).string(person.name).u8(1)
    w.string(person.full_name).string(b"").string(b"").raw(person.address)
    private = place is not None and (place.type & 0x820) == 0x820
    address = b"" if place is None or private else place.url
    w.string(address).string(address)
    place_type = place.type if place is not None else world.PAGE_PLACE
    w.u16(place_type)
    if (place_type & 0x840) == 0x840:
        w.u8(1)
    w.u32(place.id if place is not None else 0)
    parent = person.parent
    group_type = parent.type if parent is not None else world.OUTSIDE_AREA
    w.string(getattr(parent, "name", b"") or b"").u16(group_type).bool(0)
    return w.u16(0).bytes()


def search(community, member, r, normalize):
    """Message 10: own id, request value, count, name, two flags."""
    r.u32()
    request = r.u32()
    count = r.u32()
    name = r.string()
    # The control line "searchfail none" (search.py) leaves the tracker's
    # searches unanswered too.
    plan = search_lines.plan_of(community)
    if plan.failures and plan.failures[0] == "none":
        plan.failures.pop(0)
        community.log("search from %s for %s: not answered" % (member.name.decode("latin-1"),
                                                              name.decode("latin-1")))
        return
    wanted = normalize(name)
    found = [p for p in list(community.members.values()) + list(community.bots.values())
             if normalize(p.name).startswith(wanted)][:count]
    community.log("search from %s for %s: %d found" % (member.name.decode("latin-1"), name.decode("latin-1"),
                                                      len(found)))
    body = Writer().u32(member.id).u32(request).string(name).u32(len(found))
    for person in found:
        body.raw(location_record(person))
    member.client.send(message(LOCATE_RESULT, body.bytes()))


class Holds:
    """Answers held back by the control lines."""

    def __init__(self):
        self.hold_sign_on = False
        self.hold_enter = False
        self.held = []
        self.refuse_enter = []  # codes denying the next entries

    def run_or_hold(self, kind, action):
        """Runs action now, or keeps it when its kind is held."""
        if kind == "signon" and self.hold_sign_on:
            self.hold_sign_on = False
            self.held.append(action)
            return True
        if kind == "enter" and self.hold_enter:
            self.hold_enter = False
            self.held.append(action)
            return True
        action()
        return False

    def release(self):
        held, self.held = self.held, []
        for action in held:
            action()
        return len(held)


def deny_entry(community, member):
    """Denies the member's entry when a refusal waits for one: True then."""
    refusals = holds_of(community).refuse_enter
    if not refusals:
        return False
    code = refusals.pop(0)
    member.client.request(member, member.id, REQUEST_DENIED, Writer().u16(code).bytes())
    community.log("entry of %s refused with %d" % (member.name.decode("latin-1"), code))
    return True


def holds_of(community):
    holds = getattr(community, "tracker_holds", None)
    if holds is None:
        holds = community.tracker_holds = Holds()
    return holds


class TrackerControl:
    """Control lines for the tracker's tests (mixed into control.Control)."""

    def do_holdsignon(self):
        holds_of(self.community).hold_sign_on = True

    def do_holdenter(self):
        holds_of(self.community).hold_enter = True

    def do_release(self):
        return "ok %d" % holds_of(self.community).release()

    def do_refuseenter(self, code):
        holds_of(self.community).refuse_enter.append(int(code))
