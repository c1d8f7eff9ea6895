#ifndef ZU_SWEEP_COST_COUNTER_H
#define ZU_SWEEP_COST_COUNTER_H

// The sweep's measure of work: the comparisons, switches and indirect calls
// the code under test executes, counted by the coverage hooks the test tree
// compiles into every library (-fsanitize=fuzzer-no-link: trace-cmp and
// indirect-calls). Every loop of ours takes at least one of them per turn,
// so the count grows as the work does, and it is the same on every run and
// every machine, however busy: no clock is read. Bytes copied by the C
// library (memcpy) are not counted; the sweep compares shapes whose costs
// are steps of our code, not bulk copies.
#include <cstdint>

namespace sweep {

// Whether the hooks are compiled into the code under test (the test tree);
// false where the count would stay at zero.
bool CountingAvailable();

class CostMeter {
public:
    void Start();
    // The steps counted since Start.
    std::uint64_t Stop();

private:
    std::uint64_t begin_ = 0;
};

}  // namespace sweep

#endif
