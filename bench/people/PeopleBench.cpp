// The people list's tree rules following a crowd, on a place of the
// protocol library fed with the server's frames (the rules' time only: the
// frames are fed before the clock runs, except for the moves).
//  - Replay: members entering the room (each placed among its sorted
//    siblings), then as many moves between the room and an open table.
//  - CrowdEnters / Crowd: members entering the corridor (a place's outside
//    area takes any number), and then all of them leaving. (The moves are
//    the replay's: a room holds at most 65,535.)
//  - Audience: an auditorium's seat rows of 100 seats filled, as the rows
//    are listed when the user enters (each row opens at once).
// Items are the members' events, so the per-item times of two sizes show
// whether a member costs more in a larger crowd. Except in the replay, one
// list lives through all rounds, as the chat window keeps its people list
// from place to place: a list made for each round measured, at 100,000
// members, mostly the system handing the memory of the last round's list
// back as fresh pages (a cost per page, which a list pays once in its
// life), while smaller lists reused the C library's free memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PeopleWorld.h"

namespace {

const std::uint32_t kFirstId = 20000;
// Seat rows (the server numbers them after the outside area; any ids do
// for the list).
const std::uint32_t kFirstRow = 300000;

std::vector<ZuObject*> FindAll(PlaceWorld& world, std::uint32_t first, int count) {
    std::vector<ZuObject*> found;
    for (int i = 0; i < count; ++i)
        if (ZuObject* object = world.Find(first + (std::uint32_t)i)) found.push_back(object);
    return found;
}

// A room without a capacity limit and an open table in it.
void EnterOpenPlace(PlaceWorld& world) {
    world.SignOn();
    world.Feed(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1).u32(kPlace)
                                   .u16(0x802).u32(kOutside).raw(GroupContents(kOpen, Bytes{0}, "", 0xffff, 0, {}))
                                   .u16(0).str("welcome")));
    world.Feed(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(kGroup, Pair(30, 30), "table", 0xffff, 0x10, {}))));
}

void BM_PeopleRulesReplay(benchmark::State& state) {
    const int members = (int)state.range(0);
    PlaceWorld world;
    EnterOpenPlace(world);
    for (int i = 0; i < members; ++i)
        world.Feed(Request(kOpen, 4, PersonWire(kFirstId + i, "member" + std::to_string(i), Pair(i % 500, i / 500))));
    PeopleHost host(world);
    std::vector<ZuObject*> people = FindAll(world, kFirstId, members);
    if ((int)people.size() != members) {
        state.SkipWithError("a member did not enter");
        return;
    }
    for (auto _ : state) {
        CPeopleRulesTree tree(host);
        CPeopleListRules& rules = tree.Rules();
        rules.Reset(true);
        rules.OnObjectEntered(world.Find(kGroup));
        for (ZuObject* person : people) rules.OnObjectEntered(person);
        // The table shows its members.
        COutlineNode* table = tree.FindNode(world.Find(kGroup));
        table->m_expanded = 1;
        rules.OnExpand(table);
        // Half the members to the table and back.
        for (int i = 0; i < members / 2; ++i) {
            std::uint32_t id = kFirstId + i;
            world.Feed(Request(id, 6, Bytes().u32(kGroup).raw(Slot(i + 1)).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
            world.Feed(Request(id, 6, Bytes().u32(kOpen).raw(Pair(i % 500, i / 500)).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
        }
        if (tree.GetRowCount() < members || world.Find(kFirstId)->GetParent() != world.Find(kOpen))
            state.SkipWithError("members missing from the rows");
        benchmark::DoNotOptimize(tree.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * (members + members));
}
BENCHMARK(BM_PeopleRulesReplay)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A corridor of members, fed once.
struct Corridor {
    explicit Corridor(int members) : host(world) {
        EnterOpenPlace(world);
        for (int i = 0; i < members; ++i)
            world.Feed(Request(kOutside, 4, PersonWire(kFirstId + i, "member" + std::to_string(i))));
        people = FindAll(world, kFirstId, members);
    }
    PlaceWorld world;
    PeopleHost host;
    std::vector<ZuObject*> people;
};

void BM_PeopleCrowdEnters(benchmark::State& state) {
    const int members = (int)state.range(0);
    Corridor corridor(members);
    if ((int)corridor.people.size() != members) {
        state.SkipWithError("a member did not enter");
        return;
    }
    CPeopleRulesTree tree(corridor.host);
    for (auto _ : state) {
        tree.Rules().Reset(true);
        for (ZuObject* person : corridor.people) tree.Rules().OnObjectEntered(person);
        if (tree.GetRowCount() < members) state.SkipWithError("members missing from the rows");
        state.PauseTiming();
        tree.Rules().Reset(false);  // the teardown is not the entries' cost
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_PeopleCrowdEnters)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PeopleCrowd(benchmark::State& state) {
    const int members = (int)state.range(0);
    Corridor corridor(members);
    CPeopleRulesTree tree(corridor.host);
    CPeopleListRules& rules = tree.Rules();
    for (auto _ : state) {
        rules.Reset(true);
        const int emptyRows = tree.GetRowCount();
        for (ZuObject* person : corridor.people) rules.OnObjectEntered(person);
        bool listed = tree.GetRowCount() == emptyRows + members;
        for (ZuObject* person : corridor.people) rules.OnObjectLeft(person);
        if (!listed || tree.GetRowCount() != emptyRows) {
            state.SkipWithError("rows missing or left behind");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * members);
}
BENCHMARK(BM_PeopleCrowd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An auditorium whose audience sits in rows of 100 seats.
void BM_PeopleAudience(benchmark::State& state) {
    const int members = (int)state.range(0);
    const int seats = 100;
    const int rows = (members + seats - 1) / seats;
    PlaceWorld world;
    world.SignOn();
    world.Feed(Request(kMe, 1, Bytes().str("http://hall/").u8(1).raw(Pair(100, 200)).u8(1).u8(1).u32(kPlace)
                                   .u16(0x801).u32(kOutside).raw(GroupContents(kOpen, Bytes{0}, "", 50, 0, {}))
                                   .u16(0).u16((std::uint16_t)rows).u16(seats).str("Row").str("welcome")));
    for (int r = 0; r < rows; ++r)
        world.Feed(Request(kOutside, 4, Bytes().u16(519).raw(GroupContents(kFirstRow + r, Bytes{0},
                                                                           "Row " + std::to_string(r + 1), seats, 0, {}))));
    for (int i = 0; i < members; ++i)
        world.Feed(Request(kFirstRow + i / seats, 4,
                           PersonWire(kFirstId + i, "member" + std::to_string(i), Slot(i % seats + 1))));
    std::vector<ZuObject*> rowObjects = FindAll(world, kFirstRow, rows);
    std::vector<ZuObject*> people = FindAll(world, kFirstId, members);
    if ((int)people.size() != members || (int)rowObjects.size() != rows) {
        state.SkipWithError(("the audience is not seated: " + std::to_string(people.size()) + " people, " +
                             std::to_string(rowObjects.size()) + " rows").c_str());
        return;
    }
    PeopleHost host(world);
    CPeopleRulesTree tree(host);
    CPeopleListRules& rules = tree.Rules();
    for (auto _ : state) {
        rules.Reset(true);
        // The replay after entering: each row (it opens at once with its
        // members), then each member (already listed).
        for (ZuObject* row : rowObjects) rules.OnObjectEntered(row);
        for (ZuObject* person : people) rules.OnObjectEntered(person);
        if (tree.GetRowCount() < members + rows) state.SkipWithError("members missing from the rows");
        state.PauseTiming();
        rules.Reset(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_PeopleAudience)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
