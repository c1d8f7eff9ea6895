// The rows of the chat protocol library, which both programs read the
// server with: the link's own message types, the types its sessions hand
// the client dispatcher, and the object requests (message 15) the client
// place handles. Every frame goes in through the link's Receive, as the
// socket delivers it, to a client signed on and standing in a place with
// two people and two groups (the world of the library's tests).
#include <string>

#include "PaneRows.h"
#include "ClientRows.h"
#include "SweepTable.h"
#include "WorldOutcome.h"
#include "ZuPlaceWorld.h"

namespace sweep {

namespace {

// The bound comes from the library's own constant, so the limit rows keep testing the longest
// string the reader takes if that constant changes.
const unsigned kStringLimit = TmyNdrMaxString;
// The largest count a u16 field can carry: 65,536 would be written as 0 and the records behind it
// would no longer match their count. Rows whose count is a u32 field use the same ceiling.
const unsigned kCountLimit = 65535;

// Puts one PlaceWorld behind the Fixture interface. The constructor brings the world to its
// starting state, Feed then plays frames into it one at a time, and Outcome reads what they led
// to. State stays in the world between frames, which is what lets a row build something up over
// many messages.
class LinkFixture : public Fixture {
public:
    // The flag picks the starting state: true gives a client already in the place, which object
    // requests about its members need, and false stops after sign-on. Either way the set-up
    // happens here, before the first Feed.
    explicit LinkFixture(bool enter) : world_(new PlaceWorld) {
        if (enter) {
            world_->Enter();
        } else {
            // Signed on, not yet entered: where the server's first
            // placement comes. (The sign-on reply already names the place,
            // so the placement is refused; its cost stays flat.)
            world_->SignOn();
        }
    }
    ~LinkFixture() override {
        // The world's end closes the link: every session and binding goes.
        delete world_;
    }
    void Feed(const Frame& frame) override {
        // One frame may close the link while more of the same input are waiting, as the repeated
        // message 3 row expects with its "link closed". The state is therefore asked before each
        // frame, and once the link is down the remaining frames are dropped without reaching
        // Receive.
        if (world_->LinkAlive()) world_->link->Receive(std::uint32_t(frame.size()), frame.data());
    }

    // Can be asked at any point, since it is worked out from the world as it stands and nothing is
    // recorded during Feed.
    std::string Outcome() const override { return WorldOutcome(*world_); }

private:
    // Owned: made in the constructor and deleted in the destructor, so it is valid for the whole
    // life of the fixture.
    PlaceWorld* world_;
};

// Bytes is the builder the helpers chain and nest. A frame is its finished byte vector, so this is
// the last step, and anything to be nested with raw() has to stay a Bytes.
Frame F(const Bytes& b) { return b.vec(); }

// Message 2 carries no header byte of its own: the session, then the
// routed message whole.
Bytes Routed(std::uint32_t session, const Bytes& inner) { return Bytes().u16(2).u32(session).raw(inner); }

// The friendly input: chat lines of an ordinary length (100 letters) from
// alice to the place, up to the same number of bytes.
Frames ChatLines(std::size_t bytes) {
    Frames frames;
    // The line is built once and copied for each repeat, so all frames are identical. The closing
    // u32 of zero stands where the row for request 17 at the limit writes its octets.
    const Frame line = F(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str(std::string(100, 'a')).u32(0)));
    std::size_t total = 0;
    // The size is tested after a line is added, so even a request for 0 bytes gives one line, and
    // the total may pass the target by less than one line. If a line took 150 bytes, a target of
    // 400 would give three lines, 450 bytes.
    do {
        frames.push_back(line);
        total += line.size();
    } while (total < bytes);
    return frames;
}

// The reader holds a factory and not a fixture, so each call starts from a new world and nothing
// one input built is left for the next. ChatLines is the friendly input that goes with it.
const Reader kInPlace{"link, in a place", [] { return std::unique_ptr<Fixture>(new LinkFixture(true)); },
                      ChatLines};
// The same reader stopped before entry. Only the row for request 3 uses it, because in the other
// world the client has already entered.
const Reader kSignedOn{"link, signed on", [] { return std::unique_ptr<Fixture>(new LinkFixture(false)); },
                       ChatLines};

// Sizes past the limit are cut to it, so a row asking for too much sends the longest accepted
// string and not one refused for its length. For kStringLimit + 1 the result has kStringLimit
// letters.
std::string Text(unsigned n) { return std::string(std::min(n, kStringLimit), 'x'); }

std::string Short(unsigned i) { return ShortName(i); }

// n one-byte attributes; with distinct ids, else all with id 7.
Bytes Attributes(unsigned n, bool distinct) {
    // The count is a u16, so n may be at most 65,535, which is why the rows that vary attributes
    // stop at kCountLimit.
    Bytes b = Bytes().u16(n);
    // Each attribute is a type byte, a u16 id and a one-byte value. With n = 3 the ids are 0, 1, 2
    // when distinct and 7, 7, 7 otherwise; the bytes sent are equally many, so the two forms
    // differ only in how the ids collide.
    for (unsigned i = 0; i < n; ++i) b.u8(4).u16(distinct ? i : 7).u8(1);
    return b;
}

// A person as a member record (the open area's and a group's members),
// with n attributes.
Bytes Person(std::uint32_t id, const std::string& name, const Bytes& key, unsigned attributes = 0,
             bool distinct = true) {
    // The fields stand in wire order, type before id. The key arrives already encoded because its
    // form depends on the parent: callers pass Pair for a spot in the open area and Slot for a
    // place inside a group.
    return Bytes()
        .u16(0x100).u32(id).raw(key)
        .u8(0).str(name).u8(0).u8(0).raw(Attributes(attributes, distinct))
        .str("").str("").str("").str("").u32(0)
        .u8(1).u16(0);
}

// A person record as the dispatcher's messages carry it, with n
// attributes.
Bytes PersonRecord(std::uint32_t id, const std::string& name, unsigned attributes, bool distinct) {
    // Not interchangeable with Person: here the id comes before the type, there is no position
    // key, and the texts after the attributes are laid out differently.
    return Bytes().u32(id).u16(0x100).u8(0).str(name).u8(0).raw(Attributes(attributes, distinct))
        .u8(1).str("").str("").str("").u32(0);
}

// The sender part shared by messages 5 and 28. Its name is a further string at the limit in those
// rows, besides the text and the data.
Bytes Sender(std::uint32_t id, const std::string& name) {
    return Bytes().u32(id).u16(0x100).str(name).u8(1).u32(0x7f000001);
}

// The text goes in five times, three as strings and two as octets, so n = 100 puts 500 letters in
// the frame. Only the last octets field stays empty.
Bytes Broadcast(const std::string& text) {
    return Bytes().str(text).str(text).str(text).octets(text).u16(1).u16(0).u16(0).u16(0).u16(0).octets(text)
        .u16(0).u16(0).u16(0).u16(9).octets("");
}

// The name appears twice in each record, so a longer name adds to the frame twice. The id and name
// are the only parts that vary; records built from equal arguments are identical byte for byte.
Bytes LocationRecord(std::uint32_t id, const std::string& name) {
    return Bytes().u32(id).u16(0x101).u8(1).str(name).u8(1).str("").str("").str("").raw(Bytes{1, 2, 3, 4})
        .str(name).str("").u16(0x841).u8(3).u32(77).str("").u16(519).u8(1).u16(1).u8(3).u16(9).u16(2);
}

// One entry of the place lists, used by messages 24 and 25 alike; the two differ only in what
// surrounds the entries.
Bytes PlaceInfo(std::uint32_t id, const std::string& name) {
    return Bytes().u16(0x801).str(name).str("").u16(25).u32(id).u32(100).u16(12);
}

// A single message repeated n times, for the types whose reader takes a
// fixed body: the cost per message must not depend on how many came.
Frames Repeated(unsigned n, const Bytes& frame) { return Frames(std::max(n, 1u), F(frame)); }

// For rows whose size lies inside a single message, either in a long text or in many records, and
// not in the number of messages.
Frames One(const Bytes& frame) { return Frames{F(frame)}; }

// Carol becomes her table's leader and ends it, n times: each request is
// read (a second leader in a row would be refused).
Frames LeaderTurns(unsigned n) {
    Frames f;
    // Each turn sends two requests, so n is halved to keep the number of frames near n: n = 5
    // gives two turns and four frames. The lower bound of one turn keeps n = 0 and n = 1 from
    // giving an empty input.
    for (unsigned i = 0; i < std::max(n / 2, 1u); ++i) {
        f.push_back(F(Request(kCarol, 12, Bytes().u32(kGroup))));
        f.push_back(F(Request(kCarol, 13, Bytes().u32(kGroup))));
    }
    return f;
}

// Declared early because RoomyPlace calls it, with no members, before its definition.
Bytes EnterWith(unsigned n, bool sameKey);

// A place entry whose open area takes 65,535 members and holds none, so
// members can then come one by one.
Frame RoomyPlace() {
    // Sequences put this frame first, since the requests after it add members to kOpen and rely on
    // the capacity it announces. The member count is zero and the trailing text is empty, so its
    // own cost is the same for every n.
    return F(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1)
                                 .u32(kPlace).u16(0x802).u32(kOutside).raw(EnterWith(0, false)).u16(0).str("")));
}

// The place entry request with n members in the open area.
Bytes EnterWith(unsigned n, bool sameKey) {
    // Of the last two u16 values before the members, the first is the capacity of 65,535 and the
    // second the count. The count must equal the number of records the loop appends, so both use
    // n.
    Bytes open = Bytes().u32(kOpen).u8(0).u8(0).str("").u8(0).u8(0).u16(0).u16(65535).u16(0).u16(n);
    // Ids start at 1000, and the names differ too. Only the spot depends on sameKey: with n = 3
    // the members stand at (0,0), (1,1), (2,2), or all three at (1,1), which isolates the cost of
    // members sharing a spot.
    for (unsigned i = 0; i < n; ++i) open.raw(Person(1000 + i, Short(i), sameKey ? Pair(1, 1) : Pair(i, i)));
    open.u8(0);
    return open;
}

// -- sequences: state built one message at a time ---------------------------

const std::uint32_t kFirstBuilt = 2000;

// The type goes ahead of the contents and is all that separates a plain group from a seat row
// here, so both kinds can run through the same sequences. The capacity is again 65,535, to keep a
// group from filling up before the sweep ends.
Bytes Group(std::uint32_t id, const Bytes& key, const std::vector<Bytes>& members = {}, std::uint16_t type = 0x200) {
    return Bytes().u16(type).raw(GroupContents(id, key, "g", 65535, 0, members));
}

// The people pane's seat rows.
const std::uint16_t kSeatRow = 519;

// Groups one inside the other, one request each, in a roomy place: the
// first in the open area, each further one in the one before.
Frames Nested(unsigned n, std::uint16_t type = 0x200) {
    Frames f{RoomyPlace()};
    // Each request is addressed to the parent. With n = 3, group 2000 goes into kOpen, 2001 into
    // 2000 and 2002 into 2001. Order matters, as a parent must have arrived before it is
    // addressed. The first group needs a Pair for its spot in the open area, while the inner ones
    // carry a single zero byte as key.
    for (unsigned i = 0; i < n; ++i)
        f.push_back(F(Request(i ? kFirstBuilt + i - 1 : std::uint32_t(kOpen), 4,
                              Group(kFirstBuilt + i, i ? Bytes{0} : Pair(1, 1), {}, type))));
    return f;
}

// The same groups side by side in the open area.
Frames SideBySide(unsigned n, std::uint16_t type = 0x200) {
    Frames f{RoomyPlace()};
    // Same ids, types and number of requests as Nested, but every parent is kOpen and each group
    // has its own spot. Comparing the two leaves depth as the main difference.
    for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kOpen, 4, Group(kFirstBuilt + i, Pair(i, i), {}, type))));
    return f;
}

// A group of n persons arrives; then mover (the group, or one person who
// arrived beside it) moves about the open area n times.
Frames CrowdThenMoves(unsigned n, bool moveTheGroup) {
    std::vector<Bytes> members;
    // Slots count from 1. The ids begin at 10000, well above the group's 60 and the lone person's
    // 61, so no member can be taken for the mover.
    for (unsigned i = 0; i < n; ++i) members.push_back(Person(10000 + i, Short(i), Slot(i + 1)));
    Frames f{RoomyPlace(), F(Request(kOpen, 4, Group(60, Pair(7, 7), members))),
             F(Request(kOpen, 4, Person(61, "alone", Pair(8, 8))))};
    // Both variants send the same arrivals, so the crowd is present either way and only the target
    // of the moves changes. If moving the group cost a step for each member, n = 1000 would take a
    // million steps, against a thousand for the lone person.
    const std::uint32_t mover = moveTheGroup ? 60 : 61;
    // The spot changes on every turn, so each request after the first names a spot other than the
    // last one.
    for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(mover, 6, Bytes().u32(kOpen).raw(Pair(i, i)).u16(0).u8(0))));
    return f;
}

// A seat row of n persons and an empty seat row beside it arrive (or a
// plain group, whose row is closed); then the mover (the full seat row, or
// one person who arrived beside them) goes into the empty one and back to
// the open area, n moves in all: a move across parents, which the people
// pane shows with the rows below, or hides with them.
Frames SeatRowAcrossParents(unsigned n, bool moveTheRow, bool intoClosedGroup = false) {
    std::vector<Bytes> members;
    // The members arrive inside the first row's own message, so the crowd costs one request and
    // the n requests that follow are moves alone.
    for (unsigned i = 0; i < n; ++i) members.push_back(Person(10000 + i, Short(i), Slot(i + 1)));
    Frames f{RoomyPlace(), F(Request(kOpen, 4, Group(60, Pair(7, 7), members, kSeatRow))),
             F(Request(kOpen, 4, Group(62, Pair(8, 8), {}, intoClosedGroup ? 0x200 : kSeatRow))),
             F(Request(kOpen, 4, Person(61, "alone", Pair(9, 9))))};
    // As in CrowdThenMoves, the arrivals are equal in both variants, and the lone person gives the
    // cost of the same path without n members behind the mover.
    const std::uint32_t mover = moveTheRow ? 60 : 61;
    // Even turns go into group 62 at slot 1, odd turns back to the open area at (i, i). With n = 3
    // the mover goes in, out and in again, so an odd n leaves it inside. Group 62 holds nobody
    // else, so slot 1 is free each time.
    for (unsigned i = 0; i < n; ++i)
        f.push_back(F(Request(mover, 6, (i % 2 ? Bytes().u32(kOpen).raw(Pair(i, i)) : Bytes().u32(62).raw(Slot(1)))
                                            .u16(0).u8(0))));
    return f;
}

// A member appears and leaves n times: with one id again and again, or
// each time another.
Frames Churn(unsigned n, bool sameId) {
    // Sends one frame for the place and two for each turn, so n = 3 gives seven frames.
    Frames f{RoomyPlace()};
    for (unsigned i = 0; i < n; ++i) {
        // The name and the spot change every turn in both variants, so the id alone is what is
        // reused. With a fixed id, anything kept about a member after it left would be met again
        // by the next arrival; with distinct ids it could only pile up.
        const std::uint32_t id = sameId ? 1000 : 1000 + i;
        f.push_back(F(Request(kOpen, 4, Person(id, Short(i), Pair(i, i)))));
        f.push_back(F(Request(id, 5, Bytes().str("bye"))));
    }
    return f;
}

// A group appears and leaves n times inside the deepest of groups nested
// as deep as a place holds (less one level), or in the open area.
Frames DeepChurn(unsigned n, bool deep) {
    const unsigned levels = 31;
    // The nesting is built even when deep is false, so both variants carry the same standing
    // groups and differ only in where the churn happens.
    Frames f = Nested(levels);
    // The deepest of the 31 groups is 2000 + 31 - 1 = 2030. The group that comes and goes inside
    // it is the 32nd level; one more standing level would leave no room for it.
    const std::uint32_t host = deep ? kFirstBuilt + levels - 1 : std::uint32_t(kOpen);
    for (unsigned i = 0; i < n; ++i) {
        // The group brings one person along, and both ids return on the next turn. Only 9000 is
        // told to leave, so person 9001 has to go with its group for the next arrival to find the
        // id free.
        f.push_back(F(Request(host, 4, Group(9000, deep ? Bytes{0} : Pair(i, i), {Person(9001, "p", Slot(1))}))));
        f.push_back(F(Request(9000, 5, Bytes().str("bye"))));
    }
    return f;
}

}  // namespace

std::vector<std::string> SweptReaderKeys(const std::string& root, std::string* error) {
    return LinkReaderKeys(root, error);
}

Frames LocateAnswer(const std::vector<std::string>& names) {
    // The count is written before the records and taken from the same vector, so the two agree,
    // and an empty list gives an answer with a count of zero.
    Bytes b = Bytes().u32(kMe).u32(7).str("bob").u32(std::uint32_t(names.size()));
    // Ids follow the order of the names from 100 up: the third name gets 102. Equal names
    // therefore still make distinct records.
    for (std::size_t i = 0; i < names.size(); ++i) b.raw(LocationRecord(100 + std::uint32_t(i), names[i]));
    return One(Message(10, b));
}

// Builds the whole table anew on each call. A row names its reader, its key, what it sends, the
// generator for size n, the largest n and, where needed, the expected outcome and a friendly input
// of its own. These are positional, so a row that gives its own friendly input must spell out the
// outcome before it, even when that is "read".
std::vector<Row> SweptRows() {
    // The rows carry these addresses out of the function, so the readers they point to have to be
    // namespace-scope objects and not locals.
    const Reader* P = &kInPlace;
    const Reader* S = &kSignedOn;
    // Message types and request codes overlap in number, and the prefix keeps them apart: "msg 5"
    // is a whisper, "req 5" a departure.
    auto msg = [](int type) { return "msg " + std::to_string(type); };
    auto req = [](int code) { return "req " + std::to_string(code); };
    std::vector<Row> rows = {
        // The link's own types.
        {P, msg(0), "hello after the hello, repeated", [](unsigned n) { return Repeated(n, Message(0, Bytes().u16(3).u16(1).u32(0))); }, 4096, "refused 2/4"},
        {P, msg(1), "sessions opened, every id distinct",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(1, Bytes().u32(100 + i).str("s"))));
             return f;
         }, 1u << 20},
        {P, msg(1), "sessions opened, every id the same",
         [](unsigned n) { return Repeated(n, Message(1, Bytes().u32(100).str("s"))); }, 1u << 20, "refused 2/10"},
        {P, msg(1), "one session, its name at the limit",
         [](unsigned n) { return One(Message(1, Bytes().u32(100).str(Text(n)))); }, kStringLimit},
        {P, msg(2), "routed to sessions, every id distinct",
         [](unsigned n) {
             // No message in this row opens the sessions it names, so the row measures routed
             // messages whose session was never announced here.
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Routed(100 + i, Message(35, Bytes().str("t")))));
             return f;
         }, 1u << 20},
        {P, msg(2), "routed to an open session, a broadcast at the limit",
         [](unsigned n) {
             // The session must be announced before anything is routed to it, so message 36 goes
             // first. Only the second frame grows with n.
             return Frames{F(Message(36, Bytes().u8(1).u32(100).str("s"))),
                           F(Routed(100, Message(7, Bytes().u32(0).raw(Broadcast(Text(n))))))};
         }, kStringLimit},
        {P, msg(3), "error, repeated", [](unsigned n) { return Repeated(n, Message(3, Bytes().u16(230))); }, 4096, "link closed"},
        {P, msg(9), "message 9, repeated", [](unsigned n) { return Repeated(n, Message(9, Bytes().u32(0))); }, 4096, "refused 9/2"},
        {P, msg(33), "acknowledgement, repeated", [](unsigned n) { return Repeated(n, Message(33, Bytes().u32(1))); }, 4096, "refused 2/15"},
        {P, msg(36), "sessions announced, every id distinct",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(36, Bytes().u8(1).u32(100 + i).str("s"))));
             return f;
         }, 1u << 20},
        {P, msg(36), "sessions offered by name, every id distinct",
         [](unsigned n) {
             // The leading 0 in place of 1 selects the offered form, which carries one more u32
             // after the name.
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(36, Bytes().u8(0).u32(100 + i).str("s").u32(1))));
             return f;
         }, 1u << 20},
        // The dispatcher's types.
        {P, msg(5), "whisper, text and data at the limit",
         [](unsigned n) { return One(Message(5, Bytes().u32(kMe).str(Text(n)).octets(Text(n)).raw(Sender(kAlice, Text(n))).str(Text(n)))); }, kStringLimit},
        {P, msg(6), "whisper refused, repeated", [](unsigned n) { return Repeated(n, Message(6, Bytes().u32(kMe).u32(kAlice).u16(301))); }, 4096},
        {P, msg(7), "broadcast, every field at the limit",
         [](unsigned n) { return One(Message(7, Bytes().u32(0).raw(Broadcast(Text(n))))); }, kStringLimit},
        {P, msg(8), "operation refused, repeated", [](unsigned n) { return Repeated(n, Message(8, Bytes().u32(kMe).u16(5))); }, 4096},
        {P, msg(10), "locate result, every record distinct",
         [](unsigned n) {
             // Here the count is a u32, and n drives both it and the loop, so the frame never
             // promises more records than it holds.
             Bytes b = Bytes().u32(kMe).u32(7).str("bob").u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(LocationRecord(100 + i, Short(i)));
             return One(Message(10, b));
         }, kCountLimit},
        {P, msg(10), "locate result, the same record each time",
         [](unsigned n) {
             // The frame has as many records as the distinct form, but all carry id 100 and the
             // name "a", which shows what repeated entries cost.
             Bytes b = Bytes().u32(kMe).u32(7).str("bob").u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(LocationRecord(100, "a"));
             return One(Message(10, b));
         }, kCountLimit},
        {P, msg(11), "message 11, repeated", [](unsigned n) { return Repeated(n, Message(11, Bytes().u32(0))); }, 4096, "refused 9/1"},
        {P, msg(12), "sign-on reply again, its texts at the limit",
         [](unsigned n) {
             // The world has already signed on, so a refusal is expected. The two texts still grow
             // with n, to show what the reply costs when it is turned down.
             return One(Message(12, Bytes().u16(0).u32(kMe).str(Text(n)).u16(0x100).u32(kPlace).u32(kOutside).u32(kOpen)
                                        .u16(7).u16(0).str(Text(n))));
         }, kStringLimit, "refused 7/1"},
        {P, msg(13), "message 13, repeated", [](unsigned n) { return Repeated(n, Message(13, Bytes().u32(0))); }, 4096, "refused 9/28"},
        {P, msg(14), "binding end for nobody, repeated", [](unsigned n) { return Repeated(n, Message(14, Bytes().u16(9).u32(999).u16(1))); }, 4096},
        {P, msg(16), "notice at the limit", [](unsigned n) { return One(Message(16, Bytes().u32(kMe).str(Text(n)))); }, kStringLimit},
        {P, msg(17), "option set, repeated", [](unsigned n) { return Repeated(n, Message(17, Bytes().u32(kMe).u8(2).u32(1))); }, 4096},
        {P, msg(18), "option cleared, repeated", [](unsigned n) { return Repeated(n, Message(18, Bytes().u32(kMe).u8(2))); }, 4096},
        {P, msg(19), "picture at the limit",
         [](unsigned n) { return One(Message(19, Bytes().u32(kMe).u32(kAlice).u8(1).octets(std::string(n, 'p')))); }, 1u << 20},
        {P, msg(20), "message 20, repeated", [](unsigned n) { return Repeated(n, Message(20, Bytes().u32(kMe).u32(5).u16(6))); }, 4096},
        {P, msg(21), "object info, a person with every attribute id distinct",
         [](unsigned n) { return One(Message(21, Bytes().u32(kMe).u32(1).u32(0).u16(2).u32(3).raw(PersonRecord(kAlice, "alice", n, true)))); }, kCountLimit},
        {P, msg(21), "object info, a person with every attribute id the same",
         [](unsigned n) { return One(Message(21, Bytes().u32(kMe).u32(1).u32(0).u16(2).u32(3).raw(PersonRecord(kAlice, "alice", n, false)))); }, kCountLimit},
        {P, msg(22), "message 22, repeated", [](unsigned n) { return Repeated(n, Message(22, Bytes().u32(kMe).u32(1).u32(kPlace).u32(3).u16(4))); }, 4096},
        {P, msg(23), "message 23, repeated", [](unsigned n) { return Repeated(n, Message(23, Bytes().u32(0))); }, 4096, "refused 9/3"},
        {P, msg(24), "place list, every record distinct",
         [](unsigned n) {
             // In message 24 the three closing u32 values follow the records, so they are appended
             // after the loop; the paged form in message 25 has them ahead of its count.
             Bytes b = Bytes().u32(kMe).u32(0).u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(PlaceInfo(100 + i, Short(i)));
             b.u32(1).u32(2).u32(3);
             return One(Message(24, b));
         }, kCountLimit},
        {P, msg(25), "place list page, every record distinct",
         [](unsigned n) {
             Bytes b = Bytes().u32(kMe).u32(0).u32(20).u8(1).u32(1).u32(2).u32(3).u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(PlaceInfo(100 + i, Short(i)));
             return One(Message(25, b));
         }, kCountLimit},
        {P, msg(25), "place list page, the same record each time",
         [](unsigned n) {
             Bytes b = Bytes().u32(kMe).u32(0).u32(20).u8(1).u32(1).u32(2).u32(3).u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(PlaceInfo(100, "a"));
             return One(Message(25, b));
         }, kCountLimit},
        {P, msg(26), "services added, every id distinct",
         [](unsigned n) {
             // Ids run from 8000 up to 73,534 at the largest n, past what 16 bits hold, so they
             // need the u32 field.
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(26, Bytes().u32(8000 + i).u16(321).u32(1).u32(0))));
             return f;
         }, kCountLimit},
        {P, msg(26), "services added, every id the same",
         [](unsigned n) { return Repeated(n, Message(26, Bytes().u32(8000).u16(321).u32(1).u32(0))); }, kCountLimit},
        {P, msg(27), "services added, then removed first to last",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(26, Bytes().u32(8000 + i).u16(321).u32(1).u32(0))));
             // Removal in order of arrival takes the oldest entry each time. A plain array would
             // then shift everything behind it on every removal, a cost that adding alone would
             // not show.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Message(27, Bytes().u32(8000 + i))));
             return f;
         }, kCountLimit},
        {P, msg(28), "member message, text and data at the limit",
         [](unsigned n) { return One(Message(28, Bytes().u32(kMe).u32(4).u16(2).str(Text(n)).octets(Text(n)).raw(Sender(kAlice, Text(n))))); }, kStringLimit},
        {P, msg(29), "service message, text and data at the limit",
         [](unsigned n) { return One(Message(29, Bytes().u32(kMe).u32(4).u16(2).str(Text(n)).octets(Text(n)).u32(7001))); }, kStringLimit},
        {P, msg(30), "member message refused, repeated", [](unsigned n) { return Repeated(n, Message(30, Bytes().u32(kMe).u32(4).u32(7001).u16(9))); }, 4096},
        {P, msg(31), "message 31, repeated", [](unsigned n) { return Repeated(n, Message(31, Bytes().u32(kMe).u32(1).u32(2).u16(3))); }, 4096},
        {P, msg(32), "type changed, repeated", [](unsigned n) { return Repeated(n, Message(32, Bytes().u32(kMe).u16(0x111))); }, 4096},
        {P, msg(34), "message 34, repeated", [](unsigned n) { return Repeated(n, Message(34, Bytes().u32(0))); }, 4096, "refused 9/31"},
        {P, msg(35), "server text at the limit", [](unsigned n) { return One(Message(35, Bytes().str(Text(n)))); }, kStringLimit},
        {P, msg(15), "object request of an unknown code, repeated",
         [](unsigned n) { return Repeated(n, Request(kMe, 40, Bytes(), true)); }, 4096},

        // The object requests.
        {P, req(0), "place change back, its name at the limit",
         [](unsigned n) { return One(Request(kMe, 0, Bytes().u16(5).str(Text(n)).u8(0).u8(1).u8(1))); }, kStringLimit, "refused 7/19"},
        {P, req(1), "place entry, every member distinct",
         [](unsigned n) {
             // All members come in one frame, each on its own spot. The count inside EnterWith is
             // a u16, which sets the row's ceiling.
             return One(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1)
                                           .u32(kPlace).u16(0x802).u32(kOutside).raw(EnterWith(n, false)).u16(0).str("welcome")));
         }, kCountLimit},
        {P, req(1), "place entry, every member on the same spot",
         [](unsigned n) {
             // The same frame with every member at (1,1). Ids and names still differ, so only the
             // handling of a crowded spot can set the two rows apart.
             return One(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1)
                                           .u32(kPlace).u16(0x802).u32(kOutside).raw(EnterWith(n, true)).u16(0).str("welcome")));
         }, kCountLimit},
        {P, req(2), "entry denied, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 2, Bytes().u16(4))); }, 4096},
        {S, req(3), "first placement, every member distinct",
         [](unsigned n) {
             return One(Request(kMe, 3, Bytes().u32(kPlace).u16(0x802).str("p").u8(1).u8(1).u32(kOutside)
                                           .raw(EnterWith(n, false)).u16(0).str("welcome")));
         }, kCountLimit, "refused 7/5"},
        {P, req(4), "a group appears holding every member distinct",
         [](unsigned n) {
             std::vector<Bytes> members;
             // Inside a group the key is a slot, counted from 1, where the same persons in the
             // open area would carry a Pair.
             for (unsigned i = 0; i < n; ++i) members.push_back(Person(1000 + i, Short(i), Slot(i + 1)));
             return One(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(60, Pair(7, 7), "g", 65535, 0, members))));
         }, kCountLimit},
        {P, req(4), "members appear one by one, every id distinct",
         [](unsigned n) {
             Frames f{RoomyPlace()};
             // The same members as in the place entry row, but one request each, so work repeated
             // over the members already present would show as growth faster than n.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kOpen, 4, Person(1000 + i, Short(i), Pair(i, i)))));
             return f;
         }, kCountLimit},
        {P, req(4), "a member appears with every attribute id distinct",
         [](unsigned n) { return One(Request(kOpen, 4, Person(1000, "m", Pair(1, 1), n, true))); }, kCountLimit},
        {P, req(5), "members appear, then leave first to last",
         [](unsigned n) {
             Frames f{RoomyPlace()};
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kOpen, 4, Person(1000 + i, Short(i), Pair(i, i)))));
             // The departures run in the order of the arrivals and only after all have come, so
             // the first one leaves a place that is still full.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(1000 + i, 5, Bytes().str("bye"))));
             return f;
         }, kCountLimit},
        {P, req(5), "a member leaves, the reason at the limit",
         [](unsigned n) { return One(Request(kAlice, 5, Bytes().str(Text(n)))); }, kStringLimit},
        {P, req(6), "a member moves, every spot distinct",
         [](unsigned n) {
             Frames f;
             // The world's own alice moves, so no roomy place is needed: nobody is added, and only
             // her spot changes from (0,0) to (1,1) and on.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kAlice, 6, Bytes().u32(kOpen).raw(Pair(i, i)).u16(0).u8(0))));
             return f;
         }, kCountLimit},
        {P, req(6), "a member moves, the key text at the limit",
         [](unsigned n) { return One(Request(kAlice, 6, Bytes().u32(kOpen).u8(3).str(Text(n)).u16(0).u8(0))); }, kStringLimit},
        {P, req(7), "request 7, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 7, Bytes().u32(1).u16(1).u16(1))); }, 4096, "refused 7/21"},
        {P, req(8), "request 8, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 8, Bytes().u32(1).u16(1))); }, 4096, "refused 7/28"},
        {P, req(9), "request refused, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 9, Bytes().u16(107).u32(kGroup).u16(3))); }, 4096},
        {P, req(10), "group created, every attribute id distinct",
         [](unsigned n) {
             // The attributes sit in the middle of the body, with fixed fields on both sides, so
             // the reader has to get past all n of them to find the rest.
             Bytes body = Bytes().u8(0).str("g").u8(0).u8(0).raw(Attributes(n, true)).u16(2).u16(0);
             return One(Request(kAlice, 10, Bytes().raw(body).u16(514).u32(80).u16(3).u8(0).raw(Pair(1, 1))));
         }, kCountLimit},
        {P, req(10), "group created, every attribute id the same",
         [](unsigned n) {
             Bytes body = Bytes().u8(0).str("g").u8(0).u8(0).raw(Attributes(n, false)).u16(2).u16(0);
             return One(Request(kAlice, 10, Bytes().raw(body).u16(514).u32(80).u16(3).u8(0).raw(Pair(1, 1))));
         }, kCountLimit},
        {P, req(11), "creation refused, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 11, Bytes().u16(401).u16(513).u16(7))); }, 4096, "refused 7/18"},
        {P, req(12), "leader set and ended in turn, repeated", LeaderTurns, 4096},
        {P, req(13), "leader set and ended in turn, repeated", LeaderTurns, 4096},
        {P, req(14), "notice 14, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 14, Bytes().u16(3))); }, 4096},
        {P, req(15), "activity, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 15, Bytes().u32(kMe))); }, 4096},
        {P, req(16), "activity end, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 16)); }, 4096},
        {P, req(17), "chat line, text and data at the limit",
         [](unsigned n) { return One(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str(Text(n)).octets(Text(n)))); }, kStringLimit},
        {P, req(18), "attention, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 18, Bytes().u32(kMe))); }, 4096},
        {P, req(19), "attributes set one by one, every id distinct",
         [](unsigned n) {
             Frames f;
             // One request for each attribute, encoded as in Attributes. The n ids gather on one
             // person, so the cost of finding an id among those already set can show.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kAlice, 19, Bytes().u8(4).u16(i).u8(1))));
             return f;
         }, kCountLimit},
        {P, req(19), "attributes set one by one, every id the same",
         [](unsigned n) { return Repeated(n, Request(kAlice, 19, Bytes().u8(4).u16(7).u8(1))); }, kCountLimit},
        {P, req(19), "an attribute's text at the limit",
         [](unsigned n) { return One(Request(kAlice, 19, Bytes().u8(0).u16(5).str(Text(n)))); }, kStringLimit},
        {P, req(20), "attributes set, then removed first to last",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kAlice, 19, Bytes().u8(4).u16(i).u8(1))));
             // Removal starts with the id set first, after all n are in place, and ends with none
             // of the added ids left.
             for (unsigned i = 0; i < n; ++i) f.push_back(F(Request(kAlice, 20, Bytes().u16(i))));
             return f;
         }, kCountLimit},
        {P, req(21), "shared data offered, then fetched at the limit",
         [](unsigned n) {
             // The offer, request 22, has to come before the data in request 21. Only the data
             // grows, and it is octets and not a string, so it may go beyond kStringLimit.
             return Frames{F(Request(kAlice, 22, Bytes().u8(1).u8(1))),
                           F(Request(kAlice, 21, Bytes().u16(3).octets(std::string(n, 'd'))))};
         }, 1u << 20},
        {P, req(22), "shared data offered, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 22, Bytes().u8(1).u8(1))); }, 4096},
        {P, req(23), "texts at the limit",
         [](unsigned n) { return One(Request(kAlice, 23, Bytes().str(Text(n)).str(Text(n)).str(Text(n)))); }, kStringLimit},
        {P, req(24), "options, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 24, Bytes().u16(8))); }, 4096},
        {P, req(25), "removed from a group, its key text at the limit",
         [](unsigned n) { return One(Request(kMe, 25, Bytes().u32(kGroup).u8(3).str(Text(n)))); }, kStringLimit, "refused 7/36"},
        {P, req(26), "left the group, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 26)); }, 4096},
        {P, req(27), "value 27, repeated", [](unsigned n) { return Repeated(n, Request(kAlice, 27, Bytes().u16(9))); }, 4096},
        {P, req(28), "addressed result, the name at the limit",
         [](unsigned n) { return One(Request(kMe, 28, Bytes().u16(1).u32(kAlice).str(Text(n)).u8(1).u16(0))); }, kStringLimit},
        {P, req(29), "addressed result 29, the name at the limit",
         [](unsigned n) { return One(Request(kMe, 29, Bytes().u16(2).u32(kAlice).str(Text(n)).u8(1).u16(6))); }, kStringLimit},
        {P, req(30), "address list, every address distinct",
         [](unsigned n) {
             // The address count is a u16, so n stops at 65,535. Each address is followed by one
             // byte of its own.
             Bytes b = Bytes().u16(3).u32(kAlice).u16(n);
             for (unsigned i = 0; i < n; ++i) b.str(Short(i)).u8(1);
             return One(Request(kMe, 30, b));
         }, kCountLimit},
        {P, req(30), "address list, every address the same",
         [](unsigned n) {
             // Same count and layout with one address repeated, so any search for duplicates meets
             // a match at every entry after the first.
             Bytes b = Bytes().u16(3).u32(kAlice).u16(n);
             for (unsigned i = 0; i < n; ++i) b.str("a").u8(1);
             return One(Request(kMe, 30, b));
         }, kCountLimit},
        // Sequences: what many messages build, one at a time.
        {P, req(4), "groups nested one inside the other, one request each", [](unsigned n) { return Nested(n); },
         kCountLimit, "refused 6/1", [](unsigned n) { return SideBySide(n); }},
        // The same sequences through the people pane's rules and outline tree.
        {&kPeoplePane, req(4), "seat rows nested one inside the other, one request each, through the people pane",
         [](unsigned n) { return Nested(n, kSeatRow); }, kCountLimit, "refused 6/1",
         [](unsigned n) { return SideBySide(n, kSeatRow); }},
        {&kPeoplePane, req(6), "a group of n members moved n times, through the people pane", [](unsigned n) { return CrowdThenMoves(n, true); },
         kCountLimit, "read", [](unsigned n) { return CrowdThenMoves(n, false); }},
        {&kPeoplePane, req(6), "a seat row of n members moved n times across parents, through the people pane",
         [](unsigned n) { return SeatRowAcrossParents(n, true); }, kCountLimit, "read",
         [](unsigned n) { return SeatRowAcrossParents(n, false); }},
        {&kPeoplePane, req(6), "a seat row of n members moved n times into a closed group and out, through the people pane",
         [](unsigned n) { return SeatRowAcrossParents(n, true, true); }, kCountLimit, "read",
         [](unsigned n) { return SeatRowAcrossParents(n, false, true); }},
        {&kPeoplePane, req(5), "a member appears and leaves n times, the same id each time, through the people pane",
         [](unsigned n) { return Churn(n, true); }, kCountLimit, "read", [](unsigned n) { return Churn(n, false); }},
        {P, req(6), "a group of n members moved n times", [](unsigned n) { return CrowdThenMoves(n, true); },
         kCountLimit, "read", [](unsigned n) { return CrowdThenMoves(n, false); }},
        {P, req(5), "a member appears and leaves n times, the same id each time", [](unsigned n) { return Churn(n, true); },
         kCountLimit, "read", [](unsigned n) { return Churn(n, false); }},
        {P, req(5), "a group appears and leaves n times at the depth bound", [](unsigned n) { return DeepChurn(n, true); },
         kCountLimit, "read", [](unsigned n) { return DeepChurn(n, false); }},
        {P, req(31), "addressed flag, repeated", [](unsigned n) { return Repeated(n, Request(kMe, 31, Bytes().u16(4).u32(kAlice).u16(5).u8(1))); }, 4096},
    };
    // The client's rows go last, behind the link's own, so the table is one list whatever reader a
    // row uses.
    for (const Row& row : ClientRows()) rows.push_back(row);
    return rows;
}

}  // namespace sweep
