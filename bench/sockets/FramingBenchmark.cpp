// Cutting received bytes into frames: small frames come out of the fixed
// 8 KB buffer with one copy; frames above it go through a buffer of their
// own. Fed as recv() would, in runs of up to 8 KB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "TmyStreamFramer.h"

namespace {

class Sink : public TmyFrameSink {
public:
    void OnFrame(std::uint32_t length, const unsigned char* data) override { bytes += length;
        benchmark::DoNotOptimize(data[0]); }
    int MayCutFrame() override { return 1; }
    std::uint64_t bytes = 0;
};

// A stream of numbered frames of the given payload size.
std::vector<unsigned char> Stream(std::size_t payload, std::size_t frames) {
    std::vector<unsigned char> out;
    unsigned n = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        n = n >= 127 ? 1 : n + 1;
        out.push_back(static_cast<unsigned char>(0x80 + n));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(payload >> shift));
        out.insert(out.end(), payload, static_cast<unsigned char>(i));
    }
    return out;
}

void BM_CutFrames(benchmark::State& state) {
    std::size_t payload = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> stream = Stream(payload, payload > 8192 ? 64 : 4096);
    for (auto _ : state) {
        TmyStreamFramer framer(TmyStreamFramer::KeepAlive | TmyStreamFramer::Sequence, 1, 4u << 20);
        Sink sink;
        std::size_t pos = 0;
        while (pos < stream.size()) {
            std::uint32_t room = 0;
            unsigned char* space = framer.ReadSpace(0, &room);
            std::size_t n = std::min<std::size_t>(room, stream.size() - pos);
            std::memcpy(space, stream.data() + pos, n);
            pos += n;
            framer.Received(static_cast<std::uint32_t>(n));
            framer.Cut(&sink);
        }
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_CutFrames)->Arg(40)->Arg(400)->Arg(4000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
