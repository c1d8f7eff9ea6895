// The people list's tree rules replaying a place: 1,000 members entering
// the room (each placed among its sorted siblings, the rows rebuilt after
// each) and 1,000 moves between the room and an open table, on a place of
// the protocol library fed with the server's frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PeopleWorld.h"

namespace {

void BM_PeopleRulesReplay(benchmark::State& state) {
    const int members = (int)state.range(0);
    PlaceWorld world;
    world.SignOn();
    // A room without a capacity limit.
    world.Feed(Request(kMe, 1, Bytes().str("http://example.org/").u8(1).raw(Pair(100, 200)).u8(1).u8(1).u32(kPlace)
                                   .u16(0x802).u32(kOutside).raw(GroupContents(kOpen, Bytes{0}, "", 0xffff, 0, {}))
                                   .u16(0).str("welcome")));
    world.Feed(Request(kOpen, 4, Bytes().u16(0x200).raw(GroupContents(kGroup, Pair(30, 30), "table", 0xffff, 0x10, {}))));
    const std::uint32_t firstId = 20000;
    for (int i = 0; i < members; ++i)
        world.Feed(Request(kOpen, 4, PersonWire(firstId + i, "member" + std::to_string(i), Pair(i % 500, i / 500))));
    PeopleHost host(world);
    std::vector<ZuObject*> people;
    for (int i = 0; i < members; ++i) people.push_back(world.Find(firstId + i));
    for (ZuObject* person : people)
        if (!person) {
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
        // 1,000 moves: half the members to the table and back.
        for (int i = 0; i < members / 2; ++i) {
            std::uint32_t id = firstId + i;
            world.Feed(Request(id, 6, Bytes().u32(kGroup).raw(Slot(i + 1)).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
            world.Feed(Request(id, 6, Bytes().u32(kOpen).raw(Pair(i % 500, i / 500)).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
        }
        if (tree.GetRowCount() < members || world.Find(firstId)->GetParent() != world.Find(kOpen)) state.SkipWithError("members missing from the rows");
        benchmark::DoNotOptimize(tree.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * (members + members));
}
BENCHMARK(BM_PeopleRulesReplay)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
