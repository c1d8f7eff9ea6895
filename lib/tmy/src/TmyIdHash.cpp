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

// The system's random source when it has one; the clocks and the addresses
// the loader chose add to it, so a missing source still leaves the keys
// unknown to the other side.
TmyIdHashKeys DrawKeys() {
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
    TmyIdHashKeys keys;
    keys.multiplier = Mix(state);
    keys.addend = Mix(state);
    keys.remix = Mix(state) | 1;
    keys.text0 = Mix(state);
    keys.text1 = Mix(state);
    return keys;
}

std::uint64_t Rotate(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
    std::uint64_t v0, v1, v2, v3;
    void Round() {
        v0 += v1;
        v1 = Rotate(v1, 13);
        v1 ^= v0;
        v0 = Rotate(v0, 32);
        v2 += v3;
        v3 = Rotate(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotate(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotate(v1, 17);
        v1 ^= v2;
        v2 = Rotate(v2, 32);
    }
    template <int Rounds>
    void Take(std::uint64_t word) {
        v3 ^= word;
        for (int i = 0; i < Rounds; ++i) Round();
        v0 ^= word;
    }
};

// Bytes as a little-endian word: the value is the same on any machine,
// which the published test values need.
std::uint64_t Word(const unsigned char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = count; i-- > 0;) word = (word << 8) | bytes[i];
    return word;
}

// The round counts are constants, so that the rounds unroll.
template <int Rounds, int FinalRounds>
std::uint64_t Sip(std::uint64_t k0, std::uint64_t k1, const char* data, std::size_t size) {
    SipState s = {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
                  k1 ^ 0x7465646279746573ull};
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    std::size_t whole = size & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8) s.Take<Rounds>(Word(bytes + i, 8));
    s.Take<Rounds>((std::uint64_t(size & 0xFF) << 56) | Word(bytes + whole, size - whole));
    s.v2 ^= 0xFF;
    for (int i = 0; i < FinalRounds; ++i) s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

namespace {
bool g_keysInUse = false;
bool g_keysFixed = false;
TmyIdHashKeys g_fixedKeys;
}  // namespace

const TmyIdHashKeys& TmyIdHashDrawnKeys() {
    static const TmyIdHashKeys keys = [] {
        g_keysInUse = true;
        return g_keysFixed ? g_fixedKeys : DrawKeys();
    }();
    return keys;
}

bool TmyIdHashFixKeys(const TmyIdHashKeys& keys) {
    if (g_keysInUse) return false;
    g_fixedKeys = keys;
    g_fixedKeys.remix |= 1;
    g_keysFixed = true;
    return true;
}

std::uint64_t TmySipHash(std::uint64_t k0, std::uint64_t k1, const char* data, std::size_t size, int rounds,
                         int finalRounds) {
    if (rounds == 1 && finalRounds == 3) return Sip<1, 3>(k0, k1, data, size);
    if (rounds == 2 && finalRounds == 4) return Sip<2, 4>(k0, k1, data, size);
    return 0;
}

std::uint64_t TmyTextHashValue(const char* data, std::size_t size) {
    // One round per word and three at the end: the variant hash tables use
    // against chosen keys, at a third of the full function's cost.
    const TmyIdHashKeys& keys = TmyIdHashDrawnKeys();
    return Sip<1, 3>(keys.text0, keys.text1, data, size);
}
