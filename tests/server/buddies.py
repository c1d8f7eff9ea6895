"""What the community's buddy-list services do for trackers: the presence
service (327), the e-mail relay (330) and the list storage (335); requests
to the conference-room service (334) go to conference.py.

The tracker's tests announce 327 and 330 in the hello reply with --service
7327:327 and --service 7330:330 (TRACKER_SERVICES), and the list storage
once signed on with the control line "service-add 7335 335": a tracker
opens a service it is told was added. After a tracker's sign-on 327
says hello ('h') once its entry is answered, or, after the control line
"buddy-early", right after the sign-on reply, before the entry's answer.

327 keeps each member's followed names ('S', 'A', 'R'), its wire mode with
its exceptions ('S', 'N': mode 1 everybody but the exceptions, mode 0 only
them) and its visible flag ('S', 'V'); answers 'S' with a 'u' of the
followed names online (with their ids) and offline; and sends 'o' to every
follower that can see the change when a member or a bot comes, goes or
changes who may see it. 335 keeps each member's uploads (type 2) and logs
change notices (type 1); 330 logs the relayed mail.

Control lines:
  buddy-hello NAME          327's hello to a signed-on tracker again
  buddy-early               the next trackers' hello comes before the entry answer
  buddy-state NAME          "ok follows=a,b mode=M exceptions=c visible=V stored=N"
  buddy-visible NAME 0|1    a bot hides or shows itself to its followers
  store-ask NAME EXTRA      335 type 3 (asks for the list) with that extra value
  store-push NAME HEX       335 type 4 with the text's bytes in hex
  store-asks NAME COUNT FIRST   COUNT asks (335 type 3) at once, their extra
                            values FIRST, FIRST+1, ...
  deaf NAME / hear NAME     the server stops reading the member's connection
                            (what it still sends piles up on the member's
                            side) / reads it again
"""
import threading

import conference
from ndr import Reader, Writer, message, ShortInput

SERVICE_MESSAGE = 29
BUDDY_LIST, MAIL_RELAY, LIST_STORAGE, CONFERENCE = 327, 330, 335, 334
TRACKER_SERVICES = ["7327:327", "7330:330"]


def normalize(name):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name if c not in b" \t\r\n\v\f")


def text_of(b):
    return b.decode("latin-1")


class Watch:
    """What one member told 327."""

    def __init__(self):
        self.follows = []      # normalized names, in order
        self.mode = 1          # 1: all but the exceptions see me; 0: only they
        self.exceptions = []   # normalized names
        self.visible = True
        self.stored = None     # the last uploaded list text (335)


class BuddyState:
    def __init__(self):
        self.watches = {}      # normalized name -> Watch
        self.early = False
        self.services = []     # the hello replies' records, once known
        self.pending = set()   # trackers whose hello waits for their entry


def state_of(community):
    state = getattr(community, "buddy_state", None)
    if state is None:
        state = community.buddy_state = BuddyState()
    return state


def watch_of(community, name):
    return state_of(community).watches.setdefault(normalize(name), Watch())


def service_id(community, service_type):
    for sid, stype, _, _ in state_of(community).services or community.services:
        if stype == service_type:
            return sid
    return None


def send_service(community, member, service_type, kind, text=b"", body=b"", reference=0):
    sid = service_id(community, service_type)
    if sid is None or member.client is None:
        return False
    w = Writer().u32(member.id).u32(reference).u16(kind).string(text).octets(body).u32(sid)
    member.client.send(message(SERVICE_MESSAGE, w.bytes()))
    return True


def online_person(community, key):
    return community.members.get(key) or community.bots.get(key)


def can_see(community, watcher_key, person_key):
    """Whether the watcher sees the person online."""
    person = online_person(community, person_key)
    if person is None:
        return False
    w = state_of(community).watches.get(person_key)
    if w is None:
        return True
    if not w.visible:
        return False
    listed = watcher_key in w.exceptions
    return listed if w.mode == 0 else not listed


def followers(community, person_key):
    return [community.members[k] for k, w in list(state_of(community).watches.items())
            if person_key in w.follows and k in community.members]


def report(community, watcher, person_key, online):
    body = Writer().u8(1 if online else 0).string(person_key)
    if online:
        body.u32(online_person(community, person_key).id)
    if send_service(community, watcher, BUDDY_LIST, ord("o"), body=body.bytes()):
        community.log("buddy o to %s: %s %s" % (text_of(watcher.name), text_of(person_key),
                                                "online" if online else "offline"))


def seen_by(community, person_key):
    return {normalize(f.name): can_see(community, normalize(f.name), person_key)
            for f in followers(community, person_key)}


def changed(community, person_key, before):
    """Sends 'o' to each follower whose view of the person changed."""
    after = seen_by(community, person_key)
    for f in followers(community, person_key):
        key = normalize(f.name)
        if after.get(key, False) != before.get(key, False):
            report(community, f, person_key, after[key])


# -- hooks of the community ------------------------------------------------

def presence(community, person, come):
    """A member signed on or off, a bot came or went: its followers hear."""
    key = normalize(person.name)
    if come:
        before = {normalize(f.name): False for f in followers(community, key)}
        changed(community, key, before)
    else:
        for f in followers(community, key):
            if f is not person:
                report(community, f, key, False)


def hello(community, member):
    if send_service(community, member, BUDDY_LIST, ord("h")):
        community.log("service %d said hello to %s" % (service_id(community, BUDDY_LIST), text_of(member.name)))


def after_sign_on(community, member, services):
    state = state_of(community)
    state.services = services
    if state.early:
        state.early = False
        hello(community, member)
    else:
        state.pending.add(member)


def after_enter(community, member):
    state = state_of(community)
    if member in state.pending:
        state.pending.discard(member)
        hello(community, member)


def read_names(r):
    return [normalize(r.string()) for _ in range(r.u16())]


def service_message(community, member, sid, kind, text, data, reference):
    """A member's message to a service; True when it was one of these."""
    stype = next((t for i, t, _, _ in state_of(community).services or community.services if i == sid), None)
    name = text_of(member.name)
    try:
        if stype == BUDDY_LIST:
            buddy_request(community, member, kind, Reader(data))
        elif stype == LIST_STORAGE:
            if kind == 2:
                watch_of(community, member.name).stored = text
                community.log("store upload from %s extra=%d text=%s" % (name, reference, text.hex()))
            else:
                community.log("store notice from %s type=%d" % (name, kind))
        elif stype == CONFERENCE:
            conference.service_message(community, member, kind, data, reference)
        elif stype == MAIL_RELAY:
            r = Reader(data)
            community.log("mail relay from %s type=%d to=%s text=%s" % (name, kind, text_of(r.string()),
                                                                      text_of(r.string())))
        else:
            return False
    except ShortInput:
        community.log("service %d: short message from %s: %s" % (sid, name, data.hex()))
    return True


def buddy_request(community, member, kind, r):
    key = normalize(member.name)
    w = watch_of(community, member.name)
    before = seen_by(community, key)
    verb = chr(kind) if kind < 128 else "?"
    if verb == "S":
        r.u32()
        w.visible = bool(r.u8())
        w.follows = read_names(r)
        w.mode = r.u8()
        w.exceptions = read_names(r)
        community.log("buddy S from %s: visible=%d mode=%d follows=%s exceptions=%s" % (
            text_of(member.name), w.visible, w.mode, ",".join(map(text_of, w.follows)),
            ",".join(map(text_of, w.exceptions))))
        on = [k for k in w.follows if can_see(community, key, k)]
        off = [k for k in w.follows if k not in on]
        body = Writer().u16(len(on))
        for k in on:
            body.string(k).u32(online_person(community, k).id)
        body.u16(len(off))
        for k in off:
            body.string(k)
        send_service(community, member, BUDDY_LIST, ord("u"), body=body.bytes())
    elif verb in "AR":
        name = normalize(r.string())
        if verb == "A" and name not in w.follows:
            w.follows.append(name)
            if can_see(community, key, name):
                report(community, member, name, True)
        elif verb == "R" and name in w.follows:
            w.follows.remove(name)
        community.log("buddy %s from %s: %s" % (verb, text_of(member.name), text_of(name)))
    elif verb == "N":
        w.mode = r.u8()
        w.exceptions = read_names(r)
        community.log("buddy N from %s: mode=%d exceptions=%s" % (text_of(member.name), w.mode,
                                                                 ",".join(map(text_of, w.exceptions))))
    elif verb == "V":
        w.visible = bool(r.u8())
        community.log("buddy V from %s: visible=%d" % (text_of(member.name), w.visible))
    else:
        community.log("buddy %d from %s: unknown" % (kind, text_of(member.name)))
    changed(community, key, before)


class BuddyControl:
    """Control lines of the buddy services (mixed into control.Control)."""

    def _member(self, name):
        return self.community.members[normalize(name.encode("latin-1"))]

    def do_buddyhello(self, name):
        hello(self.community, self._member(name))

    def do_buddyearly(self):
        state_of(self.community).early = True

    def do_buddystate(self, name):
        w = state_of(self.community).watches.get(normalize(name.encode("latin-1")))
        if w is None:
            return "ok none"
        return "ok follows=%s mode=%d exceptions=%s visible=%d stored=%d" % (
            ",".join(map(text_of, w.follows)), w.mode, ",".join(map(text_of, w.exceptions)), w.visible,
            -1 if w.stored is None else len(w.stored))

    def do_buddyvisible(self, name, visible):
        c = self.community
        key = normalize(name.encode("latin-1"))
        before = seen_by(c, key)
        watch_of(c, name.encode("latin-1")).visible = visible != "0"
        changed(c, key, before)

    def do_storeask(self, name, extra):
        if not send_service(self.community, self._member(name), LIST_STORAGE, 3, reference=int(extra)):
            return "error no list storage"

    def do_storeasks(self, name, count, first):
        member = self._member(name)
        for extra in range(int(first), int(first) + int(count)):
            if not send_service(self.community, member, LIST_STORAGE, 3, reference=extra):
                return "error no list storage"

    def do_deaf(self, name):
        stream = self._member(name).client.runner.stream
        if getattr(stream, "hearing", None) is None:
            # Each read waits until the connection is heard again; a read
            # already waiting for the member's bytes takes that one piece.
            stream.hearing = threading.Event()
            unread = stream.recv

            def recv(timeout=30.0):
                stream.hearing.wait()
                return unread(timeout)
            stream.recv = recv
        stream.hearing.clear()

    def do_hear(self, name):
        hearing = getattr(self._member(name).client.runner.stream, "hearing", None)
        if hearing is not None:
            hearing.set()

    def do_storepush(self, name, data=""):
        if not send_service(self.community, self._member(name), LIST_STORAGE, 4, text=bytes.fromhex(data)):
            return "error no list storage"
