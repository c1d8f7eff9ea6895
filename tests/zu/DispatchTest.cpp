// The client dispatcher: every message type the server sends, parsed in
// place and handed to its event slot; messages for nobody here are dropped.
#include <gtest/gtest.h>

#include "ZuPlaceWorld.h"

namespace {

// Builds the short person record that messages 5 and 28 embed. The name follows the u16 directly
// here, while PersonRecord puts a byte between them, so the two helpers are not interchangeable.
Bytes Sender(std::uint32_t id, const std::string& name) {
    return Bytes().u32(id).u16(0x100).str(name).u8(1).u32(0x7f000001);
}

// Only the second string varies, and it is the one the expected OnBroadcast line shows as its
// text. The recipient is not part of the record: the cases put it in front, 0 for everybody or kMe
// for this person.
Bytes BroadcastRecord(const std::string& text) {
    return Bytes().str("link").str(text).str("").u32(0).u16(1).u16(0).u16(0).u16(0).u16(0).u32(0).u16(0).u16(0)
        .u16(0).u16(9).u32(0);
}

Bytes PersonRecord(std::uint32_t id, const std::string& name) {
    return Bytes().u32(id).u16(0x100).u8(0).str(name).u8(0).u16(0).u8(1).str("").str("").str("").u32(0);
}

// One frame and the exact event lines it must produce, in order. Empty lines mean that the message
// has to be dropped without any event.
struct DispatchCase {
    const char* what;
    Bytes frame;
    std::vector<std::string> lines;
};

// All cases run in order against one world, so some depend on earlier ones: service 7005 has to be
// added before its removal is reported, and the second removal yields nothing because the first
// already took it out.
TEST(Dispatcher, EveryMessageTypeReachesItsSlot) {
    PlaceWorld world;
    world.Enter();
    // A case can turn on one field. Message 17 reports a blocked change for kind 2 but nothing for
    // kind 3, and message 21 is dropped when its place is 999. In the type change the frame
    // carries 0x111, yet the new type reads 401 (0x191), because the 0x80 of the old 384 (0x180)
    // stays set.
    std::vector<DispatchCase> cases = {
        {"whisper", Message(5, Bytes().u32(kMe).str("psst").u32(0).raw(Sender(kAlice, "alice")).str("")),
         {"whispered from=alice id=11 text=psst"}},
        {"whisper refused", Message(6, Bytes().u32(kMe).u32(kAlice).u16(301)), {"OnWhisperRefused target=11 code=301"}},
        {"broadcast to all", Message(7, Bytes().u32(0).raw(BroadcastRecord("news"))), {"OnBroadcast text=news"}},
        {"broadcast to me", Message(7, Bytes().u32(kMe).raw(BroadcastRecord("mine"))), {"OnBroadcast text=mine"}},
        {"operation refused", Message(8, Bytes().u32(kMe).u16(5)), {"OnOperationRefused code=5"}},
        {"locate result", Message(10, Bytes().u32(kMe).u32(7).str("bob").u32(0)),
         {"OnLocateResult request=7 text=bob records=0"}},
        {"notice", Message(16, Bytes().u32(kMe).str("hello all")), {"OnServerNotice text=hello all"}},
        {"data change blocked", Message(17, Bytes().u32(kMe).u8(2).u32(1)), {"OnDataChangeBlocked value=1"}},
        {"unknown option kind", Message(17, Bytes().u32(kMe).u8(3).u32(1)), {}},
        {"data change allowed", Message(18, Bytes().u32(kMe).u8(2)), {"OnDataChangeAllowed"}},
        {"picture", Message(19, Bytes().u32(kMe).u32(kAlice).u8(1).u32(2).u8('x').u8('y')),
         {"OnObjectPicture object=11 bytes=2"}},
        {"no picture", Message(19, Bytes().u32(kMe).u32(kAlice).u8(0)), {"OnObjectPicture object=11 bytes=null"}},
        {"message 20", Message(20, Bytes().u32(kMe).u32(5).u16(6)), {"OnMessage20 values=5,6"}},
        {"object info", Message(21, Bytes().u32(kMe).u32(1).u32(0).u16(2).u32(3).raw(PersonRecord(kAlice, "alice"))),
         {"OnObjectInfo value=1 record=alice place-bound=0"}},
        {"object info of another place",
         Message(21, Bytes().u32(kMe).u32(1).u32(999).u16(2).u32(3).raw(PersonRecord(kAlice, "alice"))), {}},
        {"message 22", Message(22, Bytes().u32(kMe).u32(1).u32(kPlace).u32(3).u16(4)), {"OnMessage22 values=1,3,1,4"}},
        {"place list", Message(24, Bytes().u32(kMe).u32(0).u32(0).u32(1).u32(2).u32(3)),
         {"OnPlaceList records=0 values=1,2,3"}},
        {"place list page", Message(25, Bytes().u32(kMe).u32(0).u32(20).u8(1).u32(1).u32(2).u32(3).u32(0)),
         {"OnPlaceList records=0 values=1,2,3"}},
        {"service added", Message(26, Bytes().u32(7005).u16(321).u32(1).u32(0)), {"OnServiceAdded id=7005 type=321"}},
        {"service removed", Message(27, Bytes().u32(7005)), {"OnServiceRemoved id=7005"}},
        {"service removed twice", Message(27, Bytes().u32(7005)), {}},
        {"member message",
         Message(28, Bytes().u32(kMe).u32(4).u16(2).str("t").u32(0).raw(Sender(kAlice, "alice"))),
         {"OnMemberMessage request=4 from=alice kind=2 text=t"}},
        {"service message", Message(29, Bytes().u32(kMe).u32(4).u16(2).str("t").u32(0).u32(7001)),
         {"OnServiceMessage request=4 service=7001 kind=2 text=t"}},
        {"member message refused", Message(30, Bytes().u32(kMe).u32(4).u32(7001).u16(9)),
         {"OnMemberMessageRefused request=4 member=7001 code=9"}},
        {"message 31", Message(31, Bytes().u32(kMe).u32(1).u32(2).u16(3)), {"OnMessage31 values=1,2,3"}},
        {"type changed", Message(32, Bytes().u32(kMe).u16(0x111)), {"OnTypeChanged me old=384 new=401"}},
        {"server text", Message(35, Bytes().str("motd")), {"OnServerText text=motd"}},
        {"notice for another person", Message(16, Bytes().u32(99).str("not here")), {}},
        {"whisper for another person",
         Message(5, Bytes().u32(99).str("psst").u32(0).raw(Sender(kAlice, "alice")).str("")), {}},
        {"unknown type with the ignore bit", Message(99, Bytes().u32(1), true), {}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the events of entering the place and of the previous case, so the comparison sees
        // this frame's events alone.
        world.events.clear();
        world.Feed(c.frame);
        EXPECT_EQ(world.events, c.lines);
        // Tells a dropped message from a lost link, since both could leave the event list empty.
        // It stops the test, as later frames need the link.
        ASSERT_TRUE(world.LinkAlive());
    }
    // The loop does not clear the sent frames itself, so this covers the whole run: even dropped
    // and unknown messages get no answer.
    EXPECT_TRUE(world.socket.frames.empty());
}

// The reason normally comes from the frame, such as 321 or 230. Message 17 of kind 0 carries none:
// it is reported as 220, and its number, 77, becomes the value.
TEST(Dispatcher, EndOfTheBindingDisconnectsThePlace) {
    struct Case {
        const char* what;
        Bytes frame;
        const char* line;
    } cases[] = {
        {"message 14 by person", Message(14, Bytes().u16(9).u32(kMe).u16(321)),
         "OnDisconnected reason=321 value=0 signed-on=0 in-place=0"},
        {"message 14 by number", Message(14, Bytes().u16(0).u32(0).u16(105)),
         "OnDisconnected reason=105 value=0 signed-on=0 in-place=0"},
        {"message 17 kind 0", Message(17, Bytes().u32(kMe).u8(0).u32(77)),
         "OnDisconnected reason=220 value=77 signed-on=0 in-place=0"},
        {"server error", Message(3, Bytes().u16(230)), "OnDisconnected reason=230 value=0 signed-on=0 in-place=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh world, because its frame ends the stay in the place.
        PlaceWorld world;
        world.Enter();
        world.Feed(c.frame);
        EXPECT_EQ(world.events, std::vector<std::string>{c.line});
        EXPECT_FALSE(world.place->IsSignedOn());
        EXPECT_FALSE(world.place->IsInPlace());
        EXPECT_EQ(world.Find(kAlice), nullptr);
        // The user's own object outlives the disconnect and moves to the outside area, while other
        // people such as alice can no longer be found.
        EXPECT_EQ(world.me->GetParent(), world.place->GetOutsideArea());
    }
}

TEST(Dispatcher, HelloWithAnotherMajorVersionIsRefused) {
    PlaceWorld world;
    ZuMultiplexerLink* link = new ZuMultiplexerLink(&world.connection, &world.socket, "other", 0);
    // Discards anything sent while the link was constructed, so the count below covers just the
    // answer to the hello.
    world.socket.frames.clear();
    Bytes hello = Bytes().u16(0).u8(0).u16(2).u16(0);
    link->Receive(hello.size(), hello.data());
    ASSERT_EQ(world.socket.frames.size(), 1u);
    // The refusal goes out as message 3 with code 202, and the connection is closed with the same
    // code.
    EXPECT_EQ(world.LastFrame(), Message(3, Bytes().u16(202)).vec());
    EXPECT_EQ(world.connection.closed, std::vector<int>{202});
    EXPECT_EQ(ZuClientDispatcher::Current()->GetLinks().Count(), 1u);
}

TEST(Dispatcher, CreateRefusesASecondDispatcher) {
    PlaceWorld world;
    // PlaceWorld already has a dispatcher running, so a further Create returns the error code 101.
    EXPECT_EQ(ZuClientDispatcher::Create(4, "Tmy32Sock"), 101);
    EXPECT_EQ(ZuClientDispatcher::Current()->GetCacheSize(), 4u);
}

}  // namespace
