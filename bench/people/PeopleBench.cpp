// The people list's tree rules replaying a place: 1,000 members entering
// the room (each placed among its sorted siblings, the rows rebuilt after
// each) and 1,000 moves between the room and the corridor, on a place of
// the protocol library fed with the server's frames.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PeopleWorld.h"

namespace {

void BM_PeopleRulesReplay(benchmark::State& state) {
    const int members = (int)state.range(0);
    PlaceWorld world;
    world.Enter();
    const std::uint32_t firstId = 20000;
    for (int i = 0; i < members; ++i)
        world.Feed(Request(kOpen, 4, PersonWire(firstId + i, "member" + std::to_string(i), Pair(i % 500, i / 500))));
    PeopleHost host(world);
    std::vector<ZuObject*> people;
    for (int i = 0; i < members; ++i) people.push_back(world.Find(firstId + i));
    for (auto _ : state) {
        CPeopleRulesTree tree(host);
        CPeopleListRules& rules = tree.Rules();
        rules.Reset(true);
        for (ZuObject* person : people) rules.OnObjectEntered(person);
        // 1,000 moves: half the members out into the corridor and back.
        for (int i = 0; i < members / 2; ++i) {
            std::uint32_t id = firstId + i;
            world.Feed(Request(id, 6, Bytes().u32(kOutside).u8(0).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
            world.Feed(Request(id, 6, Bytes().u32(kOpen).raw(Pair(i % 500, i / 500)).u16(0).u8(0)));
            rules.OnObjectMoved(people[i]);
        }
        benchmark::DoNotOptimize(tree.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * (members + members));
}
BENCHMARK(BM_PeopleRulesReplay)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
