#ifndef ZUCHAT_LINE_HASHES_H
#define ZUCHAT_LINE_HASHES_H

// The spelling hashes of any stretch of a line that changes here and
// there: a tree of sums over the places, each character weighted by the
// power of the base its distance from the line's end gives, so that a
// change costs the logarithm of the line, and so does a stretch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SpellingHash.h"

class CLineHashes {
public:
    void Start(const std::string& text);
    void Change(std::size_t at, unsigned char from, unsigned char to);
    // What the characters before 'from' add up to, and from it the hash
    // of text[from, to): one sum asked for many stretches from one place.
    SpellingHash Before(std::size_t from) const;
    SpellingHash Stretch(const SpellingHash& before, std::size_t to) const;

private:
    // Each sum is reduced only when asked: a line of fewer than 2^32
    // changes never carries it past 64 bits.
    struct Sum {
        std::uint64_t first;
        std::uint64_t second;
    };
    void Add(std::size_t at, const SpellingHash& value);

    std::vector<Sum> sums_;
};

#endif
