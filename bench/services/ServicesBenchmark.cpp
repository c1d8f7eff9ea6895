// What the order of the server's service announcements costs the client,
// the hostile order beside a friendly one of the same size: 40,000
// services announced, 40,000 service messages each naming one of them (the
// look-up every such message makes), then every service withdrawn. The
// friendly server names the first announced service and withdraws them in
// the order it announced them; the hostile one names the last announced,
// withdraws the newest first, or announces every service under one id.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "TmyNdr.h"
#include "ZuServerConnection.h"

namespace {

const std::uint32_t kServices = 40000;

enum Shape { Friendly = 0, LastNamed = 1, OneId = 2 };

std::vector<std::uint8_t> Announcement(std::uint32_t id, std::uint16_t type) {
    TmyNdrOut out;
    out.PutU32(id, 1);
    out.PutU16(type, 1);
    out.PutU32(0, 1);
    std::uint32_t address = 0;
    out.PutBytes(4, &address);
    return std::vector<std::uint8_t>(out.Data(), out.Data() + out.Length());
}

std::vector<std::uint8_t> Withdrawal(std::uint32_t id) {
    TmyNdrOut out;
    out.PutU32(id, 1);
    return std::vector<std::uint8_t>(out.Data(), out.Data() + out.Length());
}

void BM_Services40K(benchmark::State& state) {
    const int shape = int(state.range(0));
    std::vector<std::vector<std::uint8_t>> announced, withdrawn;
    std::vector<std::uint32_t> named;
    for (std::uint32_t i = 0; i < kServices; ++i) {
        std::uint32_t id = shape == OneId ? 7 : 1000 + i;
        announced.push_back(Announcement(id, std::uint16_t(0x100 + i % 200)));
        named.push_back(shape == Friendly ? 1000 : shape == LastNamed ? 1000 + kServices - 1 : 7);
        withdrawn.push_back(Withdrawal(shape == LastNamed ? 1000 + kServices - 1 - i : id));
    }
    const std::uint32_t namedType = shape == Friendly ? 0x100 : 0x100 + (kServices - 1) % 200;
    for (auto _ : state) {
        ZuServerConnection connection(1);
        for (const auto& bytes : announced) {
            TmyNdrIn in(std::uint32_t(bytes.size()), bytes.data());
            connection.AddService(in);
        }
        for (std::uint32_t id : named) benchmark::DoNotOptimize(connection.FindServiceById(id));
        // A type as the last announced carries it, and an id and type
        // together, as the tracker's service look-up asks.
        for (std::uint32_t i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(connection.FindServiceByType(namedType));
            benchmark::DoNotOptimize(connection.FindService(named[i], namedType));
        }
        for (const auto& bytes : withdrawn) {
            TmyNdrIn in(std::uint32_t(bytes.size()), bytes.data());
            connection.RemoveService(in);
        }
        benchmark::DoNotOptimize(connection.FindServiceById(7));
    }
    static const char* const labels[] = {"friendly: the first announced named, withdrawn oldest first",
                                         "hostile: the last announced named, withdrawn newest first",
                                         "hostile: every service under one id"};
    state.SetLabel(labels[shape]);
    state.SetItemsProcessed(state.iterations() * kServices);
}
BENCHMARK(BM_Services40K)->Arg(Friendly)->Arg(LastNamed)->Arg(OneId)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
