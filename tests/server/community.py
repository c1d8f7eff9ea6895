"""A small community behind the scripted server's "community" step: sign-on,
places entered by URL, members joining, leaving and moving, chat relayed to
the members of a place, whispers and their refusals, notices, and the
server's ways of ending a binding or a whole connection.

    --script "greet+hello+community[:NAME=PASSWORD,...]"

With users listed only they may sign on, each with its password; without,
any well-formed name may. One Community is shared by every connection of a
server. Chat lines starting with '!' are commands to the server, for the
tests: "!notice TEXT" (message 16 to everyone in the place), "!end CODE"
(message 14 ends the sender's binding), "!error CODE" (message 3, then the
connection closes), "!garbage" (a message 16 cut short, which the client
must refuse).

Sign-on refusals (message 14 with person id 0): 103 bad name, 104 unknown
name, 105 wrong password; a second sign-on of one name ends the first
binding with 108. A whisper to nobody signed on is refused with 301.
"""
import itertools
import threading

import wire
from ndr import Reader, Writer, message, read_header, ShortInput
from peer import Closed

WHISPER, WHISPER_REFUSED, SIGN_ON, SIGN_ON_REPLY, SIGN_ON_BODY = 5, 6, 11, 12, 13
BINDING_END, OBJECT_REQUEST, NOTICE, ERROR = 14, 15, 16, 3
PERSON, GROUP, PLACE = 0x100, 0x200, 0x802
ENTER, ENTERED, APPEARED, REMOVED, MOVED, DATA = 0, 1, 4, 5, 6, 17
OPEN_CAPACITY = 2000
NO_SUCH_MEMBER = 301


def normalize(name):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name if c not in b" \t\r\n\v\f")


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


def read_community(r):
    return ("number", r.u8()) if r.u8() else ("name", r.string())


def write_community(w, community):
    if community[0] == "number":
        w.bool(1).u8(community[1])
    else:
        w.bool(0).string(community[1])


def skip_attributes(r, full):
    for _ in range(r.u16()):
        head = r.u8()
        kind = head & 0x7F
        r.u16()
        if (head & 0x80) and not full:
            continue
        if kind == 0:
            r.string()
        elif kind == 1:
            r._take(r.u32())
        elif kind == 2:
            r.u32()
        elif kind == 3:
            r.u16()
        elif kind in (4, 5):
            r.u8()
        else:
            raise ShortInput()


class Member:
    """One signed-on person: its connection, binding and where it stands."""

    def __init__(self, client, person_id, name, binding):
        self.client = client
        self.id = person_id
        self.name = name
        self.binding = binding
        self.full_name = b""
        self.address = client.address
        self.place = None
        self.key = (0,)

    def wire(self):
        """Type word and wire form as a member of the open area."""
        w = Writer().u16(PERSON).u32(self.id)
        write_key(w, self.key)
        w.bool(0).string(self.name).u8(0).bool(0).u16(0)
        w.string(self.full_name).string(b"").string(b"").string(b"").raw(self.address)
        return w.u8(1).u16(0).bytes()

    def record(self):
        """The sender record of a whisper."""
        return Writer().u32(self.id).u16(PERSON).string(self.name).u8(1).raw(self.address).bytes()


class Place:
    def __init__(self, place_id, url):
        self.id = place_id
        self.outside_id = place_id + 1
        self.open_id = place_id + 2
        self.url = url
        self.members = []


class Community:
    def __init__(self, users, log):
        self.users = users
        self.log = log
        self.lock = threading.RLock()
        self.ids = itertools.count(1000)
        self.place_ids = itertools.count(50000, 10)
        self.places = {}
        self.members = {}  # normalized name -> Member

    # -- places ------------------------------------------------------------
    def place_for(self, url):
        place = self.places.get(url)
        if place is None:
            place = self.places[url] = Place(next(self.place_ids), url)
        return place

    def leave_place(self, member, reason):
        place = member.place
        if place is None:
            return
        place.members.remove(member)
        member.place = None
        for other in place.members:
            other.client.request(other, member.id, REMOVED, Writer().string(reason).bytes())

    def enter_place(self, member, url, key, community):
        self.leave_place(member, b"left for another place")
        place = self.place_for(url)
        status = 0 if key[0] == 2 and len(place.members) < OPEN_CAPACITY else 1
        member.key = key if status == 0 else (0,)
        w = Writer().string(url).bool(key[0] != 0)
        if key[0] != 0:
            write_key(w, key)
        write_community(w, community)
        w.u32(place.id).u16(PLACE).u32(place.outside_id)
        w.u32(place.open_id).u8(0)  # the open area: id, no key
        w.bool(0).string(b"").u8(0).bool(0).u16(0).u16(OPEN_CAPACITY).u16(0)
        w.u16(len(place.members))
        for other in place.members:
            w.raw(other.wire())
        w.bool(0).u16(status).string(b"welcome to " + url)
        member.client.request(member, member.id, ENTERED, w.bytes())
        if status != 0:
            return
        for other in place.members:
            other.client.request(other, place.open_id, APPEARED, member.wire())
        place.members.append(member)
        member.place = place
        member.client.send(message(NOTICE, Writer().u32(member.id).string(b"entered " + url).bytes()))
        self.log("%s entered %s" % (member.name.decode("latin-1"), url.decode("latin-1")))

    # -- sign-on -----------------------------------------------------------
    def sign_on(self, client, binding, name, password):
        key = normalize(name)
        refusal = 0
        if not key or len(key) > 32:
            refusal = 103
        elif self.users and key not in self.users:
            refusal = 104
        elif self.users and self.users[key] != password:
            refusal = 105
        if refusal:
            self.log("sign-on of %r refused with %d" % (name, refusal))
            client.send(message(BINDING_END, Writer().u16(binding).u32(0).u16(refusal).bytes()))
            return None
        old = self.members.get(key)
        if old is not None:
            self.end_binding(old, 108)
        member = Member(client, next(self.ids), name, binding)
        self.members[key] = member
        reply = Writer().u16(binding).u32(member.id).string(name).u16(PERSON)
        reply.u32(1).u32(2).u32(3).u16(1).u16(0).string(b"")
        client.send(message(SIGN_ON_REPLY, reply.bytes()))
        self.log("%s signed on as %d" % (name.decode("latin-1"), member.id))
        return member

    def sign_off(self, member, reason):
        self.leave_place(member, reason)
        if self.members.get(normalize(member.name)) is member:
            del self.members[normalize(member.name)]
        member.client.member = None

    def end_binding(self, member, code):
        member.client.send(message(BINDING_END, Writer().u16(member.binding).u32(member.id).u16(code).bytes()))
        self.sign_off(member, b"binding ended")

    def find(self, person_id):
        for member in self.members.values():
            if member.id == person_id:
                return member
        return None

    # -- what members send -------------------------------------------------
    def whisper(self, member, text, data, addressee_id):
        addressee = self.find(addressee_id)
        if addressee is None:
            member.client.send(message(WHISPER_REFUSED, Writer().u32(member.id).u32(addressee_id)
                                       .u16(NO_SUCH_MEMBER).bytes()))
            return
        body = Writer().u32(addressee.id).string(text).octets(data).raw(member.record()).string(b"")
        addressee.client.send(message(WHISPER, body.bytes()))

    def data(self, member, destination, number, text, data):
        place = member.place
        if place is None:
            return
        if text.startswith(b"!"):
            self.command(member, text[1:])
            return
        args = Writer().u32(destination).u16(number).string(text).octets(data).bytes()
        if destination == place.id:
            for other in place.members:
                other.client.request(other, member.id, DATA, args)
        else:
            target = self.find(destination)
            if target is not None and target.place is place:
                target.client.request(target, member.id, DATA, args)

    def move(self, member, destination, key):
        place = member.place
        if place is None or destination != place.open_id:
            return
        member.key = key
        w = Writer().u32(destination)
        write_key(w, key)
        args = w.u16(0).bool(0).bytes()
        for other in place.members:
            other.client.request(other, member.id, MOVED, args)

    def command(self, member, text):
        verb, _, rest = text.partition(b" ")
        if verb == b"notice":
            for other in member.place.members:
                other.client.send(message(NOTICE, Writer().u32(other.id).string(rest).bytes()))
        elif verb == b"end":
            self.end_binding(member, int(rest or b"0"))
        elif verb == b"error":
            member.client.send(message(ERROR, Writer().u16(int(rest or b"0")).bytes()))
            member.client.closing = True
        elif verb == b"garbage":
            member.client.send(message(NOTICE, Writer().u32(member.id).u16(40).bytes()))


def community_of(server, arg, log):
    """The server's one community, made by the first connection to ask."""
    with server.lock:
        community = getattr(server, "community", None)
        if community is None:
            users = {}
            for entry in filter(None, arg.split(",")):
                name, _, password = entry.partition("=")
                users[normalize(name.encode("latin-1"))] = password.encode("latin-1")
            community = server.community = Community(users, server.log)
        return community


class Client:
    """One connection of the community: reads its messages and sends others'."""

    def __init__(self, runner, community):
        self.runner = runner
        self.community = community
        self.send_lock = threading.Lock()
        self.member = None
        self.closing = False
        self.address = bytes(int(p) for p in runner.peer_ip.split("."))

    def send(self, payload):
        with self.send_lock:
            try:
                self.runner.send_frame(payload)
            except Closed:
                pass

    def request(self, member, target, code, args):
        body = Writer().u16(member.binding).u32(target).u16(code).raw(args).bytes()
        self.send(message(OBJECT_REQUEST, body))

    def run(self):
        try:
            while not self.closing:
                self.handle(self.runner.read_message())
        except (Closed, wire.ProtocolFault) as e:
            self.runner.log("community connection ended: %s" % e)
        finally:
            with self.community.lock:
                if self.member is not None:
                    self.community.sign_off(self.member, b"connection closed")

    def handle(self, payload):
        try:
            kind, r = read_header(payload)
            with self.community.lock:
                self.dispatch(kind, r)
        except ShortInput:
            self.runner.log("community: unreadable message %r" % payload[:16])

    def dispatch(self, kind, r):
        c = self.community
        if kind == SIGN_ON:
            binding = r.u16()
            name = r.string()
            r.u8()
            r.u16()
            data = Reader(r._take(r.u32()))
            password = data.string() if data.data else b""
            if self.member is not None:
                c.sign_off(self.member, b"signed on again")
            self.member = c.sign_on(self, binding, name, password)
        elif self.member is None:
            return
        elif kind == SIGN_ON_BODY:
            r.u16()
            full = r.u8()
            r.string()
            r.u8()
            if r.u8() and full:
                r._take(r.u32())
            skip_attributes(r, full)
            self.member.full_name = r.string()
        elif kind == BINDING_END:
            c.sign_off(self.member, b"signed off")
        elif kind == WHISPER:
            r.u32()
            text = r.string()
            data = r._take(r.u32())
            c.whisper(self.member, text, data, r.u32())
        elif kind == OBJECT_REQUEST:
            self.object_request(r)

    def object_request(self, r):
        c = self.community
        r.u16()
        r.u32()
        code = r.u16()
        if code == ENTER:
            self.member.binding = r.u16()
            name = r.string()
            key = read_key(r) if r.u8() else (0,)
            community = read_community(r)
            r.string()
            c.enter_place(self.member, name, key, community)
        elif code == MOVED:
            destination = r.u32()
            c.move(self.member, destination, read_key(r))
        elif code == DATA:
            destination = r.u32()
            number = r.u16()
            text = r.string()
            c.data(self.member, destination, number, text, r._take(r.u32()))


def serve(runner, arg):
    Client(runner, community_of(runner.server, arg, runner.log)).run()
