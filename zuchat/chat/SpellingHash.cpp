/*
 * Draws two random bases once per process and answers for their powers and inverse powers, from
 * tables below exponent 4096 and by repeated squaring from there on. The first call to Power or
 * InversePower fills the tables; later calls only read them. Then extends a hash to the right: it
 * multiplies by the base and adds the new character, so earlier characters carry higher powers.
 */
#include "SpellingHash.h"

#include <chrono>
#include <random>
#include <vector>

namespace {

// Squares the base once per bit of the exponent and multiplies in the squares whose bit is set:
// exponent 5 (binary 101) gives base^1 times base^4. Exponent 0 gives 1.
std::uint32_t Raised(std::uint32_t base, std::size_t exponent) {
    std::uint32_t result = 1;
    for (; exponent; exponent >>= 1, base = SpellingHash::Multiply(base, base))
        if (exponent & 1) result = SpellingHash::Multiply(result, base);
    return result;
}

SpellingHash Raised(const SpellingHash& base, std::size_t exponent) {
    return SpellingHash{Raised(base.first, exponent), Raised(base.second, exponent)};
}

const std::size_t kTabled = 4096;

struct Powers {
    SpellingHash base;
    SpellingHash inverse;
    std::vector<SpellingHash> powers;
    std::vector<SpellingHash> inverses;
    Powers() {
        std::random_device device;
        std::seed_seq seed{device(), device(),
                           unsigned(std::chrono::steady_clock::now().time_since_epoch().count())};
        std::mt19937 random(seed);
        // Above every character, below the modulus.
        std::uniform_int_distribution<std::uint32_t> pick(1000, SpellingHash::kModulus - 1);
        base = SpellingHash{pick(random), pick(random)};
        // The modulus is prime: a^(m-2) is a's inverse.
        inverse = Raised(base, SpellingHash::kModulus - 2);
        powers.assign(kTabled, SpellingHash{1, 1});
        inverses.assign(kTabled, SpellingHash{1, 1});
        for (std::size_t i = 1; i < kTabled; ++i) {
            powers[i] = powers[i - 1].Times(base);
            inverses[i] = inverses[i - 1].Times(inverse);
        }
    }
};

const Powers& ThePowers() {
    // Built at the first call; the language makes that happen once even when several threads
    // arrive together.
    static const Powers powers;
    return powers;
}

}  // namespace

SpellingHash SpellingHash::Power(std::size_t exponent) {
    const Powers& all = ThePowers();
    return exponent < kTabled ? all.powers[exponent] : Raised(all.base, exponent);
}

SpellingHash SpellingHash::InversePower(std::size_t exponent) {
    const Powers& all = ThePowers();
    return exponent < kTabled ? all.inverses[exponent] : Raised(all.inverse, exponent);
}

SpellingHash SpellingHash::Then(unsigned char c) const { return Times(Power(1)).Plus(Of(c)); }
