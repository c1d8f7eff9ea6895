#include "LineHashes.h"

void CLineHashes::Start(const std::string& text) {
    const std::size_t n = text.size();
    sums_.assign(n + 1, SpellingHash{0, 0});
    for (std::size_t i = 0; i < n; ++i) {
        sums_[i + 1] = sums_[i + 1].Plus(SpellingHash::Of((unsigned char)text[i]).Times(SpellingHash::Power(n - 1 - i)));
        const std::size_t up = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (up <= n) sums_[up] = sums_[up].Plus(sums_[i + 1]);
    }
}

void CLineHashes::Change(std::size_t at, unsigned char from, unsigned char to) {
    const std::size_t n = sums_.size() - 1;
    const SpellingHash step = SpellingHash::Of(to).Minus(SpellingHash::Of(from)).Times(SpellingHash::Power(n - 1 - at));
    for (std::size_t i = at + 1; i <= n; i += i & (~i + 1)) sums_[i] = sums_[i].Plus(step);
}

SpellingHash CLineHashes::Before(std::size_t to) const {
    SpellingHash sum;
    for (std::size_t i = to; i > 0; i -= i & (~i + 1)) sum = sum.Plus(sums_[i]);
    return sum;
}

SpellingHash CLineHashes::Stretch(const SpellingHash& before, std::size_t to) const {
    // The sum weighs the last character of the stretch by the power of
    // its distance from the line's end; the hash weighs it by one.
    const std::size_t n = sums_.size() - 1;
    return Before(to).Minus(before).Times(SpellingHash::InversePower(n - to));
}
