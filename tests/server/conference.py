"""The conference-room service (334) for trackers.

Rooms are known by their full name; each gets an id when first joined. A
JOIN with room id 0 creates the room or enters it: the joiner gets Joined
(type 4) with its request's reference echoed and the other members, the
others get Entered (6). SEND gives Sent (8) to the others, LEAVE gives Left
(7) to the others, INVITE gives Invited (3) to each invitee (the message
first, the room's full name second). The tracker's tests announce the
service once signed on with "service-add 7334 334".

Every request is logged as
  "conference JOIN from NAME request=R room=ID name=HEX"
  "conference SEND from NAME room=ID text=TEXT"
  "conference LEAVE from NAME room=ID"
  "conference INVITE from NAME room=ID ids=A,B message=TEXT"

Control lines (BOT a bot of the community, NAME a room's full name with
"\\n" for a line feed, "\\x1e" for character 30 and "\\x20" for a space):
  room-join BOT NAME             the bot enters (or creates) the room
  room-say BOT NAME TEXT         the bot's line to the room
  room-invite BOT NAME MEMBER TEXT   the bot invites a member (by name)
  room-leave BOT NAME            the bot leaves the room
  room-deny join|send REASON     the next JOIN or SEND is denied with REASON
  room-hold                      the next JOIN waits for room-release for its answer
  room-release                   answers the JOIN held
  room-state NAME                "ok id=ID members=a,b"
  room-crowd NAME COUNT          COUNT people nobody signed on as (ids from
                                 700000, names guestN) enter the room: an
                                 Entered event each to every member; "ok COUNT"
"""
import itertools

from ndr import Reader, Writer, ShortInput

CONFERENCE = 334
INVITE, JOIN, LEAVE, SEND = 3, 4, 7, 8
INVITED, JOINED, JOIN_DENIED, ENTERED, LEFT, SENT, SEND_DENIED = 3, 4, 5, 6, 7, 8, 9


def text_of(b):
    return b.decode("latin-1")


def room_name(text):
    """A control line's room name: "\\n", "\\x1e" and "\\x20" stand for the bytes."""
    return text.replace("\\n", "\n").replace("\\x1e", "\x1e").replace("\\x20", " ").encode("latin-1")


class Room:
    def __init__(self, room_id, name):
        self.id = room_id
        self.name = name
        self.members = []  # persons, in the order they entered


class ConferenceState:
    def __init__(self):
        self.rooms = {}  # full name -> Room
        self.ids = itertools.count(9001)
        self.deny = {}   # "join" / "send" -> reason for the next one
        self.hold = False  # the next JOIN waits for room-release
        self.held = None   # (room, member, reference) of the JOIN waiting


def state_of(community):
    state = getattr(community, "conference_state", None)
    if state is None:
        state = community.conference_state = ConferenceState()
    return state


def room_by_id(community, room_id):
    return next((r for r in state_of(community).rooms.values() if r.id == room_id), None)


def room_named(community, name):
    state = state_of(community)
    room = state.rooms.get(name)
    if room is None:
        room = state.rooms[name] = Room(next(state.ids), name)
    return room


def member_ref(w, person):
    return w.u32(person.id).u32(0).string(person.name)


def send_event(community, person, kind, body, reference=0):
    import buddies
    if getattr(person, "client", None) is None:
        return
    buddies.send_service(community, person, CONFERENCE, kind, body=body, reference=reference)


def enter(community, room, person, reference=0):
    """The person joins the room: Joined to it, Entered to the others."""
    others = [p for p in room.members if p is not person]
    if person not in room.members:
        room.members.append(person)
    w = Writer().u32(0).u32(room.id).string(room.name).u32(len(others))
    for p in others:
        member_ref(w, p)
    send_event(community, person, JOINED, w.bytes(), reference)
    for p in others:
        send_event(community, p, ENTERED, member_ref(Writer().u32(room.id), person).bytes())


def say(community, room, person, text, block=b""):
    for p in room.members:
        if p is not person:
            send_event(community, p, SENT, Writer().u32(room.id).u32(person.id).string(text).octets(block).bytes())


def leave(community, room, person):
    if person in room.members:
        room.members.remove(person)
    for p in room.members:
        send_event(community, p, LEFT, Writer().u32(room.id).u32(person.id).bytes())


def invite(community, room, inviter, invitee, message_text):
    w = Writer().u32(room.id).string(room.name)
    member_ref(w, inviter).string(message_text).string(room.name)
    send_event(community, invitee, INVITED, w.bytes())


def person_by_id(community, person_id):
    for p in list(community.members.values()) + list(community.bots.values()):
        if p.id == person_id:
            return p
    return None


def service_message(community, member, kind, data, reference):
    """A tracker's request to 334."""
    name = text_of(member.name)
    state = state_of(community)
    r = Reader(data)
    try:
        if kind == JOIN:
            r.u32()
            room_id = r.u32()
            full = r.string()
            community.log("conference JOIN from %s request=%d room=%d name=%s" % (name, reference, room_id,
                                                                                 full.hex()))
            reason = state.deny.pop("join", None)
            if reason is not None:
                body = Writer().u32(room_id).string(full).u8(reason).bytes()
                send_event(community, member, JOIN_DENIED, body, reference)
                return
            room = room_by_id(community, room_id) if room_id else room_named(community, full)
            if room is not None and state.hold:
                state.hold, state.held = False, (room, member, reference)
            elif room is not None:
                enter(community, room, member, reference)
        elif kind == SEND:
            room_id = r.u32()
            text = r.string()
            block = r._take(r.u32())
            community.log("conference SEND from %s room=%d text=%s" % (name, room_id, text_of(text)))
            reason = state.deny.pop("send", None)
            if reason is not None:
                send_event(community, member, SEND_DENIED, Writer().u32(room_id).u8(reason).bytes())
                return
            room = room_by_id(community, room_id)
            if room is not None:
                say(community, room, member, text, block)
        elif kind == LEAVE:
            room_id = r.u32()
            community.log("conference LEAVE from %s room=%d" % (name, room_id))
            room = room_by_id(community, room_id)
            if room is not None:
                leave(community, room, member)
        elif kind == INVITE:
            room_id = r.u32()
            message_text = r.string()
            ids = [r.u32() for _ in range(r.u32())]
            community.log("conference INVITE from %s room=%d ids=%s message=%s" % (
                name, room_id, ",".join(map(str, ids)), text_of(message_text)))
            room = room_by_id(community, room_id)
            for i in ids:
                invitee = person_by_id(community, i)
                if room is not None and invitee is not None:
                    invite(community, room, member, invitee, message_text)
        else:
            community.log("conference %d from %s: unknown" % (kind, name))
    except ShortInput:
        community.log("conference: short message from %s: %s" % (name, data.hex()))


class ConferenceControl:
    """Control lines of the conference service (mixed into control.Control)."""

    def do_roomjoin(self, bot, name):
        c = self.community
        room = room_named(c, room_name(name))
        enter(c, room, self.bot(bot))

    def do_roomsay(self, bot, name, text):
        c = self.community
        say(c, room_named(c, room_name(name)), self.bot(bot), text.encode("latin-1"))

    def do_roominvite(self, bot, name, member, text):
        c = self.community
        room = room_named(c, room_name(name))
        person = self.bot(bot)
        if person not in room.members:
            room.members.append(person)
        invite(c, room, person, self.person(member), text.encode("latin-1"))

    def do_roomleave(self, bot, name):
        c = self.community
        leave(c, room_named(c, room_name(name)), self.bot(bot))

    def do_roomdeny(self, what, reason):
        state_of(self.community).deny[what] = int(reason)

    def do_roomhold(self):
        state_of(self.community).hold = True

    def do_roomrelease(self):
        state = state_of(self.community)
        if state.held is None:
            return "error nothing held"
        room, member, reference = state.held
        state.held = None
        enter(self.community, room, member, reference)

    def do_roomcrowd(self, name, count):
        c = self.community
        room = room_named(c, room_name(name))
        for n in range(int(count)):
            guest = Writer().u32(room.id).u32(700000 + n).u32(0).string(b"guest%d" % n).bytes()
            for p in room.members:
                send_event(c, p, ENTERED, guest)
        return "ok %d" % int(count)

    def do_roomstate(self, name):
        room = state_of(self.community).rooms.get(room_name(name))
        if room is None:
            return "ok none"
        return "ok id=%d members=%s" % (room.id, ",".join(text_of(p.name) for p in room.members))
