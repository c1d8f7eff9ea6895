#include "TmyIdHash.h"

#include <chrono>
#include <random>

namespace {

// One step of a 64-bit mixing generator: spreads whatever entropy the
// seed material holds over every bit of the keys.
std::uint64_t Mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Keys {
    std::uint64_t multiplier;
    std::uint64_t addend;
};

// The system's random source when it has one; the clocks and the addresses
// the loader chose add to it, so a missing source still leaves the keys
// unknown to the other side.
Keys DrawKeys() {
    std::uint64_t state = 0;
    try {
        std::random_device device;
        state = (std::uint64_t(device()) << 32) ^ device();
    } catch (...) {
        state = 0;
    }
    int onStack = 0;
    state ^= std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    state ^= std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) << 17;
    state ^= std::uint64_t(reinterpret_cast<std::uintptr_t>(&onStack)) << 7;
    state ^= std::uint64_t(reinterpret_cast<std::uintptr_t>(&DrawKeys)) << 23;
    Keys keys;
    keys.multiplier = Mix(state);
    keys.addend = Mix(state);
    return keys;
}

const Keys& ProcessKeys() {
    static const Keys keys = DrawKeys();
    return keys;
}

}  // namespace

std::uint32_t TmyIdHashValue(std::uint32_t id) {
    const Keys& keys = ProcessKeys();
    // The upper half of a*x + b over 64 bits: a strongly universal family
    // for 32-bit keys, whatever table size the value is reduced by.
    return std::uint32_t((keys.multiplier * id + keys.addend) >> 32);
}
