#ifndef ZUCHAT_SPELLING_HASH_H
#define ZUCHAT_SPELLING_HASH_H

// A hash of a spelling, so that "is this stretch of the line spelled by a
// listed word's start" is one look-up whatever its length: two
// polynomials modulo 2^31 - 1, each in a base chosen at random once per
// run, so that no list can be made whose spellings crowd one hash. Every
// answer a hash gives is checked against the characters themselves.
#include <cstddef>
#include <cstdint>

struct SpellingHash {
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    static const std::uint32_t kModulus = 0x7FFFFFFFu;

    static std::uint32_t Add(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t sum = a + b;
        return sum >= kModulus ? sum - kModulus : sum;
    }
    static std::uint32_t Subtract(std::uint32_t a, std::uint32_t b) { return a >= b ? a - b : a + kModulus - b; }
    static std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
        std::uint64_t product = std::uint64_t(a) * b;
        product = (product & kModulus) + (product >> 31);
        product = (product & kModulus) + (product >> 31);
        return std::uint32_t(product >= kModulus ? product - kModulus : product);
    }

    SpellingHash Plus(const SpellingHash& other) const {
        return SpellingHash{Add(first, other.first), Add(second, other.second)};
    }
    SpellingHash Minus(const SpellingHash& other) const {
        return SpellingHash{Subtract(first, other.first), Subtract(second, other.second)};
    }
    SpellingHash Times(const SpellingHash& other) const {
        return SpellingHash{Multiply(first, other.first), Multiply(second, other.second)};
    }
    // The character after the spelling.
    SpellingHash Then(unsigned char c) const;
    std::uint64_t Key() const { return (std::uint64_t(first) << 32) | second; }

    // The two bases to a power, and their inverses: a table for the
    // lengths of chat lines, worked out beyond it.
    static SpellingHash Power(std::size_t exponent);
    static SpellingHash InversePower(std::size_t exponent);
    static SpellingHash Of(unsigned char c) { return SpellingHash{c, c}; }
};

#endif
