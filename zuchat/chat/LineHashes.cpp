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
    // Each place's weight, from the line's end, then each range's sum
    // passed up once.
    const SpellingHash base = SpellingHash::Power(1);
    SpellingHash power{1, 1};
    for (std::size_t i = n; i-- > 0; power = power.Times(base)) {
        const SpellingHash value = SpellingHash::Of((unsigned char)text[i]).Times(power);
        sums_[i + 1].first = value.first;
        sums_[i + 1].second = value.second;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t up = i + (i & (~i + 1));
        if (up <= n) {
            sums_[up].first += sums_[i].first;
            sums_[up].second += sums_[i].second;
        }
    }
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
