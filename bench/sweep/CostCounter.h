#ifndef ZU_SWEEP_COST_COUNTER_H
#define ZU_SWEEP_COST_COUNTER_H

// The sweep's measure of work: the comparisons, switches and indirect calls
// the code under test executes, counted by the coverage hooks the test tree
// compiles into every library (-fsanitize=fuzzer-no-link: trace-cmp and
// indirect-calls). Every loop of ours takes at least one of them per turn,
// so the count grows as the work does, and it is the same on every run and
// every machine, however busy: no clock is read. Work done outside our
// code, in bulk copies and the C++ library's string calls, is charged by
// the sweep's executables (BulkCounter.cpp): a step for each call and one
// for every 16 bytes it may touch.
#include <cstddef>
#include <cstdint>

namespace sweep {

// Whether the hooks are compiled into the code under test (the test tree);
// false where the count would stay at zero.
bool CountingAvailable();

// Charges a call of the libraries that may touch this many bytes.
void ChargeBytes(std::size_t bytes);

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
