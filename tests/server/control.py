"""Control lines for the scripted community: the test drives bots, groups,
place kinds, services and disconnects while the chat client is connected.
One command a line; the answer is "ok" (with the new object's id where one is
made) or "error TEXT". The last argument of a command may hold blanks.

  place URL KIND                 KIND page, private, auditorium or a type word
                                 (0x802...); answers "ok ID OPEN OUTSIDE"
  attr URL ID TEXT / unattr URL ID    a text attribute of the place's open area
  audience URL FIRST SECOND TEXT      what an auditorium place reports on entry
  seatrows URL ROWS SEATS PREFIX      an auditorium's seat rows (room.py)
  capacity URL N                 how many the open area holds (full: 307)
  send NAME URL [X Y]            the server moves the client (by its name) into
                                 another place, outside or at X,Y
  placed NAME URL                the server answers a place request of the client
                                 (by its name) that it never made: a placement
                                 (request 3) into URL, outside
  tourgo GROUP URL               the tour's leader goes to URL: the server moves
                                 every client in the group there (outside), as
                                 it moves a tour's followers
  bot NAME [TYPE [ID]]           a server-side member (type word, default 256;
                                 ID: an id a forgotten member held, given again)
  join NAME URL [X Y]            enters the outside area, or the open area at X,Y
  crowd COUNT URL PREFIX         COUNT bots named PREFIX1, PREFIX2, ... stand in
                                 the open area of URL (a crowded place at once)
  leave NAME [REASON]            leaves the place
  forget NAME                    the community forgets the bot: whispers to it
                                 are refused, it can still whisper
  move NAME X Y / out NAME       to X,Y in the open area / to the outside area
                                 (a bot, or the client's person by its name;
                                 out also takes a group, with its members)
  group NAME TYPE[:FLAGS] URL X Y CAPACITY [SLOTS]
                                 a group in the open area (SLOTS: attribute 3;
                                 FLAGS default 0x10, may have a leader; 0x01,
                                 0x02: each client dissolves it when it empties,
                                 when one is left)
  into NAME GROUP                a bot, the client's person (by its name) or a
                                 group moves into a group (next free slot)
  groupmove GROUP X Y            a group moves in the open area
  dissolve GROUP                 its members go to the open area, it goes
  say NAME TEXT                  a chat line to the place (request number 5)
  gesture NAME GESTURE TEXT      the same with a gesture (typed data kind 1)
  sayin NAME GROUP TEXT          a chat line in a group
  whisper FROM KIND SUB TEXT     a whisper to every client with a typed payload
                                 (KIND "-": none); FROM a bot, or self:TYPE for
                                 the client's own person with that type word
  whisperhex FROM HEX TEXT       the same with the payload's bytes in hex
  whisperburst FROM COUNT HEX[,HEX...]
                                 COUNT whispers with empty texts at once, their
                                 payloads the HEX ones in turn (a peer's flood)
  service-add ID TYPE / service-remove ID    a service record announced, withdrawn
  together LINE ; LINE ...       the control lines, what they send each client
                                 gathered and sent in one piece (read by the
                                 client in one go)
  service-burst FIRST COUNT TYPE COUNT services announced at once, ids FIRST
                                 on (a server that announces without end);
                                 the hello replies do not list them
  service-msg ID CODE TEXT / service-hex ID CODE HEX TEXT
                                 a service message (message 29) to every client
  sayhex NAME HEX TEXT           a chat line to the place with the payload's bytes
  broadcast KIND SECONDS KEEP CLICK [OPTION=VALUE ...] TEXT
                                 a broadcast (message 7) with a small picture:
                                 numbers 1 (kind), 5 (keep), 9 (seconds), the
                                 click report number as third data (0: none);
                                 options before the text: picture=FILE (its
                                 bytes), link=URL (text 1), piclink=URL (text
                                 3), shaped=1 (number 3), blink=1 (number 4),
                                 entry=N (number 8)
  broadcast-picture PATH         the picture file (BMP or GIF, any bytes) the
                                 following broadcasts carry unless they name
                                 one; "-": the small one
  locate NUMBER TEXT             an answer to a numbered query, no records
  servertext TEXT                message 35 to every client
  option KIND VALUE / unoption KIND   options set (17) and cleared (18)
  memberrefused ID CODE          a message to member or service ID refused (30)
  request TARGET CODE [HEX]      any object request from TARGET (a bot, a group,
                                 the client's person by its name, or an id) to
                                 every client in its place, arguments in hex
  expel NAME GROUP X Y           the client is removed from the group into the
                                 open area at X,Y (request 25)
  operationrefused CODE          message 8 to every client
  texts NAME FULL|LOCATION|EMAIL the three identity texts of a bot (its
                                 picture, for message 19, is set by "picture")
  notice TEXT                    message 16 to every client
  end CODE                       message 14 ends every client's binding
  error CODE                     message 3, then the connection closes
  eject MINUTES                  option kind 0 (removed for MINUTES, 0: for good)
  garbage                        a message cut short: the client must refuse it
  drop / reset                   the connections close (reset: with a RST)
  burstreset COUNT [SIZE] / burstclose COUNT [SIZE]
                                 every client is sent COUNT messages of SIZE
                                 bytes (default 16; an unknown type with the
                                 ignore bit, counted under a resume token) in
                                 one write; once its system has taken them
                                 all, its connection is reset (RST) or closed
                                 (FIN); the log says "burst of COUNT then
                                 reset: N counted sent" (or "then close")
  badgreeting                    the next connection's greeting is 5 bytes long
  buddy-... / store-...          the buddy-list services' lines (buddies.py)
  room-...                       the conference rooms' lines (conference.py)
  places / placeentry / oldplaces    place lists (places.py)
  refuse SECONDS                 no listening: connecting is refused meanwhile
  refuse-signon CODE             the next sign-on is refused with CODE
  idleticks N                    sign-on replies give an idle limit of N minutes
  staff NAME TYPE                the user's sign-ons report this person type
  persontype NAME TYPE           the signed-on user's person type changes (32)
  holdsignon / holdenter / release / refuse-enter    the tracker's lines (tracker.py)
  searchanswer RECORD... / botcommunity NAME NUMBER / searchfail MODE [COUNT]
                                 member searches' lines (search.py)
  pattr NAME ID TEXT / unpattr NAME ID
                                 a person's text attribute set (19), removed (20);
                                 pattr also sets a group's (by its group NAME)
  picture NAME FILE              the person offers FILE's bytes as its picture
                                 (a new version, 22); fetches (21) get them
  holdfetch / releasefetch       the next fetch's answer waits; the held answers
                                 go (answers "ok N", how many)
  observer NAME URL [COMMUNITY] / failquery [STATUS]
                                 the outside-area query's answers (observers.py)
  groupcreate CREATOR NAME TYPE COUNT / sessionburst FIRST COUNT [announce] /
  nest URL DEPTH                 a hostile peer's floods (floods.py): a group
                                 created with COUNT one-byte attributes, COUNT
                                 sessions opened at once, DEPTH groups nested
                                 one request each
"""
import hello
import room
import world
from places import PlacesControl
from search import SearchControl
from buddies import BuddyControl, changed, presence, seen_by
from conference import ConferenceControl
from observers import ObserverControl
from floods import FloodControl
from tracker import TrackerControl
from community import Bot, DATA, NOTICE, WHISPER, community_of, normalize
from ndr import Writer, message

SERVICE_ADDED, SERVICE_REMOVED, SERVICE_MESSAGE, OPTION_SET, OPTION_CLEARED = 26, 27, 29, 17, 18
BROADCAST, OPERATION_REFUSED, LOCATE_RESULT, MEMBER_REFUSED, SERVER_TEXT = 7, 8, 10, 30, 35
REMOVED_FROM_GROUP, TYPE_CHANGED = 25, 32
# A one-pixel GIF picture for broadcasts.
PIXEL_GIF = bytes.fromhex("474946383961010001008000" "00ffffff000000" "2c000000000100010000" "0202440100" "3b")
KINDS = {"page": world.PAGE_PLACE, "private": world.PRIVATE_ROOM, "auditorium": world.AUDITORIUM}


class Control(TrackerControl, SearchControl, BuddyControl, ConferenceControl, ObserverControl, PlacesControl,
              room.SeatControl, FloodControl):
    def __init__(self, server, listener):
        self.server = server
        self.listener = listener
        self.community = community_of(server, server.users, server.log)
        self.community.placement_replies = True
        # Bots the community no longer knows, which can still whisper.
        self.forgotten = {}
        # The hello replies announce the community's services as they are.
        self.community.services.extend(server.services)
        server.services = self.community.services

    def __call__(self, line):
        words = line.split(" ")
        verb = words[0].replace("-", "")
        handler = getattr(self, "do_" + verb, None)
        if handler is None:
            return "error unknown command " + words[0]
        with self.community.lock:
            answer = handler(*self.args(handler, words[1:]))
        self.server.log("control: %s -> %s" % (line, answer or "ok"))
        return answer or "ok"

    @staticmethod
    def args(handler, words):
        """The words, the last parameter taking the rest of the line."""
        n = handler.__code__.co_argcount - 1
        if len(words) > n > 0:
            words = words[:n - 1] + [" ".join(words[n - 1:])]
        return words

    # -- lookups -------------------------------------------------------
    def bot(self, name):
        key = normalize(name.encode("latin-1"))
        bot = self.community.bots.get(key) or self.forgotten.get(key)
        if bot is None:
            raise KeyError("no bot " + name)
        return bot

    def person(self, name):
        """A bot, or a signed-on member (the client) by its name."""
        member = self.community.members.get(normalize(name.encode("latin-1")))
        return member if member is not None else self.bot(name)

    def group(self, name):
        return self.community.groups[name]

    def place(self, url):
        return self.community.place_for(url.encode("latin-1"))

    def clients(self):
        return [c for c in self.community.clients if c.member is not None]

    # -- places --------------------------------------------------------
    def do_place(self, url, kind):
        place = self.community.place_for(url.encode("latin-1"), KINDS.get(kind) or int(kind, 0))
        return "ok %d %d %d" % (place.id, place.open_id, place.outside_id)

    def do_attr(self, url, attr_id, text):
        self.community.set_attribute(self.place(url).open, int(attr_id), world.TEXT, text.encode("latin-1"))

    def do_unattr(self, url, attr_id):
        self.community.remove_attribute(self.place(url).open, int(attr_id))

    def do_capacity(self, url, capacity):
        self.place(url).open.capacity = int(capacity)

    def do_audience(self, url, first, second, text):
        self.place(url).audience = (int(first), int(second), text.encode("latin-1"))

    # -- bots ----------------------------------------------------------
    def do_bot(self, name, person_type="256", bot_id=None):
        c = self.community
        # An id given: one the server gave back (its former holder forgotten)
        # given again, as a server reuses ids.
        bot = Bot(int(bot_id) if bot_id is not None else next(c.ids), name.encode("latin-1"), int(person_type, 0))
        c.bots[normalize(bot.name)] = bot
        presence(c, bot, True)
        return "ok %d" % bot.id

    def do_send(self, name, url, x=None, y=None):
        """The server moves a signed-on member into another place."""
        member = self.person(name)
        key = (2, int(x), int(y)) if x is not None else (0,)
        self.community.enter_place(member, url.encode("latin-1"), key, ("number", 1), requested=False)

    def do_placed(self, name, url):
        """A placement (request 3) the member never asked for."""
        self.community.enter_place(self.person(name), url.encode("latin-1"), (0,), ("number", 1))

    def do_tourgo(self, group_name, url):
        """The followers of a tour follow its leader into another place."""
        group = self.group(group_name)
        followers = [m for m in group.children if getattr(m, "client", None) is not None and m is not group.leader]
        for member in followers:
            self.community.enter_place(member, url.encode("latin-1"), (0,), ("number", 1), requested=False)
        return "ok %d" % len(followers)

    def do_forget(self, name):
        key = normalize(name.encode("latin-1"))
        seen = seen_by(self.community, key)
        bot = self.community.bots.pop(key)
        changed(self.community, key, seen)
        self.community.leave_place(bot, b"gone")
        self.forgotten[key] = bot

    def do_join(self, name, url, x=None, y=None):
        bot = self.bot(name)
        c = self.community
        c.leave_place(bot, b"left for another place")
        place = self.place(url)
        bot.key = (2, int(x), int(y)) if x is not None else (0,)
        c.appear(bot, place.open if x is not None else place.outside)

    def do_crowd(self, count, url, prefix):
        c = self.community
        place = self.place(url)
        for n in range(1, int(count) + 1):
            bot = Bot(next(c.ids), (prefix + str(n)).encode("latin-1"), world.PERSON)
            c.bots[normalize(bot.name)] = bot
            # Spread over the room in rows of a hundred.
            bot.key = (2, 2000 + (n % 100) * 50, 2000 + (n // 100) * 50)
            c.appear(bot, place.open)

    def do_leave(self, name, reason="left"):
        self.community.remove(self.bot(name), reason.encode("latin-1"))

    def do_move(self, name, x, y):
        bot = self.person(name)
        self.community.move(bot, bot.place.open, (2, int(x), int(y)))

    def do_out(self, name):
        obj = self.community.groups.get(name) or self.person(name)
        self.community.move(obj, obj.place.outside, (0,))

    # -- groups --------------------------------------------------------
    def do_group(self, name, group_type, url, x, y, capacity, slots=None):
        c = self.community
        group_type, _, flags = group_type.partition(":")
        group = world.Container(next(c.ids), int(group_type, 0), name.encode("latin-1"), int(capacity),
                                int(flags, 0) if flags else world.MAY_HAVE_LEADER)
        group.key = (2, int(x), int(y))
        if slots:
            group.attributes[3] = (world.TEXT, slots.encode("latin-1"))
        c.groups[name] = group
        c.appear(group, self.place(url).open)
        return "ok %d" % group.id

    def do_into(self, name, group_name):
        group = self.group(group_name)
        obj = self.community.groups.get(name) or self.person(name)
        key = (1, group.free_slot())
        if obj.place is not group.place:
            # Not in this place yet: it appears in the group.
            self.community.leave_place(obj, b"left for another place")
            obj.key = key
            self.community.appear(obj, group)
        else:
            self.community.move(obj, group, key)

    def do_groupmove(self, group_name, x, y):
        group = self.group(group_name)
        self.community.move(group, group.place.open, (2, int(x), int(y)))

    def do_dissolve(self, group_name):
        c = self.community
        group = c.groups.pop(group_name)
        open_area = group.place.open
        for n, member in enumerate(list(group.children)):
            if member.parent is group:
                c.move(member, open_area, (2, 1000 + 500 * n, 6000))
        if group.place is not None:
            c.remove(group, b"dissolved")

    # -- chat lines and whispers ---------------------------------------
    def line(self, speaker, destination, text, data=b""):
        place = speaker.place
        args = Writer().u32(destination.id).u16(5).string(text.encode("latin-1")).octets(data).bytes()
        for other in place.persons():
            if other.client is not None and place.holds(destination, other):
                other.client.request(other, speaker.id, DATA, args)

    def do_say(self, name, text):
        bot = self.bot(name)
        self.line(bot, bot.place, text)

    def do_gesture(self, name, gesture, text):
        g = gesture.encode("latin-1")
        bot = self.bot(name)
        self.line(bot, bot.place, text, bytes([1, 0, len(g)]) + g)

    def do_sayhex(self, name, data, text):
        bot = self.bot(name)
        self.line(bot, bot.place, text, bytes.fromhex(data))

    def do_sayin(self, name, group_name, text):
        self.line(self.bot(name), self.group(group_name), text)

    def whisper(self, sender, data, text):
        for client in self.clients():
            me = client.member
            if sender.startswith("self:"):
                record = Writer().u32(me.id).u16(int(sender[5:], 0)).string(me.name).u8(1).raw(me.address).bytes()
            else:
                record = self.bot(sender).record()
            body = Writer().u32(me.id).string(text.encode("latin-1")).octets(data).raw(record).string(b"")
            client.send(message(WHISPER, body.bytes()))

    def do_whisper(self, sender, kind, sub, text=""):
        data = b"" if kind == "-" else bytes([int(kind), int(sub)])
        self.whisper(sender, data, text)

    def do_whisperhex(self, sender, data, text=""):
        self.whisper(sender, bytes.fromhex(data), text)

    def do_whisperburst(self, sender, count, payloads):
        datas = [bytes.fromhex(p) for p in payloads.split(",")]
        for n in range(int(count)):
            self.whisper(sender, datas[n % len(datas)], "")

    # -- services ------------------------------------------------------
    def do_serviceadd(self, service_id, service_type):
        record = (int(service_id), int(service_type), 1, bytes([127, 0, 0, 1]))
        self.community.services.append(record)
        body = Writer().u32(record[0]).u16(record[1]).u32(record[2]).raw(record[3]).bytes()
        self.send_all(message(SERVICE_ADDED, body))

    def do_serviceburst(self, first, count, service_type):
        for service_id in range(int(first), int(first) + int(count)):
            body = Writer().u32(service_id).u16(int(service_type)).u32(1).raw(bytes([127, 0, 0, 1])).bytes()
            self.send_all(message(SERVICE_ADDED, body))

    def do_together(self, lines):
        streams = [c.runner.stream for c in self.clients()]
        gathered = [[] for _ in streams]
        for stream, parts in zip(streams, gathered):
            stream.send = parts.append
        try:
            for line in lines.split(" ; "):
                self(line)
        finally:
            for stream, parts in zip(streams, gathered):
                del stream.send
                if parts:
                    stream.send(b"".join(parts))

    def do_serviceremove(self, service_id):
        services = self.community.services
        services[:] = [s for s in services if s[0] != int(service_id)]
        self.send_all(message(SERVICE_REMOVED, Writer().u32(int(service_id)).bytes()))

    def do_servicemsg(self, service_id, code, text=""):
        self.service_message(service_id, code, b"", text)

    def do_servicehex(self, service_id, code, data, text=""):
        self.service_message(service_id, code, bytes.fromhex(data), text)

    def service_message(self, service_id, code, data, text):
        for client in self.clients():
            body = Writer().u32(client.member.id).u32(0).u16(int(code)).string(text.encode("latin-1"))
            client.send(message(SERVICE_MESSAGE, body.octets(data).u32(int(service_id)).bytes()))

    def send_all(self, payload):
        for client in list(self.community.clients):
            client.send(payload)

    # -- other messages to the clients ---------------------------------
    def do_request(self, target, code, data=""):
        if target.isdigit():
            target_id = int(target)
        else:
            target_id = (self.community.groups.get(target) or self.person(target)).id
        for client in self.clients():
            client.request(client.member, target_id, int(code), bytes.fromhex(data.replace(" ", "")))

    def do_expel(self, name, group_name, x, y):
        member = self.person(name)
        group = self.group(group_name)
        key = (2, int(x), int(y))
        c = self.community
        c.detach(member)
        member.key = key
        member.parent = group.place.open
        group.place.open.children.append(member)
        w = Writer().u32(group.id)
        world.write_key(w, key)
        member.client.request(member, member.id, REMOVED_FROM_GROUP, w.bytes())
        c.follow_dissolve(group)

    def do_operationrefused(self, code):
        for client in self.clients():
            client.send(message(OPERATION_REFUSED, Writer().u32(client.member.id).u16(int(code)).bytes()))

    def do_broadcastpicture(self, path):
        if path == "-":
            self.broadcast_picture = PIXEL_GIF
            return "ok"
        with open(path, "rb") as f:
            self.broadcast_picture = f.read()
        return "ok %d" % len(self.broadcast_picture)

    BROADCAST_OPTIONS = ("picture", "link", "piclink", "shaped", "blink", "entry")

    def do_broadcast(self, kind, seconds, keep, click, text):
        options = {}
        words = text.split(" ")
        while words and "=" in words[0] and words[0].split("=", 1)[0] in self.BROADCAST_OPTIONS:
            name, value = words.pop(0).split("=", 1)
            options[name] = value
        text = " ".join(words)
        picture = getattr(self, "broadcast_picture", PIXEL_GIF)
        if "picture" in options:
            with open(options["picture"], "rb") as f:
                picture = f.read()
        w = Writer().string(options.get("link", "http://ads.example/click").encode("latin-1"))
        w.string(text.encode("latin-1"))
        w.string(options.get("piclink", "http://ads.example/pic.gif").encode("latin-1")).octets(picture)
        w.u16(int(kind)).u16(0).u16(int(options.get("shaped", 0))).u16(int(options.get("blink", 0))).u16(int(keep))
        w.octets(b"").u16(0).u16(0).u16(int(options.get("entry", 0))).u16(int(seconds))
        w.octets(Writer().u32(int(click)).bytes() if int(click) else b"")
        self.send_all(message(BROADCAST, Writer().u32(0).raw(w.bytes()).bytes()))

    def do_locate(self, number, text):
        for client in self.clients():
            body = Writer().u32(client.member.id).u32(int(number)).string(text.encode("latin-1")).u32(0)
            client.send(message(LOCATE_RESULT, body.bytes()))

    def do_servertext(self, text):
        self.send_all(message(SERVER_TEXT, Writer().string(text.encode("latin-1")).bytes()))

    def do_idleticks(self, ticks):
        self.community.idle_ticks = int(ticks)

    def do_option(self, kind, value):
        for client in self.clients():
            body = Writer().u32(client.member.id).u8(int(kind)).u32(int(value))
            client.send(message(OPTION_SET, body.bytes()))

    def do_unoption(self, kind):
        for client in self.clients():
            client.send(message(OPTION_CLEARED, Writer().u32(client.member.id).u8(int(kind)).bytes()))

    def do_memberrefused(self, member_id, code):
        for client in self.clients():
            body = Writer().u32(client.member.id).u32(0).u32(int(member_id)).u16(int(code))
            client.send(message(MEMBER_REFUSED, body.bytes()))

    # -- notices and disconnects ---------------------------------------
    def do_notice(self, text):
        for client in self.clients():
            client.send(message(NOTICE, Writer().u32(client.member.id).string(text.encode("latin-1")).bytes()))

    def do_end(self, code):
        for client in self.clients():
            self.community.end_binding(client.member, int(code))

    def do_error(self, code):
        for client in list(self.community.clients):
            client.send(hello.error_message(int(code)))
            client.close()

    def do_eject(self, minutes):
        for client in self.clients():
            client.send(message(OPTION_SET, Writer().u32(client.member.id).u8(0).u32(int(minutes)).bytes()))

    def do_garbage(self):
        for client in self.clients():
            client.send(message(NOTICE, Writer().u32(client.member.id).u16(40).bytes()))

    def do_badgreeting(self):
        with self.server.lock:
            self.server.bad_greetings = getattr(self.server, "bad_greetings", 0) + 1

    def do_drop(self):
        for client in list(self.community.clients):
            client.close()

    def do_reset(self):
        for client in list(self.community.clients):
            client.close(abort=True)

    def do_burstreset(self, count, size="16"):
        self.burst_then(count, size, abort=True)

    def do_burstclose(self, count, size="16"):
        self.burst_then(count, size, abort=False)

    def burst_then(self, count, size, abort):
        import wire
        for client in list(self.community.clients):
            runner = client.runner
            window = runner.window
            with client.send_lock:
                if window is not None:
                    window.lock.acquire()
                try:
                    out = bytearray()
                    for _ in range(int(count)):
                        payload = runner.next_test_message(int(size))
                        if window is not None:
                            window.keep(payload)
                        out += runner.writer.frame(payload)
                    runner.stream.send(bytes(out))
                    counted = window.acknowledged + len(window.pending) if window is not None else runner.sent
                finally:
                    if window is not None:
                        window.lock.release()
                delivered = wire.wait_delivered(runner.stream.sock, 20.0)
                runner.log("burst of %s then %s: %d counted sent%s"
                           % (count, "reset" if abort else "close", counted, "" if delivered else " (not all delivered)"))
                client.close(abort=abort)

    def do_refuse(self, seconds):
        self.listener.refuse(float(seconds))

    def do_refusesignon(self, code):
        self.community.refuse_sign_on.append(int(code))

    # -- the room view's person attributes and pictures (room.py) ---------
    def do_pattr(self, name, attr_id, text):
        target = self.community.groups.get(name) or self.person(name)
        room.set_person_attribute(self.community, target, int(attr_id), world.TEXT, text.encode("latin-1"))

    def do_unpattr(self, name, attr_id):
        room.remove_person_attribute(self.community, self.person(name), int(attr_id))

    def do_picture(self, name, path):
        with open(path, "rb") as f:
            room.set_person_picture(self.community, self.person(name), f.read())

    def do_holdfetch(self):
        room.fetch_hold(self.community).holding += 1

    def do_releasefetch(self):
        return "ok %d" % room.fetch_hold(self.community).release(self.community)

    def do_staff(self, name, person_type):
        self.community.person_types[normalize(name.encode("latin-1"))] = int(person_type, 0)

    def do_persontype(self, name, person_type):
        member = self.community.members.get(normalize(name.encode("latin-1")))
        if member is None or member.client is None:
            return "error %s is not signed on" % name
        member.type = int(person_type, 0)
        member.client.send(message(TYPE_CHANGED, Writer().u32(member.id).u16(member.type).bytes()))

    def do_texts(self, name, texts):
        person = self.person(name)
        parts = (texts.split("|") + ["", "", ""])[:3]
        person.full_name, person.location, person.email = (p.encode("latin-1") for p in parts)

    # -- game data (room.py groups are "group<id>") ------------------------
    def do_datain(self, name, group_name, data, text=""):
        """A bot sends data (number 0, as game components do) to a group."""
        speaker, group = self.bot(name), self.group(group_name)
        args = Writer().u32(group.id).u16(0).string(text.encode("latin-1")).octets(bytes.fromhex(data)).bytes()
        for other in speaker.place.persons():
            if other.client is not None and speaker.place.holds(group, other):
                other.client.request(other, speaker.id, DATA, args)


def control_of(server):
    """The control-line handler maker for listener.serve."""
    return lambda listener: Control(server, listener)
