// A list of 2,000 and of 20,000 persons: reading and writing its file,
// building the full-list request, and applying an update that brings every
// person online. Items are persons, so the per-item times of the two sizes
// show whether a person costs more in a longer list.
#include <benchmark/benchmark.h>

#include <string>

#include "BuddyBenchList.h"
#include "BuddyNode.h"
#include "MemoryList.h"
#include "TmyNdr.h"

namespace {

// Builds the update as a u16 count, then a name and a u32 id per person, then a u16 zero. The
// names must match those ListText writes, "member0" upwards, and the ids start at 1, so member0
// gets 1.
std::string UpdateBody(int persons) {
    TmyNdrOut out;
    // The count is cut to 16 bits, so a size above 65,535 would announce fewer persons than
    // follow.
    out.PutU16(std::uint16_t(persons));
    for (int n = 0; n < persons; ++n) {
        out.PutString("member" + std::to_string(n));
        out.PutU32(std::uint32_t(n + 1));
    }
    out.PutU16(0);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

class SilentClient : public CBLProt {
public:
    std::uint32_t bytes = 0;
    // Only adds up lengths, so no network cost enters the timing.
    int Transmit(std::uint32_t, std::uint8_t, const unsigned char*, std::uint32_t length) override {
        bytes += length;
        return 0;
    }
};

void ReadListFile(benchmark::State& state) {
    std::string text = ListText(int(state.range(0)));
    for (auto _ : state) {
        // A fresh list per iteration, so its construction and destruction are timed with the
        // parse.
        MemoryList list;
        benchmark::DoNotOptimize(list.ReadText(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteListFile(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(list.WriteText());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BuildFullList(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText(int(state.range(0))));
    SilentClient client;
    client.OnReceive(1, 'h', nullptr, 0);
    for (auto _ : state) {
        // Fresh name lists each time: collecting the members from the tree is timed together with
        // building the request.
        CNameList members, none;
        list.GetRoot()->CollectMembers(members, 0);
        client.SendList(1, 1, members, 1, none);
    }
    benchmark::DoNotOptimize(client.bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ApplyUpdate(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText(int(state.range(0))));
    std::string body = UpdateBody(int(state.range(0)));
    CBuddyListClient& client = list.GetClient();
    client.Bind(&list, nullptr);
    for (auto _ : state) {
        // Puts everyone offline again, so that each pass has the same work to do; this reset is
        // part of the measured time.
        list.GetRoot()->ClearOnline();
        client.OnReceive(1, 'u', reinterpret_cast<const unsigned char*>(body.data()), std::uint32_t(body.size()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Sizes should be multiples of the 20 groups: ListText divides evenly, so 2,010 would list 2,000
// persons yet count 2,010 items.
BENCHMARK(ReadListFile)->Arg(2000)->Arg(20000);
BENCHMARK(WriteListFile)->Arg(2000)->Arg(20000);
BENCHMARK(BuildFullList)->Arg(2000)->Arg(20000);
BENCHMARK(ApplyUpdate)->Arg(2000)->Arg(20000);
BENCHMARK_MAIN();
