"""What a hostile peer floods a client with in one go, each message as
large as its fields allow. Control lines:

  groupcreate CREATOR NAME TYPE COUNT
                          the bot CREATOR creates a group (object request 10)
                          of type TYPE whose body holds COUNT one-byte
                          attributes, ids 0 to COUNT-1 (at most 65,535);
                          the group stands in the creator's area, the
                          creator its leader in slot 1
  nest URL DEPTH          DEPTH groups one inside the other in the open
                          area of URL, one object request (4) each, the
                          first in the open area, each further one in the
                          one before, all in one write to every client in
                          the place; the community does not keep them
  sessionburst FIRST COUNT [announce]
                          COUNT sessions opened at once inside each client's
                          connection (message 1; "announce": message 36),
                          ids FIRST on, all in one write

The client's answers to them need no handling here: a refusal of a session
is the client's own, and the messages routed to a session nobody opened are
dropped by the client.
"""
import world
from hello import KIND_BYTE
from ndr import Writer, message

OBJECT_REQUEST_APPEARED = 4
OBJECT_REQUEST_CREATE_GROUP = 10
OPEN_SESSION, SESSION_ANNOUNCEMENT = 1, 36


class FloodControl:
    def do_groupcreate(self, creator_name, name, group_type, count):
        c = self.community
        creator = self.bot(creator_name)
        area = creator.parent
        count = int(count)
        if not 0 <= count <= 0xFFFF:
            return "error COUNT is a u16"
        group = world.Container(next(c.ids), int(group_type, 0), name.encode("latin-1"), 2, world.MAY_HAVE_LEADER)
        group.key = (2, 3000, 3000)
        # The body as the creator wrote it: not full, the name, no shared
        # data, the attributes, two slots and the flags.
        w = Writer().bool(0).string(group.name).u8(0).bool(0).u16(count)
        for attr_id in range(count):
            world.write_attribute(w, attr_id, KIND_BYTE, attr_id & 0xFF)
        w.u16(group.capacity).u16(group.flags)
        # Type, id, no request number, no second member, the group's key.
        w.u16(group.type).u32(group.id).u16(0).bool(0)
        world.write_key(w, group.key)
        args = w.bytes()
        # The community's tree follows what each client makes of it.
        c.detach(creator)
        group.parent = area
        area.children.append(group)
        c.set_place(group, area.place)
        creator.parent = group
        creator.key = (1, 1)
        group.children.append(creator)
        group.leader = creator
        c.groups[name] = group
        c.tell(area.place, creator.id, OBJECT_REQUEST_CREATE_GROUP, args)
        return "ok %d" % group.id

    def do_nest(self, url, depth):
        c = self.community
        place = c.place_for(url.encode("latin-1"))
        depth = int(depth)
        first = next(c.ids)
        # The ids the nest takes are not given again.
        for _ in range(depth - 1):
            next(c.ids)
        payloads = []
        parent = place.open_id
        for level in range(depth):
            group = world.Container(first + level, world.GROUP, b"n", 2, 0)
            group.key = (2, 100, 100) if level == 0 else (0,)
            payloads.append((parent, group.wire()))
            parent = group.id
        clients = [client for client in self.clients() if client.member.place is place]
        for client in clients:
            stream = client.runner.stream
            parts = []
            stream.send = parts.append
            try:
                for target, args in payloads:
                    client.request(client.member, target, OBJECT_REQUEST_APPEARED, args)
            finally:
                del stream.send
            stream.send(b"".join(parts))
        return "ok %d %d" % (first, len(clients))

    def do_sessionburst(self, first, count, kind="open"):
        first, count = int(first), int(count)
        if kind == "announce":
            payloads = [message(SESSION_ANNOUNCEMENT, Writer().bool(1).u32(n).string(b"s").bytes())
                        for n in range(first, first + count)]
        else:
            payloads = [message(OPEN_SESSION, Writer().u32(n).string(b"s").bytes())
                        for n in range(first, first + count)]
        for client in self.clients():
            # The frames are gathered and written at once, as a server that
            # floods does.
            stream = client.runner.stream
            parts = []
            stream.send = parts.append
            try:
                for payload in payloads:
                    client.send(payload)
            finally:
                del stream.send
            stream.send(b"".join(parts))
