// An interaction link of about 2,000 characters whose message is nothing
// but escapes: each decoded character restarts the search from the left,
// so this shows what a long page link costs before it is carried out.
#include <benchmark/benchmark.h>

#include <string>

#include "EventInteraction.h"

namespace {

std::string EscapedLink(int escapes) {
    std::string url = "ZuM://event?actn=1&intrctionId=1%2C2&sndr=ann%3C%2C%3Ebob&msg=";
    for (int i = 0; i < escapes; ++i) url += i % 2 ? "%41" : "%2C";
    return url;
}

void BM_ParseEscapedLink(benchmark::State& state) {
    const std::string url = EscapedLink((int)state.range(0));
    for (auto _ : state) {
        CEventInteraction interaction;
        benchmark::DoNotOptimize(interaction.Parse(url));
        benchmark::DoNotOptimize(interaction.GetMessages().size());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)url.size());
}
BENCHMARK(BM_ParseEscapedLink)->Arg(100)->Arg(645);

}  // namespace

BENCHMARK_MAIN();
