// The request senders of the object model and the client place: the exact
// bytes each puts on the wire, their local refusals and their result codes.
#include <gtest/gtest.h>

#include <functional>

#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"
#include "ZuPlaceWorld.h"
#include "ZuRequest.h"

namespace {

using Frame = std::vector<std::uint8_t>;

// Object request 15 as the client sends it on binding 0.
Bytes Sent(std::uint32_t target, std::uint16_t code, const Bytes& args) {
    // The target is the object the request acts on, which is not always the local person: sending
    // Alice to the open area carries her id here. The layout of the arguments depends on the code.
    return Bytes().u16(15).u8(0).u16(0).u32(target).u16(code).raw(args);
}

// The request is a function and not a finished result, so it runs inside the loop, after the
// frames were cleared, and looks up its objects at that moment. The expected bytes are the whole
// frame, header included.
struct BuilderCase {
    const char* what;
    std::function<int(PlaceWorld&)> request;
    Bytes expected;
};

// Every test gets its own world, so members moved, capacities changed or a sign-off in one test do
// not reach the next.
class RequestTest : public testing::Test {
protected:
    // Enter leaves the local person signed on and inside the place. Tests that need the state
    // before that use a bare PlaceWorld instead.
    void SetUp() override { world.Enter(); }
    // Puts the local person into the group "table" (slot 2) and makes it
    // the group's leader.
    void LeadTable() {
        // Both steps are fed in as incoming requests, so the model changes the way it does for
        // news from the other side and not through the senders under test.
        world.Feed(Request(kMe, 6, Bytes().u32(kGroup).raw(Slot(2)).u16(0).u8(0)));
        world.Feed(Request(kMe, 12, Bytes().u32(kGroup)));
        // Frames and events of the preparation are dropped, so later checks see only what the test
        // itself caused.
        world.socket.frames.clear();
        world.events.clear();
    }
    PlaceWorld world;
};

// The two bodies are captured by reference in the cases below and must outlive the loop that runs
// them.
TEST_F(RequestTest, BuildersWriteTheExactBytes) {
    ZuGroupAttributeSet pairBody(2);
    ZuGroupAttributeSet roomBody(4);
    roomBody.SetName("room");
    // Texts carry a two-byte length, which explains the block sizes in the messages with code 28.
    // The warning has 5 bytes for "bob", 1 for the number and 3 each for "a" and "b", 12 in all.
    // Moderation 1 has 5 + 1 + 1 + 4 + 3 = 14.
    std::vector<BuilderCase> cases = {
        {"chat line to the place",
         [](PlaceWorld& w) { return w.place->SendData(5, "hi", TmyOctets()); },
         Sent(kMe, 17, Bytes().u32(kPlace).u16(5).str("hi").u32(0))},
        {"move in the open area",
         [](PlaceWorld& w) { return w.me->RequestMove(kOpen, ZuKey(300, 400), 9); },
         Sent(kMe, 6, Bytes().u32(kOpen).raw(Pair(300, 400)).u16(9).u8(0))},
        {"move with a value",
         [](PlaceWorld& w) { return w.me->RequestMoveWithValue(kGroup, 3, 9); },
         Sent(kMe, 7, Bytes().u32(kGroup).u16(3).u16(9))},
        {"move to a container not known here",
         [](PlaceWorld& w) { return w.me->RequestMovePlain(999, 9); },
         Sent(kMe, 8, Bytes().u32(999).u16(9))},
        {"activity toward myself",
         [](PlaceWorld& w) { return w.me->ReportActivityTo(w.me); },
         Sent(kMe, 15, Bytes().u32(kMe))},
        {"typing in the room: activity toward the place",
         [](PlaceWorld& w) { return w.me->ReportActivityTo(w.place); },
         Sent(kMe, 15, Bytes().u32(kPlace))},
        {"typing on the stage: activity toward the open area that holds me",
         [](PlaceWorld& w) { return w.me->ReportActivityTo(w.Find(kOpen)); },
         Sent(kMe, 15, Bytes().u32(kOpen))},
        {"send a member to the open area",
         [](PlaceWorld& w) { return static_cast<ZuPerson*>(w.Find(kAlice))->SendToOpenArea(); },
         Sent(kAlice, 26, Bytes().u32(kOpen))},
        {"attribute",
         [](PlaceWorld& w) { return w.me->SetAttribute(ZuNamedAttribute(5, "x")); },
         Sent(kMe, 19, Bytes().u8(0).u16(5).str("x"))},
        {"attribute removed",
         [](PlaceWorld& w) { return w.me->RemoveAttribute(5); },
         Sent(kMe, 20, Bytes().u16(5))},
        {"invitation",
         [&pairBody](PlaceWorld& w) { return w.me->Invite(pairBody, 514, static_cast<ZuPerson*>(w.Find(kAlice)), 4); },
         Sent(kMe, 10, Bytes().u8(1).str("").u8(0).u8(0).u16(0).u16(2).u16(0).u16(514).u32(kOpen).u16(4).u8(1)
                           .u32(kAlice))},
        {"group creation",
         [&roomBody](PlaceWorld& w) {
             // Creation and invitation share code 10. The byte after the request number tells them
             // apart: 0 is followed by the key of the new group's position, 1 by the id of the
             // invited person.
             return w.me->CreateGroup(roomBody, 513, w.place->GetOpenArea(), ZuKey(50, 60), 6);
         },
         Sent(kMe, 10, Bytes().u8(1).str("room").u8(0).u8(0).u16(0).u16(4).u16(0).u16(513).u32(kOpen).u16(6).u8(0)
                           .raw(Pair(50, 60)))},
        {"addressed request",
         [](PlaceWorld& w) { return w.place->RequestAddressed(3, kAlice, ZuObjectAddress("Bob", 1, false)); },
         Sent(kMe, 28, Bytes().u16(3).u32(kAlice).str("Bob").u8(1))},
        {"addressed request 29",
         [](PlaceWorld& w) { return w.place->RequestAddressed2(3, kAlice, ZuObjectAddress("", 2, false)); },
         Sent(kMe, 29, Bytes().u16(3).u32(kAlice).str("").u8(2))},
        {"whisper",
         [](PlaceWorld& w) { return w.place->Whisper(kAlice, "psst", TmyOctets(2, "ab", 1)); },
         Message(5, Bytes().u32(kMe).str("psst").u32(2).u8('a').u8('b').u32(kAlice))},
        {"query",
         [](PlaceWorld& w) { return w.place->SendQuery(3, "bob", true, false, 9); },
         Message(10, Bytes().u32(kMe).u32(3).u32(9).str("bob").u8(1).u8(0))},
        {"member message",
         [](PlaceWorld& w) { return w.place->SendToMember(4, 7001, 2, "t", TmyOctets()); },
         Message(28, Bytes().u32(kMe).u32(4).u16(2).str("t").u32(0).u32(7001))},
        {"moderator warning",
         [](PlaceWorld& w) { return w.place->SendWarning(4, ZuObjectAddress("bob", 1, false), "a", "b"); },
         Message(28, Bytes().u32(kMe).u32(4).u16(3).str("").u32(12).str("bob").u8(1).str("a").str("b").u32(7001))},
        {"moderation 1",
         [](PlaceWorld& w) { return w.place->SendModeration1(4, ZuObjectAddress("bob", 1, false), 60, "x"); },
         Message(28, Bytes().u32(kMe).u32(4).u16(2).str("").u32(14).str("bob").u8(1).u8(1).u32(60).str("x")
                         .u32(7001))},
        {"place-bound message 21",
         [](PlaceWorld& w) { return w.place->SendMessage21(0, kOutside, true, 1, 0); },
         Message(21, Bytes().u32(kMe).u32(0).u32(kPlace).u16(1).u32(0).u32(kOutside))},
        {"place list page",
         [](PlaceWorld& w) { return w.place->RequestPlaceList(0, 20, true); },
         Message(25, Bytes().u32(kMe).u32(0).u32(20).u8(1), true)},
        {"sign-off",
         [](PlaceWorld& w) {
             // This case has to stay last, because the world is no longer signed on afterwards and
             // further requests would be refused. The 0 is returned by hand to fit the signature.
             w.place->SignOff();
             return 0;
         },
         Message(14, Bytes().u16(0).u32(kMe).u16(0))},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing per case makes the count below mean exactly one frame for this request.
        world.socket.frames.clear();
        // A result of 0 alone does not prove that something was sent, since refusals reported
        // through events return 0 as well. The frame count has to be checked too.
        EXPECT_EQ(c.request(world), 0);
        ASSERT_EQ(world.socket.frames.size(), 1u);
        EXPECT_EQ(world.LastFrame(), c.expected.vec());
    }
    EXPECT_FALSE(world.place->IsSignedOn());
}

// The requests differ in whose id goes into the header. Moving Carol names her there and the group
// in the arguments, attention names the local person there and Carol in the arguments, and moving
// the group or taking it to another place names the group itself.
TEST_F(RequestTest, GroupRequestsGoOutThroughTheLeader) {
    LeadTable();
    ZuPerson* carol = static_cast<ZuPerson*>(world.Find(kCarol));
    EXPECT_EQ(carol->MoveMember(ZuKey(1, 2)), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kCarol, 25, Bytes().u32(kGroup).raw(Pair(1, 2))).vec());
    EXPECT_EQ(carol->Attention(), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kMe, 18, Bytes().u32(kCarol)).vec());
    // The same method as for the local person, called on the group: only the target in the header
    // changes. Called on another person it is a bad argument.
    EXPECT_EQ(world.Find(kGroup)->RequestMove(kOpen, ZuKey(7, 8), 2), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kGroup, 6, Bytes().u32(kOpen).raw(Pair(7, 8)).u16(2).u8(0)).vec());
    EXPECT_EQ(world.place->MoveGroupToPlace("p", "http://p/", nullptr, ZuCommunityRef(1)), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kGroup, 1, Bytes().str("p").u8(0).u8(1).u8(1).str("http://p/")).vec());
}

// These refusals return 0 and arrive as events that carry a code and the caller's request number.
// A caller that looks only at the result would take them for sent requests.
TEST_F(RequestTest, RefusalsFoundBeforeSendingReachTheirEvents) {
    EXPECT_EQ(world.me->RequestMove(kFullGroup, ZuKey(), 3), 0);
    EXPECT_TRUE(world.Saw("OnRequestRefused me code=302 target=full request=3")) << world.Events();

    LeadTable();
    ZuObject* table = world.Find(kGroup);
    // The group is asked to move into itself, which gives code 305 and an event without a target.
    EXPECT_EQ(table->RequestMove(kGroup, ZuKey(1, 1), 4), 0);
    EXPECT_TRUE(world.Saw("OnRequestRefused table code=305 request=4")) << world.Events();

    // With the capacity set to the present number of members the open area is exactly full, so one
    // more entry is refused with 307.
    world.place->GetOpenArea()->SetCapacity(std::uint16_t(world.place->GetOpenArea()->GetMembers().Count()));
    EXPECT_EQ(world.me->RequestMove(kOpen, ZuKey(1, 1), 5), 0);
    EXPECT_TRUE(world.Saw("OnRequestRefused me code=307 target=open-area request=5")) << world.Events();

    ZuPerson* carol = static_cast<ZuPerson*>(world.Find(kCarol));
    ZuGroupAttributeSet body(2);
    // Carol becomes the leader of the new group 90 by a fed creation request. The assertion after
    // it guards the setup, because the refusal below is meant for an invitation to someone who
    // leads a group.
    world.Feed(Request(kCarol, 10, Bytes().raw(GroupBody("", 2, 0)).u16(514).u32(90).u16(0).u8(0).raw(Pair(1, 1))));
    ASSERT_TRUE(carol->IsLeader());
    world.events.clear();
    // Fed as an incoming move, this takes the local person out of the table and back into the open
    // area before the invitation.
    world.Feed(Request(kMe, 6, Bytes().u32(kOpen).raw(Pair(5, 5)).u16(0).u8(0)));
    EXPECT_EQ(world.me->Invite(body, 514, carol, 8), 0);
    EXPECT_TRUE(world.Saw("OnCreateGroupRefused me code=404 type=514 request=8")) << world.Events();
    // LeadTable emptied the list, so this covers the refusals from there on.
    EXPECT_TRUE(world.socket.frames.empty());
}

// Message 17 turns sending off and message 18 turns it on again. In between, calls still return 0,
// but each reports code 8 through its own event: a chat line as a failed request, a whisper as a
// refused whisper.
TEST_F(RequestTest, OptionsForbiddingSendsAreReportedInsteadOfSent) {
    world.Feed(Message(17, Bytes().u32(kMe).u8(1).u32(60)));
    EXPECT_TRUE(world.Saw("OnSendBlocked value=60"));
    EXPECT_EQ(world.place->SendData(5, "hi", TmyOctets()), 0);
    EXPECT_EQ(world.place->Whisper(kAlice, "hi", TmyOctets()), 0);
    EXPECT_TRUE(world.Saw("OnRequestFailed place request=5 code=8")) << world.Events();
    EXPECT_TRUE(world.Saw("OnWhisperRefused target=11 code=8")) << world.Events();
    EXPECT_TRUE(world.socket.frames.empty());
    world.Feed(Message(18, Bytes().u32(kMe).u8(1)));
    EXPECT_TRUE(world.Saw("OnSendAllowed"));
    EXPECT_EQ(world.place->SendData(5, "hi", TmyOctets()), 0);
    // Exactly one frame, so the line sent while blocked was dropped and not kept for later.
    EXPECT_EQ(world.socket.frames.size(), 1u);
}

// Unlike the refusals that arrive as events, these come back directly as the result of the call.
TEST_F(RequestTest, ResultCodesOfBadArgumentsAndWrongState) {
    ZuObject* alice = world.Find(kAlice);
    // 0x8000 characters is one more than the longest accepted text, 0x7fff, which is sent at the
    // end of this test.
    std::string tooLong(0x8000, 'x');
    // The results are computed while the array is being filled, so all calls have run before the
    // first comparison. Each entry relies on the earlier ones having changed nothing.
    struct Case {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        {"move without request number", world.me->RequestMove(kOpen, ZuKey(1, 1), 0), ZuRequestBadArgument},
        {"move to nowhere", world.me->RequestMove(0, ZuKey(1, 1), 1), ZuRequestBadArgument},
        {"move into a person", world.me->RequestMove(kAlice, ZuKey(1, 1), 1), ZuRequestBadArgument},
        {"move into the place", world.me->RequestMove(kPlace, ZuKey(1, 1), 1), ZuRequestBadArgument},
        {"move another person", alice->RequestMove(kOpen, ZuKey(1, 1), 1), ZuRequestBadArgument},
        {"move with value 0", world.me->RequestMoveWithValue(kOpen, 0, 1), ZuRequestBadArgument},
        {"data too long", world.place->SendData(5, tooLong, TmyOctets()), ZuRequestBadArgument},
        {"whisper too long", world.place->Whisper(kAlice, tooLong, TmyOctets()), ZuRequestBadArgument},
        {"query too long", world.place->SendQuery(1, tooLong, false, false, 0), ZuRequestBadArgument},
        {"page too long", world.place->SendMessage23(tooLong, "t"), ZuRequestBadArgument},
        {"activity of another person", static_cast<ZuPerson*>(alice)->ReportActivityTo(alice), ZuRequestBadArgument},
        {"myself to the open area", world.me->SendToOpenArea(), ZuRequestBadArgument},
        {"fetch of nothing offered", alice->RequestBodyData(1), ZuRequestNoData},
        {"fetch without request number", alice->RequestBodyData(0), ZuRequestBadArgument},
        {"addressed without a name", world.place->RequestAddressed(1, kAlice, ZuObjectAddress("", 1, false)),
         ZuRequestBadArgument},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // Checked once for the whole table: none of the calls above may have sent anything.
    EXPECT_TRUE(world.socket.frames.empty());

    // An unknown member is not a bad argument: the call returns 0 and the refusal arrives as an
    // event with code 602.
    EXPECT_EQ(world.place->SendToMember(4, 999, 2, "t", TmyOctets()), 0);
    EXPECT_TRUE(world.Saw("OnMemberMessageRefused request=4 member=999 code=602")) << world.Events();
    EXPECT_EQ(world.place->SendData(5, std::string(0x7fff, 'x'), TmyOctets()), 0);
    // The single frame is the text of the greatest length; the message to member 999 added none.
    EXPECT_EQ(world.socket.frames.size(), 1u);
}

// The same objects are addressed twice, first from inside the room and then from outside. Only the
// position of the local person changes between the two halves.
TEST_F(RequestTest, EveryoneInTheRoomIsInReachAndNoOneFromOutside) {
    ZuPerson* alice = static_cast<ZuPerson*>(world.Find(kAlice));
    ZuObject* table = world.Find(kGroup);
    // Standing in the room: a member there, in a group or not, and a group
    // the user is not in are all within the user's area.
    EXPECT_EQ(alice->Attention(), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kMe, 18, Bytes().u32(kAlice)).vec());
    EXPECT_EQ(static_cast<ZuPerson*>(world.Find(kCarol))->Attention(), 0);
    EXPECT_EQ(world.me->ReportActivityTo(alice), 0);
    EXPECT_EQ(table->SendData(5, "x", TmyOctets()), 0);
    // One frame for each of the four calls above: two for attention, one for the activity and one
    // for the data sent to the group.
    EXPECT_EQ(world.socket.frames.size(), 4u);
    // Waiting outside, the user reaches nothing in the room.
    world.Feed(Request(kMe, 6, Bytes().u32(kOutside).u8(0).u16(0).u8(0)));
    // The results below depend on this position, so the test stops here if the move was not
    // applied.
    ASSERT_EQ(world.me->GetParent(), world.Find(kOutside));
    world.socket.frames.clear();
    // Out of reach is told by the result code and not by an event, and nothing is sent.
    EXPECT_EQ(alice->Attention(), ZuRequestOutsideArea);
    EXPECT_EQ(world.me->ReportActivityTo(alice), ZuRequestOutsideArea);
    EXPECT_EQ(table->SendData(5, "x", TmyOctets()), ZuRequestOutsideArea);
    EXPECT_EQ(alice->SendData(5, "x", TmyOctets()), ZuRequestOutsideArea);
    EXPECT_TRUE(world.socket.frames.empty());
}

// The incoming message has the same number as the sign-off sent by the client; its last field,
// 321, is handed on as the reason. By the time the event is raised both states are already off, as
// its two zeros show.
TEST_F(RequestTest, AfterTheBindingEndsRequestsAreRefused) {
    world.Feed(Message(14, Bytes().u16(0).u32(kMe).u16(321)));
    EXPECT_TRUE(world.Saw("OnDisconnected reason=321 value=0 signed-on=0 in-place=0")) << world.Events();
    EXPECT_FALSE(world.place->IsSignedOn());
    // Two different codes come back. Chat data and the addressed request, which travel as object
    // requests, need a place and answer that there is none. The whisper, the request for a place
    // and the warning answer that the user is not signed on.
    EXPECT_EQ(world.place->Whisper(kAlice, "x", TmyOctets()), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->SendData(5, "x", TmyOctets()), ZuRequestNotInPlace);
    EXPECT_EQ(world.place->RequestPlace("p", "u", nullptr, ZuCommunityRef(1)), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->RequestAddressed(1, 1, ZuObjectAddress("a", 1, false)), ZuRequestNotInPlace);
    EXPECT_EQ(world.place->SendWarning(1, ZuObjectAddress("a", 1, false), "", ""), ZuRequestNotSignedOn);
    EXPECT_TRUE(world.socket.frames.empty());
}

// Follows one piece of data through its states: announced, requested, held and withdrawn. What a
// fetch returns depends on the state it meets.
TEST_F(RequestTest, SharedDataIsFetchedOnceAndKept) {
    ZuObject* alice = world.Find(kAlice);
    // The announcement brings no data, only the news that there is some; until then a fetch finds
    // nothing to ask for.
    world.Feed(Request(kAlice, 22, Bytes().u8(1).u8(1)));
    EXPECT_TRUE(world.Saw("OnDataChanged alice old=null")) << world.Events();
    EXPECT_EQ(alice->RequestBodyData(3), 0);
    EXPECT_EQ(world.LastFrame(), Sent(kAlice, 21, Bytes().u16(3)).vec());
    // The first fetch is still open, so this one returns 0 without a second frame. The count below
    // confirms it.
    EXPECT_EQ(alice->RequestBodyData(3), 0);
    EXPECT_EQ(world.socket.frames.size(), 1u);
    // The answer repeats the request number 3, followed by a length of 3 and the three bytes. From
    // here on a new fetch is refused, because the data is already held.
    world.Feed(Request(kAlice, 21, Bytes().u16(3).u32(3).u8('a').u8('b').u8('c')));
    EXPECT_TRUE(world.Saw("OnBodyData alice new=3 old=null request=3")) << world.Events();
    EXPECT_EQ(alice->RequestBodyData(4), ZuRequestDataHeld);
    // This change withdraws the data: the event reports the old length 3 and a request number of
    // 0, as no fetch caused it. A later fetch finds nothing again, instead of returning the old
    // bytes.
    world.Feed(Request(kAlice, 22, Bytes().u8(2).u8(0)));
    EXPECT_TRUE(world.Saw("OnBodyData alice new=null old=3 request=0")) << world.Events();
    EXPECT_EQ(alice->RequestBodyData(4), ZuRequestNoData);
}

// Uses a plain TEST, since the fixture would enter the place first. Even requests that need no
// known member or container are refused, and the empty frame list shows that nothing is held back
// in the socket for a later sign-on.
TEST(RequestWithoutSignOn, ReturnsNotSignedOn) {
    PlaceWorld world;
    EXPECT_EQ(world.place->Whisper(kAlice, "x", TmyOctets()), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->SendBroadcast(ZuBroadcast()), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->SendMessage19(1), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->RequestPlaces(1), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->RequestPlaceList(0, 1, false), ZuRequestNotSignedOn);
    EXPECT_EQ(world.place->SendModeration0(1, ZuObjectAddress("a", 1, false), 0, ""), ZuRequestNotSignedOn);
    // Not signed on, the local person stands in no place with an id yet.
    EXPECT_EQ(world.place->SendData(5, "x", TmyOctets()), ZuRequestNotInPlace);
    EXPECT_TRUE(world.socket.frames.empty());
}

}  // namespace
