// The client place over an in-process byte peer: sign-on, entering places,
// and the object requests the server sends, each into its event slot.
#include <gtest/gtest.h>

#include "ZuAttributeSet.h"
#include "ZuPlaceWorld.h"

namespace {

TEST(PlaceSignOn, ReplyStoresTheIdsAndAnswersWithTheBody) {
    PlaceWorld world;
    world.SignOn();
    EXPECT_TRUE(world.Saw("OnSignedOn id=10 name=me value=7")) << world.Events();
    EXPECT_TRUE(world.place->IsSignedOn());
    // The local person's type carries the own bit 0x80. The client sets it itself, as a reply that
    // already contains it is refused.
    EXPECT_EQ(world.me->GetType(), 0x180u);
    EXPECT_EQ(world.place->GetOpenArea()->GetId(), std::uint32_t(kOpen));
    // The world binds the place directly, so no greeting became the
    // person's address (the sign-on against the scripted server covers it).
    Bytes expected = Message(13, Bytes().u16(0).u8(1).str("me").u8(0).u8(0).u16(0).str("Me Myself").str("").str("")
                                     .str("").u32(0).u32(0).u32(0));
    EXPECT_EQ(world.LastFrame(), expected.vec());
}

TEST(PlaceSignOn, ValueZeroIsKeptAsAllOnes) {
    PlaceWorld world;
    // The reply carries 0 and the place stores 0xffff, so a reader of the sign-on value does not
    // see the 0 that was sent.
    world.Feed(world.SignOnReply(0));
    EXPECT_EQ(world.place->GetSignOnValue(), 0xffff);
}

TEST(PlaceSignOn, BadRepliesCostTheSessionAndSetNothing) {
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint32_t placeId;
    } cases[] = {{"own bit in the person type", 0x180, kPlace}, {"place id 0", 0x100, 0}};
    // Each case needs its own world, because a bad reply ends the session. The list of close codes
    // must hold exactly one 222, so the connection is closed once and not again during cleanup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceWorld world;
        world.Feed(world.SignOnReply(7, c.type, c.placeId));
        EXPECT_EQ(world.LastError(), std::make_pair(7, 2));
        EXPECT_FALSE(world.place->IsSignedOn());
        EXPECT_FALSE(world.LinkAlive());
        EXPECT_EQ(world.connection.closed, std::vector<int>{222});
    }
    PlaceWorld twice;
    twice.SignOn();
    // The same reply that was good the first time is an error on a session already signed on, with
    // code 1 in place of 2.
    twice.SignOn();
    EXPECT_EQ(twice.LastError(), std::make_pair(7, 1));
}

TEST(PlaceEntry, EnteringFillsTheTreeAroundTheLocalPerson) {
    PlaceWorld world;
    world.SignOn();
    // Drops the sign-on events so that the checks below see those of the entry alone.
    world.events.clear();
    world.Feed(world.EnterRequest());
    EXPECT_TRUE(world.Saw("OnEnteringPlace object=me name=http://example.org/")) << world.Events();
    EXPECT_TRUE(world.Saw("OnEnteredPlace name=http://example.org/ id=500 key=100,200 status=0 members=5 text=welcome"))
        << world.Events();
    EXPECT_EQ(world.me->GetParent(), world.place->GetOpenArea());
    EXPECT_EQ(world.Find(kCarol)->GetParent(), world.Find(kGroup));
    EXPECT_EQ(world.place->GetType(), 0x882u);
    // This is not the members value of the event above: that one says 5, while the population is
    // 4.
    EXPECT_EQ(world.place->GetPopulation(), 4u);
    EXPECT_TRUE(world.LinkAlive());
    EXPECT_TRUE(world.socket.frames.size() == 1);  // only message 13

    // Entering the next place drops everything of this one.
    Bytes next = Request(kMe, 1, Bytes().str("http://next/").u8(0).u8(0).str("community").u32(600).u16(0x801)
                                     .u32(601).raw(GroupContents(602, Bytes{0}, "", 10, 0, {PersonWire(20, "zed")}))
                                     .u16(0).u16(1).u16(2).str("stage").str("hi"));
    // The place object stays the same and its contents are replaced: alice goes, 20 arrives. This
    // request puts the local person in the outside area and gives no key, which the event prints
    // as "-".
    world.Feed(next);
    EXPECT_EQ(world.Find(kAlice), nullptr);
    EXPECT_NE(world.Find(20), nullptr);
    EXPECT_EQ(world.me->GetParent(), world.place->GetOutsideArea());
    EXPECT_EQ(world.place->GetAudienceText(), "stage");
    EXPECT_EQ(world.place->GetCommunityName(), "community");
    EXPECT_TRUE(world.Saw("OnEnteredPlace name=http://next/ id=600 key=- status=0 members=1 text=hi")) << world.Events();
}

TEST(PlaceEntry, AFailedEntryLeavesAnEmptyPlace) {
    PlaceWorld world;
    world.SignOn();
    // The open area comes with id 0, which is not usable, so the entry fails after the place's
    // name and id have already been read.
    Bytes noOpenAreaId = Request(kMe, 1, Bytes().str("x").u8(0).u8(1).u8(1).u32(kPlace).u16(0x802).u32(kOutside)
                                             .raw(GroupContents(0, Bytes{0}, "", 10, 0, {})).u16(0).str(""));
    world.Feed(noOpenAreaId);
    EXPECT_EQ(world.LastError(), std::make_pair(7, 22));
    // The event shows signed-on=0 and in-place=0, so the place has been reset before the slot
    // runs. Code in the slot cannot rely on the old state.
    EXPECT_TRUE(world.Saw("OnDisconnected reason=222 value=0 signed-on=0 in-place=0")) << world.Events();
    EXPECT_FALSE(world.place->IsSignedOn());
    EXPECT_EQ(world.place->GetBodyName(), "");
}

TEST(PlaceMembers, JoinMoveAndLeave) {
    PlaceWorld world;
    world.Enter();
    // The first argument is the object the request is for, the second the request number. Arrival
    // goes to the open area; the move and the removal go to person 14 himself, so he has to exist
    // by then.
    world.Feed(Request(kOpen, 4, PersonWire(14, "dave", Pair(1, 2))));
    world.Feed(Request(14, 6, Bytes().u32(kGroup).raw(Slot(2)).u16(0).u8(0)));
    world.Feed(Request(14, 5, Bytes().str("bye")));
    EXPECT_EQ(world.events, (std::vector<std::string>{"OnAppeared dave type=256",
                                                      "OnMoved dave from=open-area to=table key=2 value=0",
                                                      "OnRemoving dave reason=bye"}));
    EXPECT_EQ(world.Find(14), nullptr);
    EXPECT_TRUE(world.LinkAlive());
}

TEST(PlaceMembers, ArrivalWithAMoveAndPurgeOfTheOutsideArea) {
    PlaceWorld world;
    world.Enter();
    // Bob leaves the room for the outside area: he is purged from it.
    world.Feed(Request(kBob, 6, Bytes().u32(kOutside).u8(0).u16(0).u8(0)));
    EXPECT_EQ(world.Find(kBob), nullptr);
    EXPECT_TRUE(world.Saw("OnRemoving bob reason=")) << world.Events();
    // A group of two, where the last-but-one member leaving dissolves it.
    world.Feed(Request(kOpen, 4, Bytes().u16(0x201).raw(GroupContents(70, Pair(5, 5), "pair", 2, 0x02,
                                                                        {PersonWire(71, "x", Slot(1)),
                                                                         PersonWire(72, "y", Slot(2))}))));
    // Group 70 has flag 0x02 and two members. When 71 moves out, one is left, so the group
    // dissolves and 72 is moved up to the open area without a request of its own.
    world.Feed(Request(71, 6, Bytes().u32(kOpen).raw(Pair(6, 6)).u16(0).u8(0)));
    EXPECT_EQ(world.Find(70), nullptr);
    EXPECT_EQ(world.Find(72)->GetParent(), world.place->GetOpenArea());
}

TEST(PlaceData, ChatLinesAndDataReachTheirDestination) {
    PlaceWorld world;
    world.Enter();
    // The request is addressed to the sender, and the first field of its contents names the
    // destination. Text and data follow, each with its length; here the data is empty.
    world.Feed(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str("hello").u32(0)));
    world.Feed(Request(kAlice, 17, Bytes().u32(kMe).u16(7).str("for you").u32(3).u8(1).u8(2).u8(3)));
    EXPECT_EQ(world.events, (std::vector<std::string>{"OnData place from=alice request=5 text=hello",
                                                      "OnData me from=alice request=7 text=for you"}));
    // The local person is not in this group, so a line for it should not have arrived. It counts
    // as a protocol error instead of being dropped quietly.
    world.Feed(Request(kAlice, 17, Bytes().u32(kGroup).u16(5).str("not for me").u32(0)));
    EXPECT_EQ(world.LastError(), std::make_pair(7, 35));
}

// A place whose slot runs the message loop on the first line, as a message
// box would, so the next line arrives before the slot returns.
class NestingPlace : public EventPlace {
public:
    NestingPlace(ZuPerson* me, const EventSink* sink) : EventPlace(me, sink) {}
    // text and data are references owned by the caller. They have to stay valid while another
    // message is read from inside the slot.
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text, const TmyOctets& data) override {
        // The comparison ends the recursion, as the inner line has a different text. The null
        // check covers the time before the test has set world.
        if (text == "outer" && world) {
            world->Feed(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str("inner line, longer than the first").u32(0)));
            // Copied after the nested call on purpose: if text pointed into a buffer reused for
            // the next message, it would now hold the inner line. That line is longer so that it
            // would overwrite all of the first.
            outerAfterwards = text;
        }
        EventPlace::OnData(sender, requestNumber, text, data);
    }
    // Set after construction, because the place is created while the world itself is still being
    // built.
    PlaceWorld* world = nullptr;
    std::string outerAfterwards;
};

TEST(PlaceData, ALineArrivingInsideTheSlotLeavesTheFirstIntact) {
    NestingPlace* nesting = nullptr;
    // The factory runs inside the constructor of PlaceWorld and stores the pointer through the
    // captured reference, so nesting must be declared before world.
    PlaceWorld world([&nesting](ZuPerson* me, const EventSink* sink) { return nesting = new NestingPlace(me, sink); });
    world.Enter();
    nesting->world = &world;
    world.Feed(Request(kAlice, 17, Bytes().u32(kPlace).u16(5).str("outer").u32(0)));
    EXPECT_EQ(nesting->outerAfterwards, "outer");
    // The inner line is logged first because the base slot runs after the nested Feed.
    EXPECT_EQ(world.events, (std::vector<std::string>{"OnData place from=alice request=5 text=inner line, longer than the first",
                                                      "OnData place from=alice request=5 text=outer"}));
}

TEST(PlaceEvents, PersonAndPlaceSlots) {
    PlaceWorld world;
    world.Enter();
    // A null line means that no event may fire. Names in addressed answers are normalised on the
    // way in: " Al Ice " is reported as alice and "Bob" as bob.
    struct Case {
        Bytes frame;
        const char* line;
    } cases[] = {
        {Request(kCarol, 12, Bytes().u32(kGroup)), "OnBecameLeader carol group=table"},
        {Request(kCarol, 13, Bytes().u32(kGroup)), "OnLeaderEnded carol"},
        {Request(kMe, 14, Bytes().u16(3)), "OnNotice14 me value=3"},
        {Request(kAlice, 15, Bytes().u32(kMe)), "OnActivity alice object=me"},
        {Request(kAlice, 16), "OnActivityEnd alice"},
        {Request(kAlice, 18, Bytes().u32(kMe)), "OnAttention me from=alice"},
        {Request(kAlice, 19, Bytes().u8(0).u16(5).str("x")), "OnAttributeSet alice id=5 text=x"},
        {Request(kAlice, 20, Bytes().u16(5)), "OnAttributeRemoved alice id=5"},
        {Request(kAlice, 23, Bytes().str("Alice A").str("Paris").str("a@x")), "OnTextsChanged alice"},
        {Request(kAlice, 24, Bytes().u16(8)), "OnOptionsChanged alice old=0 new=8"},
        {Request(kAlice, 27, Bytes().u16(9)), "OnValue27 alice value=9"},
        {Request(kMe, 2, Bytes().u16(4)), "OnRequestDenied code=4"},
        {Request(kMe, 9, Bytes().u16(107).u32(kGroup).u16(3)), "OnRequestRefused me code=107 target=table request=3"},
        {Request(kMe, 28, Bytes().u16(1).u32(kAlice).str(" Al Ice ").u8(1).u16(0)),
         "OnAddressedResult28 request=1 name=alice result=0"},
        {Request(kMe, 29, Bytes().u16(2).u32(kAlice).str("Bob").u8(1).u16(6)),
         "OnAddressedResult29 request=2 name=bob result=6"},
        {Request(kMe, 30, Bytes().u16(3).u32(kAlice).u16(2).str("a").u8(1).str("b").u8(1)),
         "OnAddressList request=3 count=2"},
        {Request(kMe, 31, Bytes().u16(4).u32(kAlice).u16(5).u8(1)), "OnAddressedFlag request=4 value=5 flag=1"},
        {Request(kAlice, 10, Bytes().raw(GroupBody("duo", 2, 0)).u16(514).u32(80).u16(3).u8(1).u32(kBob)),
         "OnInvitedGroupCreated alice other=bob group=duo request=0"},
        {Request(kMe, 40, Bytes(), true), nullptr},
        {Request(999, 17, Bytes().u32(kMe).u16(5).str("from nobody").u32(0)), nullptr},
    };
    // All cases run on one world, in order, so later ones see what earlier ones changed: attribute
    // 5 is set by request 19 and removed by request 20.
    for (const Case& c : cases) {
        world.events.clear();
        world.Feed(c.frame);
        if (c.line) {
            // Compares the whole list, so a second, unexpected event fails the case too.
            EXPECT_EQ(world.events, std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(world.events.empty()) << world.Events();
        }
    }
    // The invited group 80 is not only announced: alice has been moved into it.
    EXPECT_EQ(world.Find(kAlice)->GetParent(), world.Find(80));
    EXPECT_EQ(static_cast<ZuPersonAttributeSet*>(world.Find(kAlice)->GetBody())->GetLocation(), "Paris");
    // An unknown request number and a request for the unknown object 999 are ignored without
    // costing the session. Nothing in the table draws an answer from the client either.
    EXPECT_TRUE(world.LinkAlive());
    EXPECT_TRUE(world.socket.frames.empty());
}

TEST(PlaceEvents, GroupsTheLocalPersonCreatesJoinsAndLeaves) {
    PlaceWorld world;
    world.Enter();
    ZuGroupAttributeSet body(4);
    body.SetName("room");
    // 0 means that the request went out, not that the group exists. The group appears with the
    // server's answer, which carries the same request number, 6.
    ASSERT_EQ(world.me->CreateGroup(body, 513, world.place->GetOpenArea(), ZuKey(50, 60), 6), 0);
    // The answer brings the group's id, 90, and its flags. Flag 0x01 is what makes the room
    // dissolve further down, once it is empty.
    world.Feed(Request(kMe, 10, Bytes().raw(GroupBody("room", 4, 0x01)).u16(513).u32(90).u16(6).u8(0)
                                    .raw(Pair(50, 60))));
    EXPECT_TRUE(world.Saw("OnGroupCreated me group=room request=6")) << world.Events();
    EXPECT_TRUE(world.me->IsLeader());
    // A second answer finds no pending creation.
    ASSERT_EQ(world.me->CreateGroup(body, 513, world.place->GetOpenArea(), ZuKey(50, 60), 7), 0);
    // A refusal has no group id to offer, so type and request number 7 tie it to the pending
    // creation.
    world.Feed(Request(kMe, 11, Bytes().u16(401).u16(513).u16(7)));
    EXPECT_TRUE(world.Saw("OnCreateGroupRefused me code=401 type=513 request=7")) << world.Events();

    world.Feed(Request(kMe, 26));
    EXPECT_TRUE(world.Saw("OnLeftGroup me from=room")) << world.Events();
    EXPECT_EQ(world.Find(90), nullptr);  // dissolved when its last member left
    world.Feed(Request(kMe, 6, Bytes().u32(kGroup).raw(Slot(2)).u16(0).u8(0)));
    // Here the server names the group and the new key, unlike the plain request 26 above. The
    // group must be the one the person is in, hence the move into the table first.
    world.Feed(Request(kMe, 25, Bytes().u32(kGroup).raw(Pair(5, 5))));
    EXPECT_TRUE(world.Saw("OnRemovedFromGroup me from=table key=5,5")) << world.Events();
    EXPECT_EQ(world.me->GetParent(), world.place->GetOpenArea());
    EXPECT_TRUE(world.LinkAlive());
}

}  // namespace
