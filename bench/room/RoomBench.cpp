// What a large promo costs at its first paint: the outline of a 400 x 300
// picture with a ragged shape traced into its window region.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "PromoOutline.h"

namespace {

void BM_TraceOutline400x300(benchmark::State& state) {
    const int w = 400, h = 300;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h, 0xffffff);
    // An ellipse with a toothed edge, so the trace turns often.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - 200) / 190.0, dy = (y - 150) / 140.0;
            const double r = dx * dx + dy * dy;
            if (r < 1.0 - ((x / 4 + y / 4) % 2) * 0.04) pixels[std::size_t(y) * w + x] = 0x203040;
        }
    std::vector<OutlinePoint> path;
    for (auto _ : state) {
        OutlineResult result = TracePromoOutline(pixels.data(), w, h, &path);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = double(path.size());
}
BENCHMARK(BM_TraceOutline400x300);

}  // namespace

BENCHMARK_MAIN();
