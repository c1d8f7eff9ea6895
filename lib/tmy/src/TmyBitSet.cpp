/*
 * Packs the bits into 32-bit words by their offset from first_: with first_ 100, number 135 has
 * offset 35, so word 1, bit 3. InRange guards each access by number, which also covers a count of
 * 0, where there are no words.
 */
#include "TmyBitSet.h"

namespace {
std::uint32_t WordCount(std::uint16_t bits) {
    // Rounds up: 32 bits take one word, 33 take two.
    return (static_cast<std::uint32_t>(bits) + 31) / 32;
}

std::uint32_t* NewWords(std::uint16_t bits) {
    const std::uint32_t n = WordCount(bits);
    if (!n)
        return nullptr;
    std::uint32_t* words = static_cast<std::uint32_t*>(TmyNew(n * sizeof(std::uint32_t)));
    for (std::uint32_t i = 0; i < n; ++i)
        words[i] = 0;
    return words;
}
}  // namespace

CBitSet::CBitSet(std::uint16_t count, std::uint16_t first)
    : count_(count), first_(first), words_(NewWords(count)) {}

CBitSet::~CBitSet() {
    TmyDelete(words_);
}

int CBitSet::Set(int i) {
    if (!InRange(i))
        return 0;
    words_[(i - first_) / 32] |= 1u << ((i - first_) % 32);
    return 1;
}

int CBitSet::Clear(int i) {
    if (!InRange(i))
        return 0;
    words_[(i - first_) / 32] &= ~(1u << ((i - first_) % 32));
    return 1;
}

int CBitSet::Test(int i) const {
    if (!InRange(i))
        return 0;
    return (words_[(i - first_) / 32] >> ((i - first_) % 32)) & 1;
}

// NewWords clears the array, so bits gained by growing start at 0. Shrinking from 40 to 35 copies
// both words, then masks word 1 with 7.
void CBitSet::Resize(std::uint16_t count) {
    std::uint32_t* words = NewWords(count);
    const std::uint32_t oldWords = WordCount(count_);
    const std::uint32_t newWords = WordCount(count);
    for (std::uint32_t i = 0; i < oldWords && i < newWords; ++i)
        words[i] = words_[i];
    // Bits past the new count in the last shared word must not reappear when
    // the set grows again.
    if (count < count_ && count % 32)
        words[newWords - 1] &= (1u << (count % 32)) - 1;
    TmyDelete(words_);
    words_ = words;
    count_ = count;
}
