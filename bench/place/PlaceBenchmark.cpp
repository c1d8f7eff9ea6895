// Entering a place of N members and members churning in and out, as the
// object requests that report them do it: each member read from its wire
// form into the open area, its id looked up as a request's target, and the
// link's shared data cache trimmed after each change. The time per member
// must not grow with N, nor with the ids the server chose: beside ids in a
// row, the same number of ids that the identity hash would put into one
// bucket (friendly and hostile, per member, side by side).
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "TmyNdr.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuSharedDataCache.h"

namespace {

const std::uint32_t kCacheSize = 100;

class BenchPlace : public ZuPlaceObject {
public:
    BenchPlace() : ZuPlaceObject(new ZuGroup(), new ZuGroup()), myself_(new ZuPerson()) {
        SetId(1);
        GetOpenArea()->SetId(2);
        GetOutsideArea()->SetId(3);
        GetOpenArea()->SetCapacity(0xffff);
        myself_->SetType(ZuTypePerson, true);
        myself_->SetId(4);
        GetOutsideArea()->Add(myself_);
        SetSharedDataCache(&cache);
    }
    ~BenchPlace() override { RemoveAll(); }
    ZuPerson* GetMyself() const override { return myself_; }
    bool IsSignedOn() const override { return true; }
    bool IsInPlace() const override { return true; }

    ZuSharedDataCache cache;

private:
    ZuPerson* myself_;
};

// A person as object request 4 carries it: type word, id, position, body
// (offering an avatar), identity texts, community, options.
std::vector<std::uint8_t> PersonWire(std::uint32_t id) {
    TmyNdrOut out;
    out.PutU16(0x101);
    out.PutU32(id);
    out.PutU8(2);
    out.PutU16(std::uint16_t(id % 9973));
    out.PutU16(std::uint16_t(id % 7919));
    out.PutBool(false);
    out.PutString("member" + std::to_string(id));
    out.PutU8(1);
    out.PutBool(true);
    out.PutU16(0);
    out.PutString("Full Name");
    out.PutString("Somewhere");
    out.PutString("someone@example.org");
    out.PutString("");
    out.PutU32(0x0100007f, 0);
    out.PutU8(1);
    out.PutU16(0);
    return std::vector<std::uint8_t>(out.Data(), out.Data() + out.Length());
}

void Arrive(BenchPlace& place, const std::vector<std::uint8_t>& wire) {
    TmyNdrIn in(std::uint32_t(wire.size()), wire.data());
    ZuObject* member = place.GetOpenArea()->ReadNewMember(in, &place);
    if (!member) std::abort();
    member->OnAppeared();
    place.cache.Trim(kCacheSize);
}

void Leave(BenchPlace& place, std::uint32_t id) {
    ZuObject* member = place.FindById(id);
    if (!member || !member->GetParent()->AsGroup()->RemoveMember(member, "")) std::abort();
    place.cache.Trim(kCacheSize);
}

void PerMember(benchmark::State& state, std::int64_t members) {
    state.counters["per_member"] =
        benchmark::Counter(double(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// n ids from 100 on, or (hostile) n multiples of the bucket count that a
// table keyed by the identity hash has once it holds the place's own ids and
// the n members: with that hash every one of them shares bucket 0.
std::vector<std::uint32_t> MemberIds(std::uint32_t n, bool hostile) {
    std::vector<std::uint32_t> ids;
    std::uint32_t step = 1, first = 100;
    if (hostile) {
        std::unordered_map<std::uint32_t, int> probe;
        for (std::uint32_t i = 0; i < n + 4; ++i) probe.emplace(i, 0);
        step = std::uint32_t(probe.bucket_count());
        first = step;
    }
    for (std::uint32_t i = 0; i < n; ++i) ids.push_back(first + i * step);
    return ids;
}

void BM_EnterPlace(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    const std::vector<std::uint32_t> ids = MemberIds(n, state.range(1) != 0);
    std::vector<std::vector<std::uint8_t>> wires;
    for (std::uint32_t i = 0; i < n; ++i) wires.push_back(PersonWire(ids[i]));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchPlace> place(new BenchPlace());
        state.ResumeTiming();
        for (std::uint32_t i = 0; i < n; ++i) {
            Arrive(*place, wires[i]);
            // The next request names the newcomer as its target.
            benchmark::DoNotOptimize(place->ResolveTarget(ids[i]));
        }
        state.PauseTiming();
        place.reset();
        state.ResumeTiming();
    }
    PerMember(state, n);
}

void BM_ChurnMembers(benchmark::State& state) {
    const std::uint32_t n = std::uint32_t(state.range(0));
    const std::uint32_t rounds = 1000;
    std::vector<std::vector<std::uint8_t>> wires;
    for (std::uint32_t i = 0; i < n + rounds; ++i) wires.push_back(PersonWire(100 + i));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchPlace> place(new BenchPlace());
        for (std::uint32_t i = 0; i < n; ++i) Arrive(*place, wires[i]);
        state.ResumeTiming();
        // The oldest member leaves and a new one arrives, round after round.
        for (std::uint32_t r = 0; r < rounds; ++r) {
            Leave(*place, 100 + r);
            Arrive(*place, wires[n + r]);
            benchmark::DoNotOptimize(place->ResolveTarget(100 + n + r));
        }
        state.PauseTiming();
        place.reset();
        state.ResumeTiming();
    }
    PerMember(state, rounds);
}

BENCHMARK(BM_EnterPlace)
    ->ArgNames({"members", "hostile"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Args({40000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnMembers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
