// What one chat line of 32 KB costs the transcript, by where its bytes
// are: all in the speaker's name (hostile: the name is cut down to the
// speaker column) or all in the text (friendly: the text is wrapped into
// rows). Each is measured once as the line arrives and once as the window
// is resized with a screenful of such lines laid out again. The goal: the
// hostile shape within three times the friendly one.
#include <benchmark/benchmark.h>

#include <string>

#include "TranscriptLayout.h"
#include "VariedMeasure.h"

namespace {

const size_t kLineBytes = 32768;


std::string Words(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "words of a long line ";
    text.resize(bytes);
    return text;
}

std::string Name(size_t bytes) {
    std::string name;
    while (name.size() < bytes) name += "LongName";
    name.resize(bytes);
    return name;
}

void Speaker(bool hostile, std::string* speaker, std::string* text) {
    *speaker = hostile ? Name(kLineBytes) : "member";
    *text = hostile ? "hi" : Words(kLineBytes);
}

void BM_LineArrives(benchmark::State& state) {
    VariedMeasure measure;
    std::string speaker, text;
    Speaker(state.range(0) != 0, &speaker, &text);
    for (auto _ : state) {
        state.PauseTiming();
        CTranscriptLayout layout(measure);
        layout.SetFontMetrics(6, 14);
        layout.Resize(600, 300);
        state.ResumeTiming();
        layout.AddLine(speaker, text, 0);
        benchmark::DoNotOptimize(layout.ActiveRows().size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(speaker.size() + text.size()));
}
BENCHMARK(BM_LineArrives)->ArgName("hostile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Thirty such lines, laid out again for a new width.
void BM_Relayout(benchmark::State& state) {
    VariedMeasure measure;
    std::string speaker, text;
    Speaker(state.range(0) != 0, &speaker, &text);
    CTranscriptLayout layout(measure);
    layout.SetFontMetrics(6, 14);
    layout.Resize(600, 300);
    for (int i = 0; i < 30; ++i) layout.AddLine(speaker, text, 0);
    int width = 600;
    for (auto _ : state) {
        width = width == 600 ? 640 : 600;
        layout.Resize(width, 300);
        benchmark::DoNotOptimize(layout.ActiveRows().size());
    }
}
BENCHMARK(BM_Relayout)->ArgName("hostile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
