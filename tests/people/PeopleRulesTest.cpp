// The people list's tree rules on a place of the protocol library: rows
// and their order, state bits and texts as people come, move, group and
// go; the observer query and its answers; the auditorium's headings.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "CostCounter.h"
#include "PeopleListEntry.h"
#include "ModerationValue.h"
#include "PeopleWorld.h"
#include "TrackerArgument.h"

namespace {

std::vector<ZuObject*> MembersOf(ZuObject* object) {
    std::vector<ZuObject*> members;
    ZuGroup* group = object ? object->AsGroup() : nullptr;
    if (!group) return members;
    TmyListIter it;
    for (group->GetMembers().Begin(&it); it.Current(); it.Next()) members.push_back(static_cast<ZuObject*>(it.Current()));
    return members;
}

// Every row is a node of the tree (no row outlives its node), walked the
// plain way.
bool RowsAreNodes(CPeopleRulesTree& tree) {
    std::vector<COutlineNode*> nodes;
    std::function<void(COutlineNode*)> walk = [&](COutlineNode* node) {
        for (COutlineNode* child : node->m_children) {
            nodes.push_back(child);
            walk(child);
        }
    };
    walk(tree.GetRoot());
    return nodes == tree.GetRows() && (int)nodes.size() == tree.GetRowCount();
}

// The place's appearance events after entering, as the client replays them.
void Replay(CPeopleListRules& rules, ZuObject* container) {
    for (ZuObject* member : MembersOf(container)) {
        rules.OnObjectEntered(member);
        Replay(rules, member);
    }
}

struct PeopleTest : ::testing::Test {
    PlaceWorld world;
    PeopleHost host{world};
    CPeopleRulesTree tree{host};
    CPeopleListRules& rules = tree.Rules();

    void EnterAndFill() {
        world.Enter();
        rules.Reset(true);
        Replay(rules, world.place->GetOutsideArea());
        Replay(rules, world.place->GetOpenArea());
    }
    std::string Rows() const { return const_cast<CPeopleRulesTree&>(tree).Rules().DescribeRows(); }
    bool RowsAreNodes() { return ::RowsAreNodes(tree); }
    void Feed(const Bytes& frame) { world.Feed(frame); }
    void Reply(std::uint32_t status, const Bytes& record) {
        rules.OnGroupMembersQueried(status, ReadRecord(record));
    }
};

TEST_F(PeopleTest, EnteringListsTheCorridorTheRoomAndItsPeopleInOrder) {
    EXPECT_EQ(Rows(), "");
    rules.Reset(true);
    // Not entered: the corridor alone, its heading "Disconnected".
    EXPECT_EQ(Rows(), "1:15:Disconnected");
    EnterAndFill();
    EXPECT_EQ(Rows(),
              "1:15:_Observing | 2:1:Observers | 1:15:_Chatting here: 4 | 2:0:alice | 2:0:bob | 2:1:full | 2:0:me | "
              "2:1:table");
    EXPECT_TRUE(RowsAreNodes());
}

TEST_F(PeopleTest, PeopleFollowEntriesMovesGroupsAndLeaving) {
    EnterAndFill();
    // dave enters the corridor, then the room without a key (grey), then
    // gets a position.
    Feed(Request(kOutside, 4, PersonWire(14, "dave")));
    rules.OnObjectEntered(world.Find(14));
    EXPECT_NE(Rows().find("1:15:_Observing | 2:0:dave | 2:1:Observers"), std::string::npos) << Rows();
    Feed(Request(14, 6, Bytes().u32(kOpen).u8(0).u16(0).u8(0)));
    rules.OnObjectMoved(world.Find(14));
    EXPECT_NE(Rows().find("2:0:bob | 2:4:dave | 2:1:full"), std::string::npos) << Rows();
    Feed(Request(14, 6, Bytes().u32(kOpen).raw(Pair(7, 7)).u16(0).u8(0)));
    rules.OnObjectMoved(world.Find(14));
    EXPECT_NE(Rows().find("2:0:bob | 2:0:dave | 2:1:full"), std::string::npos) << Rows();

    // The table opens: carol below it; bob joins it and moves there.
    COutlineNode* table = tree.FindNode(world.Find(kGroup));
    ASSERT_NE(table, nullptr);
    table->m_expanded = 1;
    rules.OnExpand(table);
    EXPECT_NE(Rows().find("2:1:table | 3:0:carol"), std::string::npos) << Rows();
    Feed(Request(kBob, 6, Bytes().u32(kGroup).raw(Slot(2)).u16(0).u8(0)));
    rules.OnObjectMoved(world.Find(kBob));
    EXPECT_NE(Rows().find("2:1:table | 3:0:bob | 3:0:carol"), std::string::npos) << Rows();
    EXPECT_EQ(Rows().find("2:0:bob"), std::string::npos) << Rows();

    // Closing the table takes its people off the rows.
    table->m_expanded = 0;
    rules.OnCollapse(table);
    EXPECT_EQ(Rows().find("carol"), std::string::npos) << Rows();
    EXPECT_TRUE(RowsAreNodes());

    // dave goes: his row goes.
    rules.OnObjectLeft(world.Find(14));
    Feed(Request(14, 5, Bytes().str("bye")));
    EXPECT_EQ(Rows().find("dave"), std::string::npos) << Rows();
    EXPECT_TRUE(RowsAreNodes());
}

TEST_F(PeopleTest, AnIgnoredPersonReadsIgnoredInItsPlaceAndLaterRowsSortByThatText) {
    EnterAndFill();
    host.ignored.insert(kAlice);
    std::string rows = Rows();
    EXPECT_NE(rows.find("_Chatting here: 4 | 2:0:ignored | 2:0:bob"), std::string::npos) << rows;
    COutlineNode* alice = tree.FindNode(world.Find(kAlice));
    ASSERT_NE(alice, nullptr);
    CPeopleRowLook look = rules.Look(alice);
    EXPECT_TRUE(look.ignored);
    EXPECT_EQ(look.text, "ignored");
    // Rows added later sort against the text "ignored": "hank" goes before
    // it, "iz" after it (and after bob and full, which follow it).
    Feed(Request(kOpen, 4, PersonWire(15, "hank", Pair(3, 3))));
    rules.OnObjectEntered(world.Find(15));
    Feed(Request(kOpen, 4, PersonWire(16, "iz", Pair(4, 4))));
    rules.OnObjectEntered(world.Find(16));
    EXPECT_NE(Rows().find("2:0:hank | 2:0:ignored | 2:0:bob | 2:1:full | 2:0:iz | 2:0:me"), std::string::npos)
        << Rows();
}

TEST_F(PeopleTest, ObserverQueriesAndTheirAnswers) {
    EnterAndFill();
    COutlineNode* observers = tree.FindNode(rules.ObserversEntry());
    ASSERT_NE(observers, nullptr);
    // Two double-clicks before the answer: one query; the rows wait.
    EXPECT_TRUE(rules.QueryObservers());
    EXPECT_FALSE(rules.QueryObservers());
    EXPECT_EQ(host.queries, 1);
    EXPECT_FALSE(host.rowsEnabled);
    EXPECT_TRUE(RowsAreNodes());

    // Five observers nobody here shows, MaxObservers 3: three rows.
    host.maxObservers = 3;
    std::vector<Bytes> five;
    for (int i = 0; i < 5; ++i) five.push_back(PersonRecordWire(900 + i, "obs" + std::to_string(i)));
    Reply(0, ContainerRecordWire(kOutside, 1025, five));
    EXPECT_NE(Rows().find("2:1:Observers | 3:0:obs0 | 3:0:obs1 | 3:0:obs2 | 1:15"), std::string::npos) << Rows();
    EXPECT_TRUE(host.rowsEnabled);
    EXPECT_FALSE(rules.IsQueryPending());

    // Everyone answered stands in the corridor: "[-Empty-]", grey.
    Feed(Request(kOutside, 4, PersonWire(17, "olga")));
    rules.OnObjectEntered(world.Find(17));
    EXPECT_TRUE(rules.QueryObservers());
    Reply(0, ContainerRecordWire(kOutside, 1025, {PersonRecordWire(17, "olga")}));
    EXPECT_NE(Rows().find("2:1:Observers | 3:4:[-Empty-]"), std::string::npos) << Rows();
    EXPECT_EQ(Rows().find("obs0"), std::string::npos) << Rows();

    // A failed answer ends the query too: the rows take input again and
    // the next double-click asks again.
    EXPECT_TRUE(rules.QueryObservers());
    Reply(5, ContainerRecordWire(kOutside, 1025, {}));
    EXPECT_TRUE(host.rowsEnabled);
    EXPECT_FALSE(rules.IsQueryPending());
    EXPECT_TRUE(rules.QueryObservers());
    EXPECT_EQ(host.queries, 4);

    // An answer for another record adds nothing but ends the query.
    Reply(0, ContainerRecordWire(kGroup, 0x200, five));
    EXPECT_EQ(Rows().find("obs"), std::string::npos) << Rows();
    EXPECT_FALSE(rules.IsQueryPending());
    EXPECT_TRUE(RowsAreNodes());
}

TEST_F(PeopleTest, FetchedContainersListTheirMembersBelowThem) {
    EnterAndFill();
    rules.QueryObservers();
    Bytes tour = ContainerRecordWire(950, 513, {PersonRecordWire(951, "guide"), PersonRecordWire(952, "rider")});
    Reply(0, ContainerRecordWire(kOutside, 1025, {tour, PersonRecordWire(953, "zed")}));
    EXPECT_NE(Rows().find("2:1:Observers | 3:0: | 4:0:guide | 4:0:rider | 3:0:zed"), std::string::npos) << Rows();
    // Leaving the place deletes the fetched entries with their rows.
    rules.Reset(false);
    EXPECT_EQ(Rows(), "");
}

// A seat row of n people moved n times between the room and another seat
// row beside it, against one person moved as often: the pane takes the row
// to its new parent with its people below it, so a move costs what placing
// one row costs, not a row for each person inside. Counted in steps of
// the pane's own work (the protocol library's is left out).
struct SeatRowMoves {
    std::uint64_t steps = 0;
    std::string inOtherRow;  // the rows after the first move
    std::string back;        // the rows after the last
    bool rowsAreNodes = false;
};

// Where the moves go: another seat row, a closed group, or a group inside
// the closed one (which has no row at all).
enum class Into { SeatRow, ClosedGroup, GroupInClosedGroup };

SeatRowMoves MoveSeatRow(unsigned n, bool moveTheRow, Into into = Into::SeatRow) {
    const std::uint32_t kRow = 60, kAlone = 61, kOtherRow = 62, kClosedGroup = 63, kInner = 64;
    const std::uint32_t kOther = into == Into::SeatRow ? kOtherRow : into == Into::ClosedGroup ? kClosedGroup : kInner;
    PlaceWorld world;
    PeopleHost host{world};
    CPeopleRulesTree tree{host};
    CPeopleListRules& rules = tree.Rules();
    world.Enter();
    rules.Reset(true);
    Replay(rules, world.place->GetOutsideArea());
    Replay(rules, world.place->GetOpenArea());
    std::vector<Bytes> people;
    for (unsigned i = 0; i < n; ++i) people.push_back(PersonWire(10000 + i, "p" + std::to_string(i), Slot(i + 1)));
    const std::uint16_t seatRow = 519;
    world.Feed(Request(kOpen, 4, Bytes().u16(seatRow).raw(GroupContents(kRow, Pair(7, 7), "row", 65535, 0, people))));
    world.Feed(Request(kOpen, 4, Bytes().u16(seatRow).raw(GroupContents(kOtherRow, Pair(8, 8), "other", 65535, 0, {}))));
    world.Feed(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(kClosedGroup, Pair(6, 6), "box", 65535, 0, {}))));
    world.Feed(Request(kClosedGroup, 4, Bytes().u16(0x200).raw(GroupContents(kInner, Slot(1), "inner", 65535, 0, {}))));
    world.Feed(Request(kOpen, 4, PersonWire(kAlone, "alone", Pair(9, 9))));
    for (std::uint32_t id : {kRow, kOtherRow, kClosedGroup, kAlone}) {
        rules.OnObjectEntered(world.Find(id));
        Replay(rules, world.Find(id));
    }
    SeatRowMoves result;
    const std::uint32_t mover = moveTheRow ? kRow : kAlone;
    sweep::CostMeter meter;
    for (unsigned i = 0; i < n; ++i) {
        const bool intoOther = i % 2 == 0;
        world.Feed(Request(mover, 6, Bytes().u32(intoOther ? kOther : std::uint32_t(kOpen))
                                          .raw(intoOther ? Slot(1) : Pair(10 + i, 10 + i)).u16(0).u8(0)));
        meter.Start();
        rules.OnObjectMoved(world.Find(mover));
        result.steps += meter.Stop();
        if (i == 0) result.inOtherRow = const_cast<CPeopleRulesTree&>(tree).Rules().DescribeRows();
    }
    result.back = tree.Rules().DescribeRows();
    result.rowsAreNodes = RowsAreNodes(tree);
    return result;
}

TEST(PeopleSeatRows, ASeatRowMovedAcrossParentsTakesItsPeopleAlongAtTheCostOfOneRow) {
    const SeatRowMoves small = MoveSeatRow(100, true);
    // Into the other seat row, its people one level deeper below it; then
    // back in the room, in its place among the room's rows.
    EXPECT_NE(small.inOtherRow.find("2:1:other (1) | 3:1:row (100) | 4:0:p0 | 4:0:p1 | 4:0:p10"), std::string::npos)
        << small.inOtherRow.substr(0, 300);
    EXPECT_NE(small.back.find("2:1:other (0) | 2:1:row (100) | 3:0:p0 | 3:0:p1 | 3:0:p10"), std::string::npos)
        << small.back.substr(0, 300);
    EXPECT_NE(small.back.find("3:0:p99 | 2:1:table"), std::string::npos) << small.back.substr(0, 300);
    EXPECT_TRUE(small.rowsAreNodes);
    // Into a closed group: out of sight, people and all; back in the room
    // as it was.
    const SeatRowMoves closed = MoveSeatRow(100, true, Into::ClosedGroup);
    const SeatRowMoves deeper = MoveSeatRow(100, true, Into::GroupInClosedGroup);
    EXPECT_EQ(deeper.inOtherRow.find("p0"), std::string::npos) << deeper.inOtherRow.substr(0, 300);
    EXPECT_EQ(deeper.back, closed.back);
    EXPECT_EQ(closed.inOtherRow.find("row"), std::string::npos) << closed.inOtherRow.substr(0, 300);
    EXPECT_EQ(closed.inOtherRow.find("p0"), std::string::npos) << closed.inOtherRow.substr(0, 300);
    EXPECT_NE(closed.back.find("2:1:other (0) | 2:1:row (100) | 3:0:p0 | 3:0:p1 | 3:0:p10"), std::string::npos)
        << closed.back.substr(0, 300);
    EXPECT_TRUE(closed.rowsAreNodes);
    const SeatRowMoves person = MoveSeatRow(100, false);
    EXPECT_NE(person.inOtherRow.find("2:1:other (1) | 3:0:alone | 2:1:row (100)"), std::string::npos)
        << person.inOtherRow.substr(0, 300);
    EXPECT_TRUE(person.rowsAreNodes);

    if (!sweep::CountingAvailable()) GTEST_SKIP() << "built without the coverage hooks";
    const SeatRowMoves large = MoveSeatRow(400, true);
    const SeatRowMoves largePerson = MoveSeatRow(400, false);
    const SeatRowMoves largeClosed = MoveSeatRow(400, true, Into::ClosedGroup);
    const SeatRowMoves largeDeeper = MoveSeatRow(400, true, Into::GroupInClosedGroup);
    // Four times the people and the moves: about four times the steps (a
    // logarithm more), not sixteen; and the row costs what the person does.
    std::printf("seat row moved 100 / 400 times: %llu / %llu steps; a person: %llu at 400\n",
                (unsigned long long)small.steps, (unsigned long long)large.steps,
                (unsigned long long)largePerson.steps);
    EXPECT_LT(double(large.steps), 6.0 * double(small.steps)) << small.steps << " steps at 100, " << large.steps << " at 400";
    EXPECT_LT(double(large.steps), 3.0 * double(largePerson.steps))
        << large.steps << " steps for the seat row, " << largePerson.steps << " for the person";
    std::printf("in and out of a closed group: %llu / %llu steps at 100 / 400\n", (unsigned long long)closed.steps,
                (unsigned long long)largeClosed.steps);
    EXPECT_LT(double(largeClosed.steps), 6.0 * double(closed.steps)) << closed.steps << " / " << largeClosed.steps;
    EXPECT_LT(double(largeClosed.steps), 3.0 * double(largePerson.steps)) << largeClosed.steps;
    EXPECT_LT(double(largeDeeper.steps), 6.0 * double(deeper.steps)) << deeper.steps << " / " << largeDeeper.steps;
    EXPECT_LT(double(largeDeeper.steps), 3.0 * double(largePerson.steps)) << largeDeeper.steps;
}

TEST(PeopleAuditorium, NoOtherObserversAndTheStageHeadings) {
    PlaceWorld world;
    PeopleHost host{world};
    CPeopleRulesTree tree{host};
    world.SignOn();
    Bytes open = GroupContents(kOpen, Bytes{0}, "", 50, 0, {PersonWire(kAlice, "alice", Pair(10, 10))});
    world.Feed(Request(kMe, 1, Bytes().str("http://hall/").u8(1).raw(Pair(100, 200)).u8(1).u8(1).u32(kPlace)
                                   .u16(0x801).u32(kOutside).raw(open).u16(0).u16(1).u16(2).str("stage")
                                   .str("welcome")));
    tree.Rules().Reset(true);
    Replay(tree.Rules(), world.place->GetOpenArea());
    EXPECT_EQ(tree.Rules().DescribeRows(), "1:15:_Audience | 1:15:_Stage: 2 | 2:0:alice | 2:0:me");
    EXPECT_FALSE(tree.Rules().QueryObservers());
    // Seat-row answers belong to the auditorium map; nothing is listed.
    tree.Rules().OnGroupMembersQueried(0, ReadRecord(ContainerRecordWire(kOutside, 1025, {PersonRecordWire(5, "x")})));
    EXPECT_EQ(tree.Rules().DescribeRows(), "1:15:_Audience | 1:15:_Stage: 2 | 2:0:alice | 2:0:me");
}

// Speak Loud lets a member speak, not an id: the id's next holder is not
// let, and nobody is once the place or the connection is left.
TEST(PeopleAuditorium, SpeakersAreMembersNotIds) {
    struct Case {
        const char* what;
        void (*event)(ZuMemberBook&, CPeopleListRules&);
        bool amy, eve;
    } cases[] = {
        {"nothing happened", [](ZuMemberBook&, CPeopleListRules&) {}, true, false},
        {"eve holds amy's id now", [](ZuMemberBook& b, CPeopleListRules&) { b.Seen(7, "eve"); }, false, false},
        {"amy left and came back", [](ZuMemberBook& b, CPeopleListRules&) { b.Left(7); b.Seen(7, "amy"); }, true,
         false},
        {"a new connection", [](ZuMemberBook& b, CPeopleListRules&) { b.NewConnection(); }, false, false},
        {"the place was left", [](ZuMemberBook&, CPeopleListRules& r) { r.ForgetAllowedSpeakers(); }, false, false},
    };
    for (const Case& c : cases) {
        PlaceWorld world;
        PeopleHost host{world};
        CPeopleRulesTree tree{host};
        CPeopleListRules& rules = tree.Rules();
        ZuMemberBook book;
        rules.SetAllowedSpeaker(book.Make(7, "amy"), true);
        c.event(book, rules);
        EXPECT_EQ(c.amy, rules.IsAllowedSpeaker(book.Make(7, "Amy"))) << c.what;
        EXPECT_EQ(c.eve, rules.IsAllowedSpeaker(book.Make(7, "eve"))) << c.what;
    }
    PlaceWorld world;
    PeopleHost host{world};
    CPeopleRulesTree tree{host};
    CPeopleListRules& rules = tree.Rules();
    ZuMemberBook book;
    const ZuMemberRef amy = book.Make(7, "amy");
    rules.SetAllowedSpeaker(amy, true);
    rules.SetAllowedSpeaker(amy, false);
    EXPECT_FALSE(rules.IsAllowedSpeaker(amy)) << "Speak Loud again withdraws";
    book.Seen(7, "eve");
    rules.SetAllowedSpeaker(amy, true);
    EXPECT_FALSE(rules.IsAllowedSpeaker(amy)) << "a member gone is not granted";
}

TEST(TrackerArgument, MembersAndHostsAsTheTrackerReadsThem) {
    struct Case {
        std::string nickname, password;
        std::uint32_t type;
        std::string expected;
    } cases[] = {
        {"tester", "PASSWORD", 0x100, "127.0.0.1:tester@buddy;PASSWORD"},
        {"zu-host", "pw", 273, "127.0.0.1:host@host;pw"},
        {"nodash", "pw", 274 | 0x80, "127.0.0.1:nodash@host;pw"},
        {"zu-host", std::string(27, 'p'), 273, "127.0.0.1:zu-host@buddy;" + std::string(27, 'p')},
        {"zu-host", "pw", 272, "127.0.0.1:zu-host@buddy;pw"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildTrackerArgument("127.0.0.1", c.nickname, c.password, c.type), c.expected);
    // One that would not fit the tracker's 512-byte buffer starts nothing.
    EXPECT_EQ(BuildTrackerArgument("h", std::string(600, 'n'), "p", 0x100), "");
}

TEST(PeopleModeration, TheValueEachCommandSends) {
    // The page passes the local person type without its own-person bit.
    struct Case {
        const char* what;
        int kind;
        std::uint32_t duration;
        bool communityOne;
        std::uint32_t localType, expected;
    } cases[] = {
        {"gag 25 by a host (273)", ZuModerationGag, 25, false, 273 | 0x80, 24},
        {"gag 25 by a moderator (272)", ZuModerationGag, 25, false, 272 | 0x80, 25},
        {"ban 30 by staff (274)", ZuModerationAvatar, 30, false, 274 | 0x80, 30},
        {"ban 30 by a host", ZuModerationAvatar, 30, false, 273 | 0x80, 24},
        {"gag 24 by a host", ZuModerationGag, 24, false, 273 | 0x80, 24},
        // x 60 wraps 32 bits to 44, which would slip under the cap.
        {"gag 71582789 by a host", ZuModerationGag, 71582789u, false, 273 | 0x80, 24},
        {"gag on community 1", ZuModerationGag, 25, true, 272 | 0x80, 0},
        {"eject forever by a moderator", ZuModerationEject, kZuForeverMinutes, false, 272 | 0x80, kZuForeverMinutes},
        {"eject of any length", ZuModerationEject, 71582789u, false, 273 | 0x80, 71582789u},
        {"eject on community 1", ZuModerationEject, 30, true, 274 | 0x80, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZuModerationValue(c.kind, c.duration, c.communityOne, ZuObject::TypeMask100(ClearOwnBit(c.localType))),
                  c.expected)
            << c.what;
}

}  // namespace
