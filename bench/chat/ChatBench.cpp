// What a busy room costs the chat pane: the line that pushes the
// transcript past its limit (the kept half is laid out again), one 32 KB
// line wrapped, and a 32 KB line of near-matches filtered.
#include <benchmark/benchmark.h>

#include <string>

#include "TranscriptLayout.h"
#include "VariedMeasure.h"
#include "WordFilter.h"

namespace {


void Prepare(CTranscriptLayout& layout) {
    layout.SetFontMetrics(6, 14);
    layout.Resize(600, 300);
}

void BM_Line1001Relayout(benchmark::State& state) {
    VariedMeasure measure;
    for (auto _ : state) {
        state.PauseTiming();
        CTranscriptLayout layout(measure);
        Prepare(layout);
        for (int i = 0; i < 1000; ++i)
            layout.AddLine("member" + std::to_string(i % 20), "a chat line of ordinary length, number " + std::to_string(i), 0);
        state.ResumeTiming();
        layout.AddLine("member", "the line past the limit", 0);
        benchmark::DoNotOptimize(layout.GetLineCount());
    }
}
BENCHMARK(BM_Line1001Relayout)->Unit(benchmark::kMicrosecond);

void BM_Wrap32KLine(benchmark::State& state) {
    VariedMeasure measure;
    std::string text;
    while (text.size() < 32768) text += "words of a long line ";
    for (auto _ : state) {
        CTranscriptLayout layout(measure);
        Prepare(layout);
        layout.AddLine("member", text, 0);
        benchmark::DoNotOptimize(layout.ActiveRows().size());
    }
}
BENCHMARK(BM_Wrap32KLine)->Unit(benchmark::kMicrosecond);

void BM_Filter32KNearMatches(benchmark::State& state) {
    CWordFilter filter;
    filter.Load("bad,badg,foo,fooo,bar");
    std::string line;
    while (line.size() < 32768) line += "badge xbad foox barb ";
    for (auto _ : state) {
        std::string text = line;
        filter.Filter(text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Filter32KNearMatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
