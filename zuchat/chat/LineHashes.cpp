#include "LineHashes.h"

namespace {

std::uint32_t Reduced(std::uint64_t sum) {
    sum = (sum & SpellingHash::kModulus) + (sum >> 31);
    sum = (sum & SpellingHash::kModulus) + (sum >> 31);
    return std::uint32_t(sum >= SpellingHash::kModulus ? sum - SpellingHash::kModulus : sum);
}

}  // namespace

void CLineHashes::Start(const std::string& text) {
    const std::size_t n = text.size();
    sums_.assign(n + 1, Sum{0, 0});
    for (std::size_t i = 0; i < n; ++i) Add(i, SpellingHash::Of((unsigned char)text[i]).Times(SpellingHash::Power(n - 1 - i)));
}

void CLineHashes::Add(std::size_t at, const SpellingHash& value) {
    for (std::size_t i = at + 1; i < sums_.size(); i += i & (~i + 1)) {
        sums_[i].first += value.first;
        sums_[i].second += value.second;
    }
}

void CLineHashes::Change(std::size_t at, unsigned char from, unsigned char to) {
    const std::size_t n = sums_.size() - 1;
    Add(at, SpellingHash::Of(to).Minus(SpellingHash::Of(from)).Times(SpellingHash::Power(n - 1 - at)));
}

SpellingHash CLineHashes::Before(std::size_t to) const {
    Sum sum = {0, 0};
    for (std::size_t i = to; i > 0; i -= i & (~i + 1)) {
        sum.first += sums_[i].first;
        sum.second += sums_[i].second;
    }
    return SpellingHash{Reduced(sum.first), Reduced(sum.second)};
}

SpellingHash CLineHashes::Stretch(const SpellingHash& before, std::size_t to) const {
    // The sum weighs the last character of the stretch by the power of
    // its distance from the line's end; the hash weighs it by one.
    const std::size_t n = sums_.size() - 1;
    return Before(to).Minus(before).Times(SpellingHash::InversePower(n - to));
}
