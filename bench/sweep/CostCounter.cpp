#include "CostCounter.h"

// The runtime's own definitions of these hooks are weak and do nothing; the
// executable's strong ones take their place for every instrumented object.
namespace {
std::uint64_t g_steps = 0;
bool g_on = false;
inline void Step() {
    if (g_on) ++g_steps;
}
}  // namespace

extern "C" {
void __sanitizer_cov_trace_cmp1(std::uint8_t, std::uint8_t) { Step(); }
void __sanitizer_cov_trace_cmp2(std::uint16_t, std::uint16_t) { Step(); }
void __sanitizer_cov_trace_cmp4(std::uint32_t, std::uint32_t) { Step(); }
void __sanitizer_cov_trace_cmp8(std::uint64_t, std::uint64_t) { Step(); }
void __sanitizer_cov_trace_const_cmp1(std::uint8_t, std::uint8_t) { Step(); }
void __sanitizer_cov_trace_const_cmp2(std::uint16_t, std::uint16_t) { Step(); }
void __sanitizer_cov_trace_const_cmp4(std::uint32_t, std::uint32_t) { Step(); }
void __sanitizer_cov_trace_const_cmp8(std::uint64_t, std::uint64_t) { Step(); }
void __sanitizer_cov_trace_switch(std::uint64_t, std::uint64_t*) { Step(); }
void __sanitizer_cov_trace_div4(std::uint32_t) { Step(); }
void __sanitizer_cov_trace_div8(std::uint64_t) { Step(); }
void __sanitizer_cov_trace_pc_indir(std::uintptr_t) { Step(); }
}

namespace sweep {

void ChargeBytes(std::size_t bytes) {
    if (g_on) g_steps += 1 + bytes / 16;
}

namespace {
// Compiled in the sweep's own file, so it is instrumented exactly when the
// libraries are.
__attribute__((noinline)) int Probe(volatile int a, volatile int b) { return a < b ? 1 : 2; }
}  // namespace

bool CountingAvailable() {
    CostMeter meter;
    meter.Start();
    Probe(1, 2);
    return meter.Stop() != 0;
}

void CostMeter::Start() {
    g_on = true;
    begin_ = g_steps;
}

std::uint64_t CostMeter::Stop() {
    std::uint64_t steps = g_steps - begin_;
    g_on = false;
    return steps;
}

}  // namespace sweep
