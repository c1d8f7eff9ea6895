// What one settings write costs in a settings file of N lines (10,000 to
// 80,000), as the one writer makes it: the text read line by line to the
// line of the key, then changed. Every shape holds its section at the end,
// so the write reads every line. The time per byte must not grow with N.
//
//   friendly:  "k=v" lines.
//   brackets:  lines of a lone "[" (a section line with no "]": its "]"
//              searched for before the line).
//   bare keys: lines of a key with no "=" (its "=" searched for after the
//              line).
#include <benchmark/benchmark.h>

#include <string>

#include "TmyProfileText.h"

namespace {

enum Shape { Friendly = 0, Brackets = 1, BareKeys = 2 };
const char* const kLabels[] = {"friendly: k=v lines", "hostile: lone [ lines", "hostile: keys with no ="};
const char* const kLines[] = {"k=v\r\n", "[  \r\n", "key\r\n"};

std::string File(long lines, int shape) {
    std::string text;
    text.reserve(std::size_t(lines) * 5 + 32);
    for (long i = 0; i < lines; ++i) text += kLines[shape];
    return text + "[Settings]\r\nLastName=ann\r\n";
}

void BM_SettingsWrite(benchmark::State& state) {
    const long lines = long(state.range(0));
    const int shape = int(state.range(1));
    const std::string text = File(lines, shape);
    for (auto _ : state) {
        std::string changed = TmyProfileTextSet(text, "Settings", "LastName", "bo");
        benchmark::DoNotOptimize(changed);
    }
    state.SetLabel(kLabels[shape]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_SettingsWrite)
    ->ArgsProduct({{10000, 20000, 40000, 80000}, {Friendly, Brackets, BareKeys}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
