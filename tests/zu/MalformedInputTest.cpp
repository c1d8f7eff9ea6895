// Malformed server input: every incoming message type with bodies cut
// short, strings longer than the encoding allows, unknown types and unknown
// targets. Each bad body is answered by error message 3 with code 222 and
// the (module, code) that names the fault, then the session closes cleanly
// and the place is told; the program goes on.
#include <gtest/gtest.h>

#include "ZuPlaceWorld.h"

namespace {

// Feeds one bad frame at a time to a place that is signed on and entered, and checks the error
// pair, the close and what the place was told. Cases() is the table of frames with the pair each
// must produce; the first test runs every row in a PlaceWorld of its own, because each row ends
// the session. The second test is the counterpart: input that names unknown targets or carries the
// ignore bit goes through one shared world and must leave no trace. A row added to the table needs
// a frame that is valid up to its fault, or an earlier check will answer with another pair.
struct BadInput {
    // Printed with a failure. Several rows share one pair, such as (7, 11) for three kinds of bad
    // move, so the pair alone would not tell which row failed.
    const char* what;
    // The complete message as the server would send it, header included; the report is later
    // compared with these same bytes.
    Bytes frame;
    int module;
    int code;
};

// A complete, well-formed sender record. It lets the whisper to id 0 be correct apart from that
// id, while the row for a bad sender breaks off its own record after the type 0x300.
Bytes Sender() { return Bytes().u32(kAlice).u16(0x100).str("alice").u8(1).u32(0); }

// A string header announcing more than the encoding can carry.
Bytes OverlongString() { return Bytes().u16(0x8000).raw(std::vector<std::uint8_t>(0x8000, 'x')); }

// Builds the table anew on each call; the caller's range-based for keeps the returned vector alive
// for the whole loop.
std::vector<BadInput> Cases() {
    // Where a message type appears more than once, the pair often shows how far reading got. A
    // picture that ends before its data flag gives (1, 5), while one that announces 10 bytes and
    // supplies 1 gives (9, 7). Counts that promise far more than follows, such as 0xffffffff
    // records or 0xffff addresses, must fail as short input. The overlong strings really bring all
    // their 0x8000 bytes, so only the announced length can be at fault there. Rows written without
    // Message or Request damage the header or the fixed fields that those helpers would fill in.
    return {
        {"whisper cut short", Message(5, Bytes().u32(kMe).str("x")), 1, 4},
        {"whisper to id 0", Message(5, Bytes().u32(0).str("x").u32(0).raw(Sender()).str("")), 1, 4},
        {"whisper with a bad sender", Message(5, Bytes().u32(kMe).str("x").u32(0).u32(kAlice).u16(0x300)), 9, 6},
        {"whisper with an overlong text", Message(5, Bytes().u32(kMe).raw(OverlongString())), 1, 4},
        {"whisper refusal cut short", Message(6, Bytes().u32(kMe).u32(kAlice)), 9, 13},
        {"broadcast cut short", Message(7, Bytes().u32(0).str("a")), 1, 2},
        {"operation refusal cut short", Message(8, Bytes().u32(kMe)), 9, 12},
        {"message 9", Message(9, Bytes()), 9, 2},
        {"locate result cut short", Message(10, Bytes().u32(kMe).u32(1)), 1, 3},
        {"locate result with a bad record", Message(10, Bytes().u32(kMe).u32(1).str("").u32(1).u32(5)), 9, 5},
        {"locate result promising records", Message(10, Bytes().u32(kMe).u32(1).str("").u32(0xffffffff)), 9, 5},
        {"message 11", Message(11, Bytes()), 9, 1},
        {"sign-on reply without binding number", Message(12, Bytes().u8(0)), 9, 29},
        {"sign-on reply while signed on", Message(12, Bytes().u16(0).u32(kMe)), 7, 1},
        {"message 13", Message(13, Bytes()), 9, 28},
        {"binding end cut short", Message(14, Bytes().u16(0).u32(kMe)), 1, 11},
        {"notice with an overlong text", Message(16, Bytes().u32(kMe).raw(OverlongString())), 9, 14},
        {"notice longer than its message", Message(16, Bytes().u32(kMe).u16(100).str("x")), 9, 14},
        {"option set cut short", Message(17, Bytes().u32(kMe).u8(1)), 9, 15},
        {"option cleared cut short", Message(18, Bytes().u32(kMe)), 9, 17},
        {"picture cut short", Message(19, Bytes().u32(kMe).u32(1)), 1, 5},
        {"picture data cut short", Message(19, Bytes().u32(kMe).u32(1).u8(1).u32(10).u8(1)), 9, 7},
        {"message 20 cut short", Message(20, Bytes().u32(kMe).u32(1)), 9, 19},
        {"object info cut short", Message(21, Bytes().u32(kMe).u32(1).u32(0)), 1, 6},
        {"object info with a bad record", Message(21, Bytes().u32(kMe).u32(1).u32(0).u16(0).u32(0).u32(1)), 9, 8},
        {"message 22 cut short", Message(22, Bytes().u32(kMe).u32(1)), 9, 20},
        {"message 23", Message(23, Bytes()), 9, 3},
        {"place list cut short", Message(24, Bytes().u32(kMe)), 1, 7},
        {"place list with a bad record", Message(24, Bytes().u32(kMe).u32(0).u32(1).u16(0x100)), 9, 9},
        {"place list page cut short", Message(25, Bytes().u32(kMe).u32(0)), 9, 25},
        {"place list page with a bad record", Message(25, Bytes().u32(kMe).u32(0).u32(1).u8(0).u32(0).u32(0).u32(0)
                                                              .u32(1).u16(0x100)), 9, 26},
        {"service with a bad type", Message(26, Bytes().u32(1).u16(0x300).u32(0).u32(0)), 9, 21},
        {"service removal cut short", Message(27, Bytes().u16(1)), 9, 21},
        {"member message cut short", Message(28, Bytes().u32(kMe).u32(1).u16(2)), 1, 8},
        {"member message with a bad sender", Message(28, Bytes().u32(kMe).u32(1).u16(2).str("").u32(0).u32(1)), 9, 10},
        {"service message cut short", Message(29, Bytes().u32(kMe).u32(1)), 1, 9},
        {"service message from an unknown service", Message(29, Bytes().u32(kMe).u32(1).u16(2).str("").u32(0)
                                                                    .u32(4242)), 9, 11},
        {"member refusal cut short", Message(30, Bytes().u32(kMe).u32(1)), 9, 23},
        {"message 31 cut short", Message(31, Bytes().u32(kMe)), 9, 24},
        {"type change to a group type", Message(32, Bytes().u32(kMe).u16(0x200)), 1, 13},
        {"type change to the own bit", Message(32, Bytes().u32(kMe).u16(0x180)), 1, 13},
        {"message 34", Message(34, Bytes()), 9, 31},
        {"server text cut short", Message(35, Bytes().u16(5)), 9, 27},
        {"unknown type", Message(99, Bytes()), 2, 7},
        {"unreadable header", Bytes().u8(0), 2, 14},
        {"header bytes never ending", Bytes().u16(16).u8(0x80), 2, 14},
        {"server error cut short", Bytes().u16(3).u8(0).u8(1), 2, 1},
        // Object requests.
        {"request without binding number", Bytes().u16(15).u8(0).u8(0), 2, 3},
        {"request without code", Bytes().u16(15).u8(0).u16(0).u32(kMe), 3, 59},
        {"unknown request code", Request(kMe, 40), 3, 31},
        {"place change from the server", Request(kMe, 0, Bytes().u16(5).str("p").u8(0).u8(1).u8(1)), 7, 19},
        {"entry into a place cut short", Request(kMe, 1, Bytes().str("p")), 3, 43},
        {"entry with a slot key", Request(kMe, 1, Bytes().str("p").u8(1).raw(Slot(1)).u8(1).u8(1)), 7, 20},
        {"first placement while in a place", Request(kMe, 3), 7, 5},
        {"member into a person", Request(kAlice, 4, PersonWire(30, "x")), 7, 7},
        {"member into the place", Request(kPlace, 4, PersonWire(30, "x")), 7, 8},
        {"member cut short", Request(kOpen, 4, Bytes().u16(0x100).u32(30)), 6, 1},
        {"member with an id already here", Request(kOpen, 4, PersonWire(kAlice, "again")), 6, 1},
        {"member into a full group", Request(kFullGroup, 4, PersonWire(30, "x")), 6, 1},
        {"local person removed", Request(kMe, 5, Bytes().str("bye")), 7, 9},
        {"open area removed", Request(kOpen, 5, Bytes().str("bye")), 7, 9},
        {"removal without reason", Request(kAlice, 5), 3, 32},
        {"move cut short", Request(kAlice, 6, Bytes().u32(kOpen)), 3, 4},
        {"move without arrival flag", Request(kAlice, 6, Bytes().u32(kOpen).u8(0).u16(0)), 7, 10},
        {"move to an unknown container", Request(kAlice, 6, Bytes().u32(999).u8(0).u16(0).u8(0)), 7, 11},
        {"move into a person", Request(kAlice, 6, Bytes().u32(kBob).u8(0).u16(0).u8(0)), 7, 11},
        {"group moved into itself", Request(kGroup, 6, Bytes().u32(kGroup).u8(0).u16(0).u8(0)), 7, 11},
        {"request 7", Request(kAlice, 7, Bytes().u32(1).u16(1).u16(1)), 7, 21},
        {"request 8 without number", Request(kAlice, 8, Bytes().u32(1).u16(0)), 3, 19},
        {"refusal for another person", Request(kAlice, 9, Bytes().u16(1).u32(0).u16(1)), 7, 12},
        {"refusal naming a person", Request(kMe, 9, Bytes().u16(1).u32(kAlice).u16(1)), 3, 36},
        {"group creation for a group", Request(kGroup, 10, Bytes()), 3, 7},
        {"group creation cut short", Request(kAlice, 10, GroupBody("g", 2, 0)), 3, 37},
        {"group creation with an id already here",
         Request(kAlice, 10, Bytes().raw(GroupBody("g", 2, 0)).u16(513).u32(kBob).u16(1).u8(0).raw(Pair(1, 1))), 7, 13},
        {"own group creation never asked for",
         Request(kMe, 10, Bytes().raw(GroupBody("g", 2, 0)).u16(513).u32(90).u16(1).u8(0).raw(Pair(1, 1))), 7, 14},
        {"pairing with a stranger",
         Request(kAlice, 10, Bytes().raw(GroupBody("g", 2, 0)).u16(513).u32(90).u16(1).u8(1).u32(kCarol)), 7, 15},
        {"refused creation never asked for", Request(kMe, 11, Bytes().u16(1).u16(513).u16(1)), 7, 18},
        {"leader for a group that takes none", Request(kBob, 12, Bytes().u32(kOpen)), 3, 46},
        {"leader of a group without flag", Request(kCarol, 12, Bytes().u32(999)), 7, 23},
        {"leader end for another", Request(kCarol, 13, Bytes().u32(kGroup)), 7, 24},
        {"notice 14 for another", Request(kAlice, 14, Bytes().u16(1)), 7, 25},
        {"activity toward a stranger", Request(kAlice, 15, Bytes().u32(kBob)), 7, 27},
        {"data cut short", Request(kAlice, 17, Bytes().u32(kPlace).u16(5)), 3, 58},
        {"data with an overlong text", Request(kAlice, 17, Bytes().u32(kPlace).u16(5).raw(OverlongString())), 3, 58},
        {"data longer than its message", Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str("x").u32(1000)), 3, 58},
        {"data to an unknown object", Request(kAlice, 17, Bytes().u32(999).u16(5).str("x").u32(0)), 7, 34},
        {"data from a group", Request(kGroup, 17, Bytes().u32(kPlace).u16(5).str("x").u32(0)), 3, 24},
        {"attention to another", Request(kAlice, 18, Bytes().u32(kBob)), 7, 31},
        {"attribute cut short", Request(kAlice, 19, Bytes().u8(9)), 7, 48},
        {"unknown attribute removed", Request(kAlice, 20, Bytes().u16(77)), 4, 4},
        {"shared data version cut short", Request(kAlice, 22, Bytes().u8(1)), 3, 54},
        {"texts cut short", Request(kAlice, 23, Bytes().str("a")), 3, 67},
        {"options cut short", Request(kAlice, 24, Bytes().u8(1)), 3, 62},
        {"removal from a group I am not in", Request(kMe, 25, Bytes().u32(kGroup).u8(0)), 7, 36},
        {"group leave outside the open area", Request(kAlice, 26), 7, 40},
        {"value 27 for the local person", Request(kMe, 27, Bytes().u16(1)), 7, 41},
        {"addressed result without name", Request(kMe, 28, Bytes().u16(1).u32(1).str("").u8(1).u16(0)), 3, 34},
        {"addressed result for another", Request(kAlice, 29, Bytes().u16(1).u32(1).str("a").u8(1).u16(0)), 7, 38},
        {"address list cut short", Request(kMe, 30, Bytes().u16(1).u32(1).u16(3).str("a").u8(1)), 7, 47},
        {"address list promising addresses", Request(kMe, 30, Bytes().u16(1).u32(1).u16(0xffff)), 7, 47},
        {"addressed flag cut short", Request(kMe, 31, Bytes().u16(1).u32(1).u16(1)), 7, 46},
    };
}

TEST(MalformedInput, EachBadBodyIsReportedAndClosesTheSessionCleanly) {
    for (const BadInput& c : Cases()) {
        // Adds the row's description to every failure below, which otherwise would show only
        // numbers from somewhere in a long loop.
        SCOPED_TRACE(c.what);
        // A fresh world for each row: the previous one has lost its link and its place is signed
        // off.
        PlaceWorld world;
        // The rows rely on this state. The first placement is a fault only because the person is
        // already in a place, and the second sign-on reply only because the place is signed on.
        world.Enter();
        world.Feed(c.frame);
        EXPECT_EQ(world.LastError(), std::make_pair(c.module, c.code));
        EXPECT_FALSE(world.LinkAlive());
        // Compares the whole list, so a second close notification for the same fault would fail as
        // well.
        EXPECT_EQ(world.connection.closed, std::vector<int>{222});
        // Both flags are already 0 in this event: the place has given up its signed-on and
        // in-place state by the time its handler is told.
        EXPECT_TRUE(world.Saw("OnDisconnected reason=222 value=0 signed-on=0 in-place=0")) << world.Events();
        EXPECT_FALSE(world.place->IsSignedOn());
        // The report carries the offending message whole.
        std::vector<std::uint8_t> report = world.LastFrame();
        // The copy starts at offset 11, after type (2), header byte (1), code 222 (2), module (1),
        // error (1) and the copy's length (4). The size has to be asserted before the comparison,
        // which would otherwise read past the end of a shorter report. As the assertion is fatal,
        // a failure here also skips the remaining rows.
        ASSERT_GE(report.size(), 11u + c.frame.size());
        EXPECT_TRUE(std::equal(c.frame.vec().begin(), c.frame.vec().end(), report.begin() + 11));
    }
}

// Shows where the line lies between a fault and input to be passed over. The same request code 40
// that is an error for kMe in the table above is harmless here when its target is unknown or its
// ignore bit is set.
TEST(MalformedInput, UnknownTargetsAndIgnorableInputChangeNothing) {
    PlaceWorld world;
    world.Enter();
    // Request(999, 40) is wrong twice, in target and in code, and still passes: an unknown target
    // settles the matter before the code is judged. Message 99 differs from its row in the table
    // by the ignore bit, given as the last argument. The messages for id 4242 are addressed to
    // somebody other than the local person.
    Bytes ignorable[] = {
        Request(999, 5, Bytes().str("bye")),
        Request(999, 40),
        Request(kMe, 40, Bytes(), true),
        Message(99, Bytes().u8(1), true),
        Message(16, Bytes().u32(4242).str("for someone else")),
        Request(kMe, 17, Bytes()).vec().size() ? Message(17, Bytes().u32(4242).u8(1).u32(1)) : Bytes(),
    };
    // One world takes all the frames in turn, so a frame that closed the link would also spoil
    // those after it. The checks follow the loop and do not say which frame was to blame.
    for (const Bytes& frame : ignorable) world.Feed(frame);
    EXPECT_TRUE(world.LinkAlive());
    // An empty list means more than the absence of an error report: nothing at all was sent in
    // answer. It depends on Enter leaving no frames of its own behind, and the same goes for the
    // events checked next.
    EXPECT_TRUE(world.socket.frames.empty());
    EXPECT_TRUE(world.events.empty()) << world.Events();
    // The removal request named 999, so nobody who is present may have been taken out in its
    // place.
    EXPECT_NE(world.Find(kAlice), nullptr);
}

}  // namespace
