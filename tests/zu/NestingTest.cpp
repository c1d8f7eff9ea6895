// Groups nested and moved by many messages, one request each: the depth
// of a place's tree is held to a bound whichever messages build it, deep
// trees are walked and torn down without a stack frame per level, and a
// move costs the same however many members the moved group holds.
#include <gtest/gtest.h>

#include <cstdio>

#include "CostCounter.h"
#include "ZuPlaceWorld.h"

namespace {

const std::uint32_t kFirstNested = 1000;

Bytes EmptyGroup(std::uint32_t id, const Bytes& key = Bytes{0}) {
    return Bytes().u16(0x200).raw(GroupContents(id, key, "g", 5, 0, {}));
}

// Groups one inside the other, one code 4 each: the first in the open
// area, every further one in the one before.
void Nest(PlaceWorld& world, unsigned levels) {
    for (unsigned level = 0; level < levels; ++level) {
        const std::uint32_t parent = level ? kFirstNested + level - 1 : std::uint32_t(kOpen);
        world.Feed(Request(parent, 4, EmptyGroup(kFirstNested + level, level ? Bytes{0} : Pair(3, 3))));
    }
}

TEST(Nesting, ThePlaceIsHeldToItsDepthAcrossMessages) {
    PlaceWorld world;
    world.Enter();
    Nest(world, ZuGroup::MaxDepth);
    ASSERT_TRUE(world.LinkAlive()) << world.LastError().first << "/" << world.LastError().second;
    ASSERT_NE(world.Find(kFirstNested + ZuGroup::MaxDepth - 1), nullptr);
    // A person still fits in the deepest group: persons nest nothing.
    world.Feed(Request(kFirstNested + ZuGroup::MaxDepth - 1, 4, PersonWire(90, "deep")));
    ASSERT_TRUE(world.LinkAlive());
    // One group more is refused as a member that cannot be read.
    world.Feed(Request(kFirstNested + ZuGroup::MaxDepth - 1, 4, EmptyGroup(5000)));
    EXPECT_FALSE(world.LinkAlive());
    EXPECT_EQ(world.LastError(), std::make_pair(6, 1));
}

// Each way a group can end up deeper than the bound, from a place whose
// deepest group stands at the bound less one level.
TEST(Nesting, MovesAndCreationsPastTheBoundAreRefused) {
    struct Case {
        const char* what;
        std::vector<Bytes> requests;
        std::pair<int, int> error;  // (-1, -1): accepted
    };
    const std::uint32_t deepest = kFirstNested + ZuGroup::MaxDepth - 2;
    // Group 60 holding group 61: two levels tall.
    const Bytes tall = Bytes().u16(0x200).raw(
        GroupContents(60, Pair(8, 8), "t", 5, 0, {Bytes().u16(0x200).raw(GroupContents(61, Bytes{0}, "u", 5, 0, {}))}));
    const Case cases[] = {
        {"a group one level tall moved to the deepest", {Request(kGroup, 6, Bytes().u32(deepest).u8(0).u16(0).u8(0))},
         {-1, -1}},
        {"a group two levels tall moved to the deepest",
         {Request(kOpen, 4, tall), Request(60, 6, Bytes().u32(deepest).u8(0).u16(0).u8(0))}, {7, 11}},
        {"a group two levels tall from the outside area",
         {Request(kOutside, 4, tall), Request(60, 6, Bytes().u32(deepest).u8(0).u16(0).u8(0))}, {7, 11}},
        {"a group created around a person of the deepest level",
         {Request(deepest, 4, EmptyGroup(70)), Request(kOpen, 4, PersonWire(71, "p")),
          Request(71, 6, Bytes().u32(70).u8(0).u16(0).u8(0)),
          Request(71, 10, Bytes().raw(GroupBody("n", 2, 0)).u16(514).u32(72).u16(3).u8(0).raw(Pair(1, 1)))},
         {7, 13}},
    };
    for (const Case& c : cases) {
        PlaceWorld world;
        world.Enter();
        Nest(world, ZuGroup::MaxDepth - 1);
        ASSERT_TRUE(world.LinkAlive()) << c.what;
        for (const Bytes& request : c.requests) world.Feed(request);
        EXPECT_EQ(world.LastError(), c.error) << c.what;
        EXPECT_EQ(world.LinkAlive(), c.error.first < 0) << c.what;
    }
}

// A chain far deeper than any place allows, built directly: every walk
// and the teardown loop instead of taking a stack frame per level.
TEST(Nesting, DeepTreesAreWalkedAndTornDownWithoutRecursion) {
    const unsigned depth = 200000;
    PlaceWorld world;
    world.Enter();
    // Built from the bottom up: each new group takes the chain so far.
    ZuPerson* person = new ZuPerson();
    person->SetId(90);
    ZuGroup* top = new ZuGroup();
    top->SetId(kFirstNested + depth - 1);
    top->Add(person);
    for (unsigned level = depth - 1; level-- > 0;) {
        ZuGroup* group = new ZuGroup();
        group->SetId(kFirstNested + level);
        group->Add(top);
        top = group;
    }
    EXPECT_EQ(top->FindById(90), person);
    EXPECT_EQ(top->GetPopulation(), 1u);
    EXPECT_EQ(ZuGroup::HeightOf(top), depth);
    world.place->GetOpenArea()->Add(top);
    EXPECT_EQ(person->GetPlace(), world.place);
    EXPECT_EQ(world.Find(90), person);
    world.place->GetOpenArea()->RemoveAndDelete(top);
    EXPECT_EQ(world.Find(90), nullptr);
    EXPECT_EQ(world.Find(kFirstNested + 1), nullptr);
}

// Heights follow members joining and leaving at any level.
TEST(Nesting, HeightsFollowTheMembers) {
    ZuGroup top;
    ZuGroup* a = new ZuGroup();
    ZuGroup* b = new ZuGroup();
    ZuGroup* c = new ZuGroup();
    top.Add(a);
    a->Add(b);
    EXPECT_EQ(ZuGroup::HeightOf(&top), 3u);
    top.Add(c);
    a->Remove(b);
    EXPECT_EQ(ZuGroup::HeightOf(&top), 2u);
    c->Add(b);
    EXPECT_EQ(ZuGroup::HeightOf(&top), 3u);
    EXPECT_EQ(ZuGroup::HeightOf(a), 1u);
    EXPECT_EQ(ZuGroup::HeightOf(c), 2u);
    EXPECT_EQ(ZuGroup::HeightOf(nullptr), 0u);
}

// Persons counted by a walk, to hold the kept counts against.
std::uint32_t Walked(const ZuObject* root) {
    std::uint32_t persons = 0;
    ZuForEachInSubtree(root, [&persons](const ZuObject* current) {
        persons += current->AsGroup() ? 0 : 1;
        return true;
    });
    return persons;
}

TEST(Nesting, PopulationsFollowTheMembersAndCostNothingToRead) {
    PlaceWorld world;
    world.Enter();
    std::vector<Bytes> people;
    for (unsigned i = 0; i < 3; ++i) people.push_back(PersonWire(10000 + i, "m", Slot(i + 1)));
    world.Feed(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(60, Pair(7, 7), "g", 100, 0, people))));
    Nest(world, 3);
    world.Feed(Request(kFirstNested + 2, 4, PersonWire(90, "deep")));
    world.Feed(Request(60, 6, Bytes().u32(kFirstNested + 1).u8(0).u16(0).u8(0)));  // the group goes two deep
    world.Feed(Request(10001, 5, Bytes().str("bye")));
    world.Feed(Request(kFirstNested + 2, 5, Bytes().str("bye")));  // with the person inside
    ASSERT_TRUE(world.LinkAlive()) << world.LastError().first << "/" << world.LastError().second;
    for (std::uint32_t id : {std::uint32_t(kOpen), std::uint32_t(kPlace), std::uint32_t(60), kFirstNested, kFirstNested + 1})
        EXPECT_EQ(world.place->FindById(id)->GetPopulation(), Walked(world.place->FindById(id))) << id;
    EXPECT_EQ(world.Find(60)->GetPopulation(), 2u);
    EXPECT_EQ(world.Find(kFirstNested)->GetPopulation(), 2u);

    // A heading repainted after each arrival reads the count: the same
    // steps with four times the crowd.
    if (!sweep::CountingAvailable()) return;
    auto readSteps = [&world] {
        sweep::CostMeter meter;
        meter.Start();
        std::uint32_t population = world.place->GetOpenArea()->GetPopulation();
        const std::uint64_t steps = meter.Stop();
        EXPECT_EQ(population, Walked(world.place->GetOpenArea()));
        return steps;
    };
    world.place->GetOpenArea()->SetCapacity(65535);
    const std::uint32_t before = world.place->GetOpenArea()->GetPopulation();
    for (unsigned i = 0; i < 500; ++i) world.Feed(Request(kOpen, 4, PersonWire(20000 + i, "c", Pair(i, i))));
    const std::uint64_t few = readSteps();
    for (unsigned i = 500; i < 2000; ++i) world.Feed(Request(kOpen, 4, PersonWire(20000 + i, "c", Pair(i, i))));
    const std::uint64_t many = readSteps();
    ASSERT_TRUE(world.LinkAlive()) << world.LastError().first << "/" << world.LastError().second;
    EXPECT_EQ(world.place->GetOpenArea()->GetPopulation(), before + 2000u);
    std::printf("population read: %llu steps after 500 arrivals, %llu after 2,000\n", (unsigned long long)few, (unsigned long long)many);
    EXPECT_LE(many, few + 2) << few << " steps over 500 arrivals, " << many << " over 2,000";
}

// The steps (comparisons and indirect calls, see CostCounter.h) a number of
// moves of one group holding members persons cost.
std::uint64_t MoveSteps(unsigned members, unsigned moves) {
    PlaceWorld world;
    world.Enter();
    std::vector<Bytes> people;
    for (unsigned i = 0; i < members; ++i) people.push_back(PersonWire(10000 + i, "m", Slot(i + 1)));
    world.Feed(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(60, Pair(7, 7), "g", 65535, 0, people))));
    // The table (kGroup) takes the crowd in and lets it go again, in turn.
    world.place->FindById(kGroup)->AsGroup()->SetCapacity(5);
    std::vector<Bytes> requests;
    for (unsigned i = 0; i < moves; ++i)
        requests.push_back(i % 2 ? Request(60, 6, Bytes().u32(kOpen).raw(Pair(i, i)).u16(0).u8(0))
                                 : Request(60, 6, Bytes().u32(kGroup).u8(0).u16(0).u8(0)));
    sweep::CostMeter meter;
    meter.Start();
    for (const Bytes& request : requests) world.Feed(request);
    std::uint64_t steps = meter.Stop();
    EXPECT_TRUE(world.LinkAlive());
    EXPECT_EQ(world.Find(10000 + members - 1)->GetParent()->GetId(), 60u);
    EXPECT_EQ(world.Find(60)->GetParent(), world.place->GetOpenArea());
    return steps;
}

TEST(Moves, AGroupMovesAtTheSameCostHoweverManyItHolds) {
    if (!sweep::CountingAvailable()) GTEST_SKIP() << "built without the coverage hooks";
    const std::uint64_t few = MoveSteps(50, 200);
    const std::uint64_t many = MoveSteps(3200, 200);
    EXPECT_LT(double(many), 1.5 * double(few)) << few << " steps with 50 members, " << many << " with 3200";
}

}  // namespace
