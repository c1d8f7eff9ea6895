// A list of 2,000 persons: reading and writing its file, building the
// full-list request, and applying an update of 2,000 online entries.
#include <benchmark/benchmark.h>

#include <string>

#include "BuddyBenchList.h"
#include "BuddyNode.h"
#include "MemoryList.h"
#include "TmyNdr.h"

namespace {

std::string UpdateBody() {
    TmyNdrOut out;
    out.PutU16(Persons);
    for (int n = 0; n < Persons; ++n) {
        out.PutString("member" + std::to_string(n));
        out.PutU32(std::uint32_t(n + 1));
    }
    out.PutU16(0);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Length());
}

class SilentClient : public CBLProt {
public:
    std::uint32_t bytes = 0;
    int Transmit(std::uint32_t, std::uint8_t, const unsigned char*, std::uint32_t length) override {
        bytes += length;
        return 0;
    }
};

void ReadListFile(benchmark::State& state) {
    std::string text = ListText();
    for (auto _ : state) {
        MemoryList list;
        benchmark::DoNotOptimize(list.ReadText(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void WriteListFile(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText());
    for (auto _ : state) benchmark::DoNotOptimize(list.WriteText());
}

void BuildFullList(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText());
    SilentClient client;
    client.OnReceive(1, 'h', nullptr, 0);
    for (auto _ : state) {
        CNameList members, none;
        list.GetRoot()->CollectMembers(members, 0);
        client.SendList(1, 1, members, 1, none);
    }
    benchmark::DoNotOptimize(client.bytes);
}

void ApplyUpdate(benchmark::State& state) {
    MemoryList list;
    list.ReadText(ListText());
    std::string body = UpdateBody();
    CBuddyListClient& client = list.GetClient();
    client.Bind(&list, nullptr);
    for (auto _ : state) {
        list.GetRoot()->ClearOnline();
        client.OnReceive(1, 'u', reinterpret_cast<const unsigned char*>(body.data()), std::uint32_t(body.size()));
    }
}

}  // namespace

BENCHMARK(ReadListFile);
BENCHMARK(WriteListFile);
BENCHMARK(BuildFullList);
BENCHMARK(ApplyUpdate);
BENCHMARK_MAIN();
