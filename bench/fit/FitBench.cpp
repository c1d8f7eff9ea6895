// What fitting a text into a width costs, counted in the characters the
// measure walks (a device context walks each one it is given) and in its
// calls, per byte of the text, at 4,096, 8,192 and 32,767 bytes. The times
// are shown too, but the counts are the measure: they do not move with the
// machine's load.
//
//   heading: a nickname cut to a 150-pixel heading with ".." (the card's
//            rule). The count stays flat: the work follows the heading.
//   whole:   the same text in a width it fits whole: about two walks of it.
//   padded:  a text of no width padded past 100 pixels: the answer lies at
//            its end, so the search halves over long prefixes, n log n.
#include <benchmark/benchmark.h>

#include <string>

#include "AfxTextFit.h"

namespace {

class CountedMeasure : public CAfxTextMeasure {
public:
    int Width(const char* text, size_t length) override {
        ++calls;
        walked += (long)length;
        int width = 0;
        for (size_t i = 0; i < length; ++i) width += text[i] == '\1' ? 0 : 4 + ((unsigned char)text[i] % 5);
        return width;
    }
    long calls = 0;
    long walked = 0;
};

std::string Nickname(size_t length) {
    std::string text;
    while (text.size() < length) text += "Zedabcdefghijklmnopqrstuvwxyz";
    text.resize(length);
    return text;
}

void Report(benchmark::State& state, const CountedMeasure& measure, size_t length) {
    const double runs = (double)state.iterations();
    state.counters["calls"] = (double)measure.calls / runs;
    state.counters["walked"] = (double)measure.walked / runs;
    state.counters["walked_per_byte"] = (double)measure.walked / runs / (double)length;
}

void BM_Heading(benchmark::State& state) {
    const std::string nickname = Nickname((size_t)state.range(0));
    CountedMeasure measure;
    for (auto _ : state) benchmark::DoNotOptimize(AfxShortenWithDots(nickname, 150, measure, 1));
    Report(state, measure, nickname.size());
}

void BM_Whole(benchmark::State& state) {
    const std::string text = Nickname((size_t)state.range(0));
    CountedMeasure measure;
    for (auto _ : state) benchmark::DoNotOptimize(AfxShortenWithDots(text, 1 << 30, measure, 1));
    Report(state, measure, text.size());
}

void BM_Padded(benchmark::State& state) {
    const std::string blanks((size_t)state.range(0), '\1');
    CountedMeasure measure;
    for (auto _ : state) benchmark::DoNotOptimize(AfxPadPast(blanks, ' ', 100, 4096, measure));
    Report(state, measure, blanks.size());
}

BENCHMARK(BM_Heading)->Arg(4096)->Arg(8192)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Whole)->Arg(4096)->Arg(8192)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Padded)->Arg(4096)->Arg(8192)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
