"""A small community behind the scripted server's "community" step: sign-on,
places entered by URL, members joining, leaving and moving, chat relayed to
the members of a place or of a group, whispers and their refusals, notices,
messages to announced services, and the server's ways of ending a binding
or a whole connection.

    --script "greet+hello+community[:NAME=PASSWORD,...]"

With users listed only they may sign on, each with its password; without,
any well-formed name may. One Community is shared by every connection of a
server; the control lines of control.py drive it while clients are on (bots,
groups, place kinds, services, disconnects). Chat lines starting with '!'
are commands to the server, for the tests: "!notice TEXT" (message 16 to
everyone in the place), "!end CODE" (message 14 ends the sender's binding),
"!error CODE" (message 3, then the connection closes), "!garbage" (a message
16 cut short, which the client must refuse).

Sign-on refusals (message 14 with person id 0): 103 bad name, 104 unknown
name, 105 wrong password; a second sign-on of one name ends the first
binding with 108. A whisper to nobody signed on is refused with 301.

A member entering with a position stands in the open area; without one, or
when the open area is full, in the outside area, from where it may move in.
A member's own place request is answered with request 1, as a move the
server makes, unless placement replies are on (the control lines turn them
on): then with request 3, which a client tells from the server's moves.
"""
import itertools
import threading

import buddies
import observers
import places
import room
import search
import tracker
import wire
import world
from ndr import Reader, Writer, message, read_header, ShortInput
from peer import Closed
from world import read_key, write_key

WHISPER, WHISPER_REFUSED, SIGN_ON, SIGN_ON_REPLY, SIGN_ON_BODY = 5, 6, 11, 12, 13
BINDING_END, OBJECT_REQUEST, NOTICE, ERROR = 14, 15, 16, 3
# A member's data asked for by id, and the answer (message 19).
MEMBER_DATA = 19
QUERY, PAGE_REPORT, MEMBER_MESSAGE = 10, 23, 28
BROADCAST = 7
OBJECT_INFO = observers.OBJECT_INFO
ENTER, ENTERED, PLACED, APPEARED, REMOVED, MOVED, DATA = 0, 1, 3, 4, 5, 6, 17
NO_SUCH_MEMBER = 301


def normalize(name):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name if c not in b" \t\r\n\v\f")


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


def text_of(b):
    return b.decode("latin-1")


class Member(world.Person):
    """One signed-on person: its connection and binding, where it stands."""

    def __init__(self, client, person_id, name, binding, person_type=world.PERSON):
        super().__init__(person_id, name, person_type, client.address)
        self.client = client
        self.binding = binding


class Bot(world.Person):
    """A member the server plays itself: no connection of its own."""
    client = None


class Community:
    def __init__(self, users, log):
        self.users = users
        self.log = log
        self.lock = threading.RLock()
        self.ids = itertools.count(1000)
        self.place_ids = itertools.count(50000, world.IDS_PER_PLACE)
        self.places = {}
        self.members = {}  # normalized name -> Member
        self.bots = {}  # normalized name -> Bot
        self.groups = {}  # name -> world.Container (the control lines' groups)
        self.clients = []  # every connection of the community
        self.resumable = {}  # resume token -> the Client of a broken connection
        self.ended = threading.Condition(self.lock)  # a connection ended
        self.services = []  # (id, type word, value, address), shared with the hello replies
        self.refuse_sign_on = []  # refusal codes for the next sign-ons
        # The idle limit the sign-on reply gives: one-minute ticks without
        # the user doing anything before the client asks him (0: none).
        self.idle_ticks = 1
        self.person_types = {}  # normalized name -> the type word its sign-ons report
        # A notice (message 16) that tells each member entering a place where
        # it is, for the tests that read notices (--entry-notices): a chat
        # client shows every notice in a box over the page.
        self.entry_notice = False
        # How a member's own place request is answered: by placing it
        # (request 3), or as if the server moved it (request 1).
        self.placement_replies = False

    # -- places ------------------------------------------------------------
    def place_for(self, url, place_type=None):
        place = self.places.get(url)
        if place is None:
            place = self.places[url] = world.Place(next(self.place_ids), url, place_type or world.PAGE_PLACE)
        elif place_type is not None:
            place.type = place_type
        return place

    def tell(self, place, target, code, args, but=None):
        """An object request to every connected member of the place."""
        for other in place.persons():
            if other.client is not None and other is not but:
                other.client.request(other, target, code, args)

    def appear(self, obj, container):
        place = container.place
        obj.parent = container
        obj.place = place
        self.set_place(obj, place)
        container.children.append(obj)
        self.tell(place, container.id, APPEARED, obj.wire(), but=obj)

    def set_place(self, obj, place):
        obj.place = place
        for child in getattr(obj, "children", []):
            self.set_place(child, place)

    def detach(self, obj):
        if obj.parent is not None:
            obj.parent.children.remove(obj)
            if obj.parent.leader is obj:
                obj.parent.leader = None
        obj.parent = None

    def remove(self, obj, reason):
        """The object (and what it holds) leaves the place."""
        place = obj.place
        if place is None:
            return
        self.detach(obj)
        self.set_place(obj, None)
        self.tell(place, obj.id, REMOVED, Writer().string(reason).bytes(), but=obj)

    def move(self, obj, destination, key, value=0):
        """Moves an object inside its place; everyone connected is told."""
        place = obj.place
        old = obj.parent
        self.detach(obj)
        obj.key = key
        obj.parent = destination
        destination.children.append(obj)
        w = Writer().u32(destination.id)
        write_key(w, key)
        self.tell(place, obj.id, MOVED, w.u16(value).bool(0).bytes())
        if isinstance(old, world.Container) and old is not destination:
            self.follow_dissolve(old)

    def follow_dissolve(self, group):
        """A group whose flags dissolve it when it empties (or one is left)
        is dissolved by each client on its own; the server's tree follows:
        what is left goes to the area holding the group, without a key."""
        if group.place is None or group.type in (world.OPEN_AREA, world.OUTSIDE_AREA):
            return
        n = len(group.children)
        if not ((n == 0 and group.flags & world.DISSOLVE_EMPTY) or (n == 1 and group.flags & world.DISSOLVE_ONE_LEFT)):
            return
        area = group.parent
        while area is not None and area.type not in (world.OPEN_AREA, world.OUTSIDE_AREA):
            area = area.parent
        for child in list(group.children):
            self.detach(child)
            child.key = (0,)
            child.parent = area
            area.children.append(child)
        parent = group.parent
        self.detach(group)
        self.set_place(group, None)
        self.groups = {k: v for k, v in self.groups.items() if v is not group}
        self.log("group %s dissolved" % text_of(group.name))
        if isinstance(parent, world.Container):
            self.follow_dissolve(parent)

    def leave_place(self, member, reason):
        if member.place is not None:
            self.remove(member, reason)

    def enter_place(self, member, url, key, community, requested=True):
        # Replica 0 asks for any room like it: a server answers with the one
        # it chose, never with 0, which a client refuses.
        if community == ("number", 0):
            community = ("number", 1)
        self.leave_place(member, b"left for another place")
        place = self.place_for(url)
        # Without a position the member waits outside; with one it stands in
        # the open area, unless that is full (307).
        status = 0
        if key[0] == 2 and len(place.open.children) >= place.open.capacity:
            status = 307
        inside = key[0] == 2 and status == 0
        member.key = key if inside else (0,)
        if requested and self.placement_replies:
            # The answer to the member's own request (request 3): the client
            # tells it from a move the server makes (request 1).
            w = Writer().u32(place.id).u16(place.type).string(url)
            write_community(w, community)
            w.u32(place.outside_id)
            code = PLACED
        else:
            w = Writer().string(url).bool(key[0] != 0)
            if key[0] != 0:
                write_key(w, key)
            write_community(w, community)
            w.u32(place.id).u16(place.type).u32(place.outside_id)
            code = ENTERED
        w.raw(place.open.body())
        w.u16(status)
        if place.is_auditorium():
            first, second, text = place.audience
            w.u16(first).u16(second).string(text)
        # The entry ends with the place's name.
        w.string(url)
        member.client.request(member, member.id, code, w.bytes())
        self.appear(member, place.open if inside else place.outside)
        # Those already standing outside are announced after the entry.
        for other in list(place.outside.children):
            if other is not member:
                member.client.request(member, place.outside_id, APPEARED, other.wire())
        if self.entry_notice:
            member.client.send(message(NOTICE, Writer().u32(member.id).string(b"entered " + url).bytes()))
        where = "open area at %d,%d" % key[1:] if inside else "outside"
        # A replica other than the first is named, so that tests see which.
        replica = "" if community == ("number", 1) else " community %s" % (community[1],)
        self.log("%s entered %s (%s)%s" % (text_of(member.name), text_of(url), where, replica))

    def set_attribute(self, container, attr_id, kind, value):
        container.attributes[attr_id] = (kind, value)
        if container.place is not None:
            args = world.write_attribute(Writer(), attr_id, kind, value).bytes()
            self.tell(container.place, container.id, 19, args)

    def remove_attribute(self, container, attr_id):
        if container.attributes.pop(attr_id, None) is not None and container.place is not None:
            self.tell(container.place, container.id, 20, Writer().u16(attr_id).bytes())

    # -- sign-on -----------------------------------------------------------
    def sign_on(self, client, binding, name, password, person_type):
        key = normalize(name)
        refusal = 0
        if not key or len(key) > 32:
            refusal = 103
        elif self.users and key not in self.users:
            refusal = 104
        elif self.users and self.users[key] != password:
            refusal = 105
        elif self.refuse_sign_on:
            refusal = self.refuse_sign_on.pop(0)
        if refusal:
            self.log("sign-on of %r refused with %d" % (name, refusal))
            client.send(message(BINDING_END, Writer().u16(binding).u32(0).u16(refusal).bytes()))
            return None
        old = self.members.get(key)
        if old is not None:
            self.end_binding(old, 108)
        person_type = self.person_types.get(key, person_type or world.PERSON)
        member = Member(client, next(self.ids), name, binding, person_type)
        self.members[key] = member
        buddies.presence(self, member, True)
        reply = Writer().u16(binding).u32(member.id).string(name).u16(member.type)
        reply.u32(1).u32(2).u32(3).u16(self.idle_ticks).u16(0).string(b"")
        client.send(message(SIGN_ON_REPLY, reply.bytes()))
        self.log("%s signed on as %d%s" % (text_of(name), member.id,
                                           " with the listed password" if self.users else ""))
        return member

    def sign_off(self, member, reason):
        self.leave_place(member, reason)
        if self.members.get(normalize(member.name)) is member:
            seen = buddies.seen_by(self, normalize(member.name))
            del self.members[normalize(member.name)]
            buddies.changed(self, normalize(member.name), seen)
        member.client.member = None

    def end_binding(self, member, code):
        member.client.send(message(BINDING_END, Writer().u16(member.binding).u32(member.id).u16(code).bytes()))
        self.sign_off(member, b"binding ended")

    def find(self, person_id):
        for member in list(self.members.values()) + list(self.bots.values()):
            if member.id == person_id:
                return member
        return None

    # -- what members send -------------------------------------------------
    def whisper(self, member, text, data, addressee_id):
        addressee = self.find(addressee_id)
        if addressee is None:
            self.log("whisper from %s to %d refused" % (text_of(member.name), addressee_id))
            member.client.send(message(WHISPER_REFUSED, Writer().u32(member.id).u32(addressee_id)
                                       .u16(NO_SUCH_MEMBER).bytes()))
            return
        if addressee.client is None:
            kind = data[0] if len(data) > 0 else -1
            sub = data[1] if len(data) > 1 else -1
            self.log("whisper from %s to %s kind=%d sub=%d text=%s data=%s" % (
                text_of(member.name), text_of(addressee.name), kind, sub, text_of(text), data.hex()))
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
        self.log("data from %s to %d number=%d text=%s data=%s" % (
            text_of(member.name), destination, number, text_of(text), data.hex()))
        args = Writer().u32(destination).u16(number).string(text).octets(data).bytes()
        target = place if destination == place.id else place.find(destination)
        if target is None:
            return
        if isinstance(target, world.Person):
            if target.client is not None:
                target.client.request(target, member.id, DATA, args)
            return
        for other in place.persons():
            if other.client is not None and place.holds(target, other):
                other.client.request(other, member.id, DATA, args)
            elif other.client is None and other is not member and place.holds(target, other):
                self.log("data for %s from %s number=%d data=%s" % (
                    text_of(other.name), text_of(member.name), number, data.hex()))

    def client_move(self, member, destination_id, key, number=1):
        place = member.place
        if place is None:
            return
        destination = place.find(destination_id)
        if not isinstance(destination, world.Container):
            self.log("%s asked to move into unknown %d" % (text_of(member.name), destination_id))
            return
        if room.seat_move(self, member, destination, key[1] if key[0] == 1 else 0, number):
            return
        if destination.type not in (world.OPEN_AREA, world.OUTSIDE_AREA) and key[0] == 0:
            key = (1, destination.free_slot())
        self.move(member, destination, key)
        self.log("%s moved to %d%s" % (text_of(member.name), destination_id, room.key_text(key)))

    def command(self, member, text):
        verb, _, rest = text.partition(b" ")
        if verb == b"notice":
            for other in member.place.persons():
                if other.client is not None:
                    other.client.send(message(NOTICE, Writer().u32(other.id).string(rest).bytes()))
        elif verb == b"end":
            self.end_binding(member, int(rest or b"0"))
        elif verb == b"error":
            member.client.send(message(ERROR, Writer().u16(int(rest or b"0")).bytes()))
            member.client.closing = True
        elif verb == b"garbage":
            member.client.send(message(NOTICE, Writer().u32(member.id).u16(40).bytes()))


def community_of(server, arg, log):
    """The server's one community, made by the first to ask (a connection's
    community step or the control lines)."""
    with server.lock:
        community = getattr(server, "community", None)
        if community is None:
            users = {}
            for entry in filter(None, (arg or "").split(",")):
                name, _, password = entry.partition("=")
                users[normalize(name.encode("latin-1"))] = password.encode("latin-1")
            community = server.community = Community(users, server.log)
            community.entry_notice = getattr(server, "entry_notices", False)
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

    def close(self, abort=False):
        """Ends the connection without a word (abort: with a reset)."""
        self.closing = True
        self.runner.stream.shut(abort)

    def run(self):
        # A signed-on client may stay quiet for long: it only keeps alive
        # once a minute.
        self.runner.recv_timeout = None
        with self.community.lock:
            self.community.clients.append(self)
        ended = "closed"
        try:
            while not self.closing:
                self.handle(self.runner.read_message())
        except (Closed, wire.ProtocolFault) as e:
            ended = str(e)
            self.runner.log("community connection ended: %s" % e)
        finally:
            with self.community.lock:
                self.community.clients.remove(self)
                if self.member is not None and self.runner.token and ended != "end mark":
                    # A connection under a resume token that broke: the
                    # member stays signed on and in its place for the
                    # resume; what it is sent meanwhile waits in the window.
                    self.community.resumable[self.runner.token] = self
                    self.runner.log("%s kept for a resume" % text_of(self.member.name))
                elif self.member is not None:
                    self.community.sign_off(self.member, b"connection closed")
                self.community.ended.notify_all()

    def resume(self, runner):
        """The member's resumed connection carries on where the broken one
        stopped."""
        self.runner = runner
        self.closing = False
        runner.log("%s resumed" % text_of(self.member.name))
        self.run()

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
            person_type = r.u16()
            password = tracker.sign_on_password(person_type, Reader(r._take(r.u32())))
            # Whether a password came at all: a client must never bring one
            # community's password to another.
            self.runner.log("sign-on of %s brings %d password bytes" % (text_of(name), len(password)))
            if self.member is not None:
                c.sign_off(self.member, b"signed on again")
            if tracker.holds_of(c).run_or_hold("signon", lambda: self.signed_on(binding, name, password, person_type)):
                # Logged once it is kept, so a test that saw it can release it.
                self.runner.log("held the sign-on of %s" % text_of(name))
        elif kind == ERROR:
            self.runner.log("client error message: %s" % r.rest().hex())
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
        elif kind == MEMBER_MESSAGE:
            r.u32()
            number = r.u32()
            code = r.u16()
            text = r.string()
            data = r._take(r.u32())
            service = r.u32()
            c.log("to service %d from %s number=%d kind=%d text=%s data=%s" % (
                service, text_of(self.member.name), number, code, text_of(text), data.hex()))
            buddies.service_message(c, self.member, service, code, text, data, number)
        elif kind == PAGE_REPORT:
            r.u32()
            c.log("page report from %s: %s|%s" % (text_of(self.member.name), text_of(r.string()),
                                                  text_of(r.string())))
        elif kind == OBJECT_INFO:
            observers.answer(c, self, r)
        elif kind == MEMBER_DATA:
            self.member_data(r)
        elif kind == places.PLACE_LIST_PAGE:
            places.answer(c, self.member, r)
        elif kind == places.PLACE_LIST:
            places.answer_whole(c, self.member, r)
        elif kind == BROADCAST:
            self.broadcast(r)
        elif kind == QUERY:
            body = r.rest()
            c.log("query from %s: %s" % (text_of(self.member.name), body.hex()))
            if tracker.is_tracker(self.member.type):
                tracker.search(c, self.member, Reader(body), normalize)
            else:
                search.answer(c, self.member, Reader(body))

    def broadcast(self, r):
        """A client's broadcast: logged with its fields and relayed to the
        other clients in its place."""
        c = self.community
        r.u32()
        record = r.rest()
        rr = Reader(record)
        texts = [rr.string() for _ in range(3)]
        picture = rr._take(rr.u32())
        numbers = [rr.u16() for _ in range(5)]
        rr._take(rr.u32())
        numbers += [rr.u16() for _ in range(4)]
        third = rr._take(rr.u32())
        used = len(record) - len(rr.rest())
        flag = record[used] if len(record) > used else None
        c.log("broadcast from %s kind=%d numbers=%s picture=%d texts=%s|%s|%s third=%s flag=%s" % (
            text_of(self.member.name), numbers[0], ",".join(str(n) for n in numbers), len(picture),
            text_of(texts[0]), text_of(texts[1]), text_of(texts[2]), third.hex(),
            "-" if flag is None else flag))
        relay = message(BROADCAST, Writer().u32(0).raw(record[:used]).bytes())
        place = self.member.place
        for other in list(c.clients):
            if other is not self and other.member is not None and other.member.place is place:
                other.send(relay)

    def signed_on(self, binding, name, password, person_type):
        self.member = self.community.sign_on(self, binding, name, password, person_type)
        if self.member is not None and tracker.is_tracker(person_type):
            buddies.after_sign_on(self.community, self.member, self.runner.server.services)

    def member_data(self, r):
        """Message 19: the member's picture (its shared data) by id, or none."""
        r.u32()
        object_id = r.u32()
        who = self.community.find(object_id)
        data = getattr(who, "data", None)
        self.community.log("member data of %s for %s: %s" % (
            text_of(who.name) if who is not None else str(object_id), text_of(self.member.name),
            "%d bytes" % len(data) if data is not None else "none"))
        w = Writer().u32(self.member.id).u32(object_id)
        w.bool(1).octets(data) if data is not None else w.bool(0)
        self.send(message(MEMBER_DATA, w.bytes()))

    def object_request(self, r):
        c = self.community
        r.u16()
        target = r.u32()
        code = r.u16()
        if code == ENTER:
            self.member.binding = r.u16()
            name = r.string()
            key = read_key(r) if r.u8() else (0,)
            community = read_community(r)
            r.string()
            member = self.member
            def enter():
                if tracker.deny_entry(c, member):
                    return
                c.enter_place(member, name, key, community)
                buddies.after_enter(c, member)
            if tracker.holds_of(c).run_or_hold("enter", enter):
                # Logged once it is kept, so a test that saw it can release it.
                self.runner.log("held the entry of %s into %s" % (text_of(member.name), text_of(name)))
        elif code == MOVED:
            destination = r.u32()
            key = read_key(r)
            number = r.u16() if len(r.rest()) >= 2 else 1
            c.client_move(self.member, destination, key, number)
        elif code == DATA:
            destination = r.u32()
            number = r.u16()
            text = r.string()
            c.data(self.member, destination, number, text, r._take(r.u32()))
        elif room.handle(c, self.member, target, code, r):
            pass
        else:
            c.log("object request %d from %s: %s" % (code, text_of(self.member.name), r.rest().hex()))


def serve(runner, arg):
    community = community_of(runner.server, arg, runner.log)
    with community.lock:
        if runner.resumed:
            # The broken connection's reader may not have seen its end yet.
            community.ended.wait_for(lambda: not any(
                c.runner.window is runner.window and c.runner is not runner for c in community.clients), timeout=10)
        kept = community.resumable.pop(runner.token, None) if runner.token else None
        if kept is not None and kept.member is not None and not runner.resumed:
            # A new connection under the same token: the broken one is over.
            community.sign_off(kept.member, b"connection closed")
    if kept is not None and kept.member is not None and runner.resumed:
        kept.resume(runner)
    else:
        Client(runner, community).run()
