// The world tree: type words, tree queries, groups, dissolving, the place's
// frame and id index, members read from the server, shared data.
#include <gtest/gtest.h>

#include <memory>

#include "TmyNdr.h"
#include "TmyOctets.h"
#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"
#include "ZuBytes.h"
#include "ZuSharedDataCache.h"
#include "ZuTestPlace.h"

namespace {

#if !defined(_WIN32)
// Builds a place on the stack around the given open area and a fresh outside area. The constructor
// is the point of it: AreasMustBeNew passes an area that already has id 5 and expects the process
// to end with exit code 1 there. If this function returned, that test would fail.
void TestPlaceWithAreas(ZuGroup* open) {
    struct Place : ZuPlaceObject {
        Place(ZuGroup* open) : ZuPlaceObject(open, new ZuGroup()) {}
        ZuPerson* GetMyself() const override { return nullptr; }
        bool IsSignedOn() const override { return false; }
        bool IsInPlace() const override { return false; }
    } place(open);
}
#endif

TEST(TypeWords, PredicatesAndMasks) {
    // 0x300 carries two bits of the high byte and 0x80 carries none; both are refused. 0x100 and
    // 0x8000 carry a single one and pass.
    EXPECT_FALSE(IsValidType(0x300));
    EXPECT_FALSE(IsValidType(0x80));
    EXPECT_TRUE(IsValidType(0x100));
    EXPECT_TRUE(IsValidType(0x8000));
    // The masks act on their own kind of type word. 0x1a5 has bit 0x100, so it loses 0x80 and
    // becomes 0x125; 0x8e1 has bit 0x800, so it loses 0x80, 0x40 and 0x20 and becomes 0x801. 0x2a5
    // and 0x1e1 lack the bit in question and come back unchanged.
    EXPECT_EQ(ZuObject::TypeMask100(0x1a5), 0x125u);
    EXPECT_EQ(ZuObject::TypeMask800(0x8e1), 0x801u);
    EXPECT_EQ(ZuObject::TypeMask100(0x2a5), 0x2a5u);
    EXPECT_EQ(ZuObject::TypeMask800(0x1e1), 0x1e1u);
    // Setting the own bit 0x80 where it is already set changes nothing, and clearing it leaves
    // 0x100.
    EXPECT_EQ(ZuObject::SetOwnBit(0x180), 0x180u);
    EXPECT_EQ(ClearOwnBit(0x180), 0x100u);
    EXPECT_TRUE(IsModeratorType(0x110));
    // 0x19f still counts although the own bit and the four low bits are set as well: bit 0x10
    // decides, and 0x120 lacks it.
    EXPECT_TRUE(IsModeratorType(0x19f));
    EXPECT_FALSE(IsModeratorType(0x120));
    EXPECT_TRUE(IsOwnPersonType(0x181));
    EXPECT_TRUE(IsOtherPersonType(0x101));
    EXPECT_FALSE(IsOtherPersonType(0x181));
    EXPECT_TRUE(IsPlaceKind840(0x841));
    EXPECT_TRUE(IsPlaceKind820(0x821));
    EXPECT_TRUE(IsPlainPlaceType(0x802));
    EXPECT_FALSE(IsPlainPlaceType(0x822));
    EXPECT_TRUE(IsOwnPlaceType(0x882));
}

TEST(Keys, EmptyKeyAndReset) {
    ZuKey key;
    EXPECT_TRUE(key.IsEmpty());
    // An empty key can be read in either form without a check first: the number reads as 0, both
    // halves of the pair as 0xffff.
    EXPECT_EQ(key.GetNumber(), 0);
    EXPECT_EQ(key.GetPair(), 0xffff);
    EXPECT_EQ(key.GetPairSecond(), 0xffff);
    key = ZuKey(3, 4);
    EXPECT_EQ(key.GetPair(), 3);
    key.Reset();
    EXPECT_TRUE(key == ZuKey());
}

// Shared tree for the tests below. The fixture never deletes the objects it creates; once added
// they are left to the tree. The raw pointers therefore must not be followed after a test has made
// the tree drop or dissolve the object.
class PlaceTree : public testing::Test {
protected:
    // Open area: a tour (id 10, capacity 3) with two members (11 leader, 12)
    // and a person 13 standing alone.
    void SetUp() override {
        // The ids matter to later tests: 1 is used as a clashing id for a group read from the
        // wire, and 5 is looked up again after the local person takes a new id.
        place.SetId(1);
        place.GetOpenArea()->SetId(2);
        place.GetOutsideArea()->SetId(3);
        place.GetMyself()->SetId(5);
        place.GetOpenArea()->SetCapacity(50);
        tour = NewGroup(10, 3, 0);
        place.GetOpenArea()->Add(tour);
        leader = NewPerson(11, 1);
        // The leader goes in first, which makes him member 1 and the next person member 2.
        tour->AddAsLeader(leader);
        member = NewPerson(12, 2);
        tour->Add(member);
        alone = NewPerson(13, 0);
        place.GetOpenArea()->Add(alone);
    }

    // Returns a group that is not in the tree yet; the caller has to add it or hand it to a call
    // that does. It writes to the place's own log, so the name built here shows up there, as in
    // "dissolving g10" for id 10.
    TestGroup* NewGroup(std::uint32_t id, std::uint16_t capacity, std::uint16_t flags) {
        TestGroup* group = new TestGroup(&place.log);
        group->SetType(513);
        group->SetId(id);
        group->SetCapacity(capacity);
        group->GetGroupBody()->SetFlags(flags);
        group->GetBody()->SetName("g" + std::to_string(id));
        return group;
    }

    // Slot 0 means no slot: the key stays empty, as for a person standing directly in the open
    // area. As with NewGroup, the caller has to place the result.
    TestPerson* NewPerson(std::uint32_t id, std::uint16_t slot) {
        TestPerson* person = new TestPerson(&place.log);
        person->SetType(0x101);
        person->SetId(id);
        person->GetBody()->SetName("p" + std::to_string(id));
        if (slot) person->SetKey(ZuKey(slot));
        return person;
    }

    TestPlace place;
    TestGroup* tour = nullptr;
    TestPerson* leader = nullptr;
    TestPerson* member = nullptr;
    TestPerson* alone = nullptr;
};

TEST_F(PlaceTree, QueriesWalkTheTree) {
    EXPECT_EQ(place.FindById(12), member);
    EXPECT_EQ(tour->FindById(12), member);
    // A search started at a group covers that group's own subtree, so person 13 beside the tour is
    // not found from it.
    EXPECT_EQ(tour->FindById(13), nullptr);
    // The place answers null for id 0, unlike a detached object, which can match itself under that
    // id.
    EXPECT_EQ(place.FindById(0), nullptr);
    EXPECT_EQ(member->GetPlace(), &place);
    EXPECT_EQ(member->GetArea(), place.GetOpenArea());
    EXPECT_EQ(alone->GetArea(), place.GetOpenArea());
    EXPECT_EQ(place.GetMyself()->GetArea(), place.GetMyself());  // waiting outside
    EXPECT_EQ(place.GetOpenArea()->GetArea(), place.GetOpenArea());
    // The place lies above the areas and belongs to none. The outside area does not count as an
    // area of its own either, whereas the open area answers with itself.
    EXPECT_EQ(place.GetArea(), nullptr);
    EXPECT_EQ(place.GetOutsideArea()->GetArea(), nullptr);
    // Mind the argument order: the method asks whether its argument lies above the object, while
    // the free function takes the ancestor first.
    EXPECT_TRUE(member->IsAncestor(tour));
    EXPECT_TRUE(IsAncestorOf(tour, member));
    EXPECT_FALSE(tour->IsAncestor(member));
    EXPECT_TRUE(leader->IsLeader());
    EXPECT_FALSE(member->IsLeader());
    EXPECT_TRUE(member->IsInGroup());
    EXPECT_FALSE(alone->IsInGroup());
    // Positions count from 1: the leader is 1, this member is 2.
    EXPECT_EQ(member->GetIndexInParent(), 2u);
    // Population counts persons and not groups: 11, 12 and 13 plus the local person make 4.
    EXPECT_EQ(place.GetPopulation(), 4u);
    EXPECT_TRUE(tour->IsSlotTaken(2));
    EXPECT_FALSE(tour->IsSlotTaken(3));
}

TEST_F(PlaceTree, DetachedObjectsHaveNoPlaceOrArea) {
    std::unique_ptr<ZuPerson> detached(new ZuPerson());
    EXPECT_EQ(detached->GetPlace(), nullptr);
    EXPECT_EQ(detached->GetArea(), nullptr);
    // Outside a place the search still tests the object itself, and id 0 matches a person that has
    // not been given an id.
    EXPECT_EQ(detached->FindById(0), detached.get());
}

TEST_F(PlaceTree, CapacityLimitsNewMembersOnly) {
    // Two members at capacity 2 make the tour full. A newcomer is refused, but someone already
    // inside is still accepted, so a move within the group does not fail for lack of room.
    tour->SetCapacity(2);
    EXPECT_FALSE(tour->CanAccept(alone));
    EXPECT_TRUE(tour->CanAccept(member));
    // Twenty persons, all keyed to slot 1, go into the outside area. They neither fill it nor take
    // the slot, so the slot and capacity rules of ordinary groups do not hold there.
    for (std::uint32_t id = 100; id < 120; ++id) place.GetOutsideArea()->Add(NewPerson(id, 1));
    EXPECT_TRUE(place.GetOutsideArea()->CanAccept(alone));
    EXPECT_FALSE(place.GetOutsideArea()->IsSlotTaken(1));
}

TEST_F(PlaceTree, GroupDissolvesWhenOneMemberIsLeft) {
    // Flag 2 makes a group dissolve once a single member is left. The tour has two, so removing
    // the leader is enough.
    tour->GetGroupBody()->SetFlag2();
    // The call reports success although the group it runs on is dissolved before it returns.
    // Neither tour nor leader may be used after this line.
    ASSERT_TRUE(tour->RemoveMember(leader, "gone"));
    // The tour is gone; its last member stands in the open area, keyless.
    EXPECT_EQ(place.FindById(10), nullptr);
    EXPECT_EQ(member->GetParent(), place.GetOpenArea());
    EXPECT_TRUE(member->GetKey().IsEmpty());
    // The order is part of the check: the group announces its end first, then its remaining member
    // is moved out.
    EXPECT_EQ(place.log, (std::vector<std::string>{"dissolving g10", "moved p12"}));
}

TEST_F(PlaceTree, LeaderMovingOutDissolvesWithFlag4) {
    // Flag 4 ties the group to its leader. Without flag 2, one remaining member alone would not
    // end it.
    tour->GetGroupBody()->SetFlag4();
    TestGroup* other = NewGroup(20, 5, 0);
    place.GetOpenArea()->Add(other);
    // The move is asked of the target group, yet it also settles the group left behind: the tour
    // loses its leader, dissolves, and hands member 12 up to the open area.
    ASSERT_TRUE(other->MoveIn(leader, ZuKey(std::uint16_t(1)), 0));
    EXPECT_EQ(leader->GetParent(), other);
    EXPECT_EQ(place.FindById(10), nullptr);
    EXPECT_EQ(member->GetParent(), place.GetOpenArea());
}

TEST_F(PlaceTree, TheFrameCanNeitherBeRemovedNorDissolved) {
    // 0x07 sets flags 1, 2 and 4 together, so an ordinary group would dissolve when empty, when
    // down to one member or when without a leader. The areas must survive all three.
    place.GetOpenArea()->GetGroupBody()->SetFlags(0x07);
    place.GetOutsideArea()->GetGroupBody()->SetFlags(0x07);
    EXPECT_FALSE(place.RemoveMember(place.GetOpenArea(), "x"));
    EXPECT_FALSE(place.RemoveMember(place.GetOutsideArea(), "x"));
    EXPECT_FALSE(place.GetOpenArea()->CheckDissolve(true));
    // Emptying the open area would trigger those flags in an ordinary group; the next check shows
    // that it still hangs under the place.
    place.GetOpenArea()->RemoveMember(alone, "bye");
    place.GetOpenArea()->RemoveMember(tour, "bye");
    EXPECT_EQ(place.GetOpenArea()->GetParent(), &place);
    EXPECT_FALSE(tour == nullptr);
    EXPECT_FALSE(place.GetOpenArea()->MoveIn(place.GetOutsideArea(), ZuKey(), 0));
    // The two areas are still the place's direct members after all the attempts above.
    EXPECT_EQ(place.GetMembers().Count(), 2u);
}

TEST_F(PlaceTree, MovesIntoItselfOrItsMembersAreRefused) {
    TestGroup* inner = NewGroup(30, 2, 0);
    tour->Add(inner);
    EXPECT_FALSE(tour->MoveIn(tour, ZuKey(), 0));
    // inner lies inside tour, so this move would close a loop and cut both off from the place. The
    // refused calls leave the tour where it was.
    EXPECT_FALSE(inner->MoveIn(tour, ZuKey(), 0));
    EXPECT_EQ(tour->GetParent(), place.GetOpenArea());
    // Going down into a nested group is allowed for a member of the outer one, since a person is
    // no ancestor of inner.
    EXPECT_TRUE(inner->MoveIn(member, ZuKey(std::uint16_t(1)), 7));
    EXPECT_EQ(member->GetParent(), inner);
}

TEST_F(PlaceTree, PairingUpAndCreatingWithLeader) {
    TestPerson* other = NewPerson(14, 0);
    place.GetOpenArea()->Add(other);
    TestGroup* pair = NewGroup(40, 2, 0);
    // The new group is not in the tree before this call; PairUp adds it and moves both persons in.
    // The third argument becomes the leader and the first an ordinary member.
    place.GetOpenArea()->PairUp(alone, pair, other, 5);
    EXPECT_EQ(alone->GetParent(), pair);
    EXPECT_EQ(other->GetParent(), pair);
    EXPECT_TRUE(other->IsLeader());
    EXPECT_EQ(place.FindById(40), pair);

    TestPerson* founder = NewPerson(15, 0);
    place.GetOpenArea()->Add(founder);
    TestGroup* room = NewGroup(41, 4, 0);
    // The pair key goes to the room, as its position in the open area. The founder gets slot 1
    // inside the room instead and becomes its leader.
    place.GetOpenArea()->CreateWithLeader(founder, room, ZuKey(10, 20), 6);
    EXPECT_EQ(founder->GetParent(), room);
    EXPECT_EQ(founder->GetKeyNumber(), 1);
    EXPECT_TRUE(founder->IsLeader());
    EXPECT_EQ(room->GetKey().GetPair(), 10);
    EXPECT_EQ(place.FindById(15), founder);
}

TEST_F(PlaceTree, IdIndexFollowsRemovalsMovesAndNewIds) {
    EXPECT_EQ(place.IndexedCount(), 7u);  // two areas, the tour, three persons and the local person
    // Removing a group takes its whole subtree out of the index, so ids 11 and 12 are gone along
    // with 10.
    place.GetOpenArea()->RemoveMember(tour, "");
    EXPECT_EQ(place.FindById(11), nullptr);
    EXPECT_EQ(place.FindById(12), nullptr);
    // A new id replaces the old index entry. Had 13 stayed indexed, a later arrival under that id
    // would clash with it.
    alone->SetId(99);
    EXPECT_EQ(place.FindById(13), nullptr);
    EXPECT_EQ(place.FindById(99), alone);
    place.GetMyself()->SetId(7);
    // The waiting local person is reached through the outside area and not through the open area.
    // This holds under the new id just as well.
    EXPECT_EQ(place.GetOutsideArea()->FindById(7), place.GetMyself());
    EXPECT_EQ(place.GetOpenArea()->FindById(7), nullptr);
    EXPECT_EQ(place.FindById(5), nullptr);
}

// Member wire forms as the server sends them inside object requests.
Bytes PersonWire(std::uint32_t id, std::uint16_t type = 0x101) {
    // The reader takes the fields in exactly this order, so a field added or dropped here shifts
    // everything behind it. The u16 0 that ends the short body is the attribute count;
    // AttributesMergeOnRead sends 1 there, followed by one attribute.
    return Bytes().u16(type).u32(id).u8(0).u8(0).str("p").u8(0).u8(0).u16(0)  // id, key, short body
        .str("Full").str("Loc").str("Mail").str("").u32(0)                     // person body texts, address
        .u8(1).u16(0);                                                         // community, options
}

Bytes GroupWireHead(std::uint32_t id, std::uint16_t capacity, std::uint16_t members) {
    // Stops after the member count. The caller appends that many member forms and then the leader:
    // a byte 0 for none, or a byte 1 and the leader's id.
    return Bytes().u16(513).u32(id).u8(0).u8(0).str("g").u8(0).u8(0).u16(0).u16(capacity).u16(0).u16(members);
}

// The bytes start with the type word, which ReadNewMember reads for itself to choose what to
// build. The result is null when the member is refused.
ZuObject* ReadMember(ZuGroup* group, ZuPlaceObject* place, const Bytes& bytes) {
    TmyNdrIn in(bytes.size(), bytes.data());
    return group->ReadNewMember(in, place);
}

TEST_F(PlaceTree, MembersReadFromTheServer) {
    // Group 60 holds 61 and 62 and names 62 as leader. The leader comes after the members because
    // his id must match one that has already been read.
    Bytes group = GroupWireHead(60, 3, 2).raw(PersonWire(61)).raw(PersonWire(62)).u8(1).u32(62);
    ZuObject* read = ReadMember(place.GetOpenArea(), &place, group);
    ASSERT_NE(read, nullptr);
    ZuGroup* readGroup = read->AsGroup();
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->GetLeader(), place.FindById(62));
    EXPECT_EQ(readGroup->GetPopulation(), 2u);
    EXPECT_EQ(static_cast<ZuPerson*>(place.FindById(61))->GetPersonBody()->GetFullName(), "Full");

    TmyNdrOut out;
    // Write leaves out the type word, so it has to be put in front before the output can equal the
    // input byte for byte.
    out.PutU16(std::uint16_t(read->GetType()));
    read->Write(out);
    EXPECT_EQ(std::vector<std::uint8_t>(out.Data(), out.Data() + out.Length()), group.vec());
}

TEST_F(PlaceTree, MembersThatCannotBeReadAreRefused) {
    // Some cases fail on the surroundings and not on the format: 12 is already in the tour, 1 is
    // the place itself. As a leader, 12 exists in the place but is not a member of group 60, so
    // finding the id somewhere is not enough.
    struct Bad {
        const char* what;
        Bytes bytes;
    } bad[] = {
        {"an id already in the place", PersonWire(12)},
        {"two members with one id", GroupWireHead(60, 3, 2).raw(PersonWire(61)).raw(PersonWire(61)).u8(0)},
        {"a group with the place's id", GroupWireHead(1, 3, 0).u8(0)},
        {"the own person type", PersonWire(70, 0x181)},
        {"an area type", Bytes().u16(1024).u32(71)},
        {"a leader that is not a member", GroupWireHead(60, 3, 1).raw(PersonWire(61)).u8(1).u32(12)},
        {"a group as leader", GroupWireHead(60, 3, 1).raw(GroupWireHead(64, 2, 0).u8(0)).u8(1).u32(64)},
        {"more members than slots", GroupWireHead(60, 1, 2).raw(PersonWire(61)).raw(PersonWire(62)).u8(0)},
        {"a member count beyond the input", GroupWireHead(60, 9, 0xffff).raw(PersonWire(61))},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(ReadMember(place.GetOpenArea(), &place, b.bytes), nullptr) << b.what;
        // A group refused halfway must take back the members it had already indexed. The cases
        // share ids 60 and 61, so a leftover would make the next case fail as a duplicate instead
        // of for its own reason.
        EXPECT_EQ(place.FindById(60), nullptr) << b.what;
        EXPECT_EQ(place.FindById(61), nullptr) << b.what;
    }
    // A full group refuses a new member.
    tour->SetCapacity(2);
    // The wire form itself is valid; the tour is full with two members at capacity 2. The
    // population of 4 shows that nothing was added.
    EXPECT_EQ(ReadMember(tour, &place, PersonWire(80)), nullptr);
    EXPECT_EQ(place.GetPopulation(), 4u);
}

// A group's members stand between its head and its leader byte, so all heads come first and all
// leader bytes last. Depth 2 gives head 200 with one member, head 201 with none, then a 0 for 201
// and a 0 for 200.
Bytes NestedGroups(int depth) {
    Bytes b;
    for (int level = 0; level < depth; ++level) b.raw(GroupWireHead(200 + level, 1, level + 1 < depth ? 1 : 0));
    for (int level = 0; level < depth; ++level) b.u8(0);
    return b;
}

TEST_F(PlaceTree, GroupsNestAtMost32Deep) {
    EXPECT_NE(ReadMember(place.GetOutsideArea(), &place, NestedGroups(32)), nullptr);
    EXPECT_EQ(ReadMember(place.GetOutsideArea(), &place, NestedGroups(33)), nullptr);
}

#if !defined(_WIN32)
TEST(PlaceDeathTest, AreasMustBeNew) {
    // The statement runs in a child process, so its exit does not end the test run. The empty
    // pattern accepts any error output; the exit code is what counts.
    EXPECT_EXIT(
        {
            ZuGroup* open = new ZuGroup();
            open->SetId(5);
            TestPlaceWithAreas(open);
        },
        testing::ExitedWithCode(1), "");
}
#endif

TEST(SharedData, CopiesShareOneRecord) {
    std::unique_ptr<ZuAttributeSet> body(new ZuAttributeSet());
    body->SetSharedData(std::make_unique<TmyOctets>(3, "abc", 1));
    // Copying an attribute set does not clone the data record. Both sets refer to one record,
    // which has to outlive the set it came from.
    std::unique_ptr<ZuAttributeSet> copy(new ZuAttributeSet(*body));
    EXPECT_TRUE(copy->GetShared().SharesWith(body->GetShared()));
    body.reset();
    ASSERT_TRUE(copy->HasDataHeld());
    EXPECT_EQ(copy->GetSharedData()->Length(), 3u);
}

TEST(SharedData, AttributesMergeOnRead) {
    ZuAttributeSet body;
    body.StoreAttribute(ZuNamedAttribute(7, "old"));
    body.StoreAttribute(ZuNamedAttribute(9, "keep"));
    // One attribute follows the count of 1: id 7 with the text "new". Reading replaces the stored
    // 7 and keeps 9, which the input does not mention, so two attributes remain.
    Bytes b = Bytes().u8(0).str("n").u8(0).u8(0).u16(1).u8(0).u16(7).str("new");
    TmyNdrIn in(b.size(), b.data());
    ASSERT_TRUE(body.Read(in));
    EXPECT_EQ(body.FindAttribute(7)->GetText(), "new");
    EXPECT_EQ(body.FindAttribute(9)->GetText(), "keep");
    EXPECT_EQ(body.GetAttributes().Count(), 2u);
}

TEST(SharedData, LocalPersonSetsDataUnderNewVersions) {
    TestPlace place;
    ZuPerson* me = place.GetMyself();
    std::uint8_t start = me->GetBody()->GetVersion();
    // Each call gives the data a new version. The version is a single byte, so 256 steps bring it
    // back to where it started.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(me->SetData(std::make_unique<TmyOctets>(1, "x", 1)), 0);
    EXPECT_EQ(me->GetBody()->GetVersion(), start);
    EXPECT_TRUE(me->GetBody()->HasSharedData());
    // Null is valid input here and takes the data away.
    EXPECT_EQ(me->SetData(nullptr), 0);
    EXPECT_FALSE(me->GetBody()->HasSharedData());

    me->GetOptions().SetBit(2);
    // The call returns 0 even though the data is refused; the refusal arrives as an event with
    // code 8. The return value alone does not show that the data was set.
    EXPECT_EQ(me->SetData(std::make_unique<TmyOctets>(1, "y", 1)), 0);
    EXPECT_EQ(place.log.back(), "set data refused 8");

    ZuPerson other;
    // A person outside any place gets 1 back at once, for data and for texts.
    EXPECT_EQ(other.SetData(std::make_unique<TmyOctets>(1, "z", 1)), 1);
    EXPECT_EQ(other.SetTexts("a", nullptr, nullptr), 1);
}

TEST(SharedData, CacheHandsBackDataOfTheSameVersion) {
    ZuSharedDataCache cache;
    std::unique_ptr<ZuAttributeSet> first(new ZuAttributeSet());
    first->SetVersion(4);
    first->SetSharedData(std::make_unique<TmyOctets>(4, "face", 1));
    cache.Offer(77, *first);
    first.reset();  // the person left the place

    ZuAttributeSet again;  // came back, same version offered, no data yet
    again.SetVersion(4);
    // Offered means that data exists for this version but is not held yet. The cache still has the
    // record of version 4, so Offer attaches it and no fetch is needed.
    again.SetOffered(true);
    cache.Offer(77, again);
    ASSERT_TRUE(again.HasDataHeld());
    EXPECT_EQ(again.GetSharedData()->Length(), 4u);

    ZuAttributeSet newer;  // a newer version does not replace a record still in use
    newer.SetVersion(5);
    newer.SetOffered(true);
    // The entry stays at version 4 because again still holds that record; version 5 gets nothing
    // from it.
    cache.Offer(77, newer);
    EXPECT_EQ(cache.Find(77)->GetVersion(), 4);
    EXPECT_FALSE(newer.HasDataHeld());
}

// An id the server gave back and then to someone else: the cached record
// of its first holder is not the newcomer's, whatever the versions say;
// the first holder coming back still finds his.
TEST(SharedData, AReusedIdGetsNoRecordOfItsFormerHolder) {
    ZuSharedDataCache cache;
    std::unique_ptr<ZuAttributeSet> amy(new ZuAttributeSet());
    amy->SetName("amy");
    amy->SetVersion(1);
    amy->SetSharedData(std::make_unique<TmyOctets>(3, "red", 1));
    cache.Offer(1000, *amy);
    amy.reset();  // amy left, her id is free

    std::unique_ptr<ZuAttributeSet> bob(new ZuAttributeSet());
    bob->SetName("bob");
    bob->SetVersion(1);
    bob->SetOffered(true);
    // Id and version both match amy's entry, and the name alone tells the two apart. The entry is
    // replaced, not added, so the count stays at 1.
    cache.Offer(1000, *bob);
    EXPECT_FALSE(bob->HasDataHeld()) << "bob was given amy's picture";
    EXPECT_EQ(cache.Count(), 1u);
    // The cache shares bob's record since the Offer above, so data set later is in the cache
    // without another call.
    bob->SetSharedData(std::make_unique<TmyOctets>(5, "green", 1));  // fetched
    bob.reset();

    ZuAttributeSet bobAgain;  // bob back with the same version: no second fetch
    bobAgain.SetName("bob");
    bobAgain.SetVersion(1);
    bobAgain.SetOffered(true);
    cache.Offer(1000, bobAgain);
    ASSERT_TRUE(bobAgain.HasDataHeld());
    EXPECT_EQ(bobAgain.GetSharedData()->Length(), 5u);

    // A newcomer under an id whose record is still held elsewhere: the
    // entry follows the newcomer, the holder keeps the old record.
    ZuAttributeSet cy;
    cy.SetName("cy");
    cy.SetVersion(1);
    cy.SetOffered(true);
    cache.Offer(1000, cy);
    EXPECT_FALSE(cy.HasDataHeld());
    EXPECT_TRUE(bobAgain.HasDataHeld());
    // This compares identity, not content: the entry is the very record that cy uses.
    EXPECT_TRUE(cache.Find(1000) == cy.GetShared().Get());
    // Even a trim to size 0 leaves the entry, because cy still uses its record.
    cache.Trim(0);
    EXPECT_EQ(cache.Count(), 1u);
}

// Ids and names are the sign-on's: another community may give both to
// another member, so a new sign-on forgets them.
TEST(SharedData, ClearForgetsEveryEntryAndLeavesHeldRecordsAlone) {
    ZuSharedDataCache cache;
    ZuAttributeSet held;
    held.SetName("amy");
    held.SetVersion(1);
    held.SetSharedData(std::make_unique<TmyOctets>(3, "red", 1));
    cache.Offer(7, held);
    {
        // This set dies at the end of the block, which leaves an unused entry beside the one in
        // use. Clear has to drop both kinds.
        ZuAttributeSet gone;
        gone.SetName("dan");
        gone.SetOffered(true);
        cache.Offer(8, gone);
    }
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_TRUE(held.HasDataHeld());
    ZuAttributeSet other;  // the same id and name in the new sign-on
    other.SetName("amy");
    other.SetVersion(1);
    other.SetOffered(true);
    // Id, name and version all match the old entry, and held still has its data. Getting nothing
    // shows that the cache kept no way back to it.
    cache.Offer(7, other);
    EXPECT_FALSE(other.HasDataHeld());
    cache.Trim(0);
    EXPECT_EQ(cache.Count(), 1u);
}

TEST(SharedData, TrimDropsTheOldestUnusedRecordsBeyondTheSize) {
    ZuSharedDataCache cache;
    for (std::uint32_t id = 1; id <= 3; ++id) {
        // Each set dies at the end of its round, so entries 1 to 3 are unused but still offer
        // data.
        ZuAttributeSet body;
        body.SetOffered(true);
        cache.Offer(id, body);
    }
    {
        ZuAttributeSet withoutData;
        cache.Offer(4, withoutData);
    }
    EXPECT_EQ(cache.Count(), 4u);
    // Four entries have to shrink to two. Entry 4 offers nothing and goes regardless of size; of
    // the remaining three the oldest, 1, goes next.
    cache.Trim(2);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
}

}  // namespace

namespace {

TEST(SharedData, TrimSeesRecordsLeaveAndReturnToUse) {
    ZuSharedDataCache cache;
    ZuSharedDataCache otherLink;
    std::unique_ptr<ZuAttributeSet> a(new ZuAttributeSet());
    std::unique_ptr<ZuAttributeSet> b(new ZuAttributeSet());
    a->SetOffered(true);
    cache.Offer(1, *a);
    cache.Offer(2, *b);
    cache.Trim(0);  // both in use: nothing goes
    EXPECT_EQ(cache.Count(), 2u);
    b.reset();      // unused and offering nothing: goes at the next trim
    a.reset();      // unused, offering data: goes only beyond the size
    cache.Trim(1);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_NE(cache.Find(1), nullptr);

    ZuAttributeSet back;  // the object is back with the same version
    back.SetOffered(true);
    // The first holder of entry 1 is gone, so the entry was open to trimming until now. Offering
    // the returned set puts its record back in use.
    cache.Offer(1, back);
    cache.Trim(0);  // in use again: kept
    EXPECT_EQ(cache.Count(), 1u);
    back.SetOffered(false);  // no longer offered, still in use

    // A record that a second link's cache holds too is trimmed the same way.
    ZuAttributeSet shared;
    shared.SetOffered(true);
    cache.Offer(3, shared);
    otherLink.Offer(3, shared);
    // The set is still alive, so its record is in use for this cache too and survives size 0.
    otherLink.Trim(0);
    EXPECT_EQ(otherLink.Count(), 1u);
}

}  // namespace

namespace {

// A smaller tree than PlaceTree, for leaving and dissolving. Members start without keys and the
// group without dissolve flags set here, so each test sets what it depends on.
class LeavingTree : public testing::Test {
protected:
    void SetUp() override {
        place.GetOpenArea()->SetCapacity(10);
        group->SetType(513);
        group->SetId(10);
        group->SetCapacity(4);
        place.GetOpenArea()->Add(group);
        for (ZuPerson* p : {leader, member}) p->SetType(0x101);
        leader->SetId(11);
        member->SetId(12);
        group->AddAsLeader(leader);
        group->Add(member);
    }
    // Declared first so that its log is constructed before the objects below receive the address.
    TestPlace place;
    TestGroup* group = new TestGroup(&place.log);
    TestPerson* leader = new TestPerson(&place.log);
    TestPerson* member = new TestPerson(&place.log);
};

TEST_F(LeavingTree, LeavingTheGroupIntoTheOpenAreaDissolvesWhenTheLeaderLeft) {
    group->GetGroupBody()->SetFlag4();
    leader->SetKey(ZuKey(std::uint16_t(1)));
    // One call does three things: it moves the leader up to the open area, empties his slot key,
    // and lets flag 4 dissolve the group he left, which sends member 12 after him.
    leader->LeaveGroup();
    EXPECT_EQ(leader->GetParent(), place.GetOpenArea());
    EXPECT_TRUE(leader->GetKey().IsEmpty());
    EXPECT_EQ(place.FindById(10), nullptr);
    EXPECT_EQ(member->GetParent(), place.GetOpenArea());
}

TEST_F(LeavingTree, LeavingToAnAreaKeepsTheGroup) {
    // The caller chooses the area and the key here. No dissolve flag is set, so the group lives on
    // with a single member.
    member->LeaveGroupTo(place.GetOutsideArea(), ZuKey(5, 6));
    EXPECT_EQ(member->GetParent(), place.GetOutsideArea());
    EXPECT_EQ(member->GetKey().GetPair(), 5);
    EXPECT_EQ(group->GetMembers().Count(), 1u);
}

TEST_F(LeavingTree, ClearingTheLeaderRunsTheDissolveCheck) {
    group->GetGroupBody()->SetFlag4();
    // The leader loses his role but not his membership. Flag 4 then dissolves the group, and he is
    // moved out together with the other member.
    group->ClearLeader();
    EXPECT_EQ(place.FindById(10), nullptr);
    EXPECT_EQ(leader->GetParent(), place.GetOpenArea());
    EXPECT_EQ(member->GetParent(), place.GetOpenArea());
}

TEST_F(LeavingTree, GroupsInTheOutsideAreaTakeOnlyTheLocalPersonAlongWhenDissolving) {
    // Remove only detaches the group, which is why it can be added again on the next line.
    // RemoveMember would take it out of the place for good.
    place.GetOpenArea()->Remove(group);
    place.GetOutsideArea()->Add(group);
    place.GetOutsideArea()->MoveIn(place.GetMyself(), ZuKey(), 0);
    // The local person enters the group from the outside area with slot 3, so the empty key at the
    // end shows that dissolving cleared it.
    group->MoveIn(place.GetMyself(), ZuKey(std::uint16_t(3)), 0);
    group->GetGroupBody()->SetFlag4();
    group->ClearLeader();
    EXPECT_EQ(place.FindById(10), nullptr);
    EXPECT_EQ(place.FindById(12), nullptr);  // went down with the group
    EXPECT_EQ(place.GetMyself()->GetParent(), place.GetOutsideArea());
    EXPECT_TRUE(place.GetMyself()->GetKey().IsEmpty());
}

}  // namespace
