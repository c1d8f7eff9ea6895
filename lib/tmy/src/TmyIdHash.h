#ifndef TMY_ID_HASH_H
#define TMY_ID_HASH_H

#include <cstddef>
#include <cstdint>
#include <string>

// The hash of an id that another party chose: a server's object and
// session ids, the attribute ids of a record read from the wire. With the
// identity hash whoever picks the ids can put them all into one bucket of a
// table, and each look-up then walks every one of them. This hash mixes the
// id with keys drawn once per process, so a set of ids chosen in advance
// shares a bucket no more often than chance allows.
//
// It keeps the identity hash's locality where that costs nothing: an id's
// upper 24 bits go through a keyed multiply-add, folded and multiplied again, and its low
// 8 bits are added to the result. Ids a server hands out in a row fill a
// run of neighbouring buckets, so a place of thousands touches its table a
// cache line at a time instead of one line per member; two ids of one run
// never share a bucket, and two ids of different runs share one as rarely
// as two random values do (the keyed part of their difference is uniform).
struct TmyIdHashKeys {
    std::uint64_t multiplier;
    std::uint64_t addend;
    // Odd; multiplies the keyed product once more after its high bits are
    // folded into its low ones.
    std::uint64_t remix;
    // SipHash's two key words, for texts.
    std::uint64_t text0;
    std::uint64_t text1;
};

// Drawn on the first call, the same for the rest of the process.
const TmyIdHashKeys& TmyIdHashDrawnKeys();

// Makes these the keys instead of drawn ones, for a measuring tool that
// must count the same work on every run; false, changing nothing, once the
// keys are in use.
bool TmyIdHashFixKeys(const TmyIdHashKeys& keys);

// The keyed part of both hashes below. A multiply-add alone is linear: ids
// in an even step land on a lattice of its values, and for one key in a
// hundred that lattice crowds a few dozen of them into one bucket. Folding
// the high bits down and multiplying again breaks the lattice.
inline std::uint32_t TmyIdHashKeyed(const TmyIdHashKeys& keys, std::uint32_t value) {
    std::uint64_t mixed = keys.multiplier * value + keys.addend;
    mixed ^= mixed >> 29;
    return std::uint32_t((mixed * keys.remix) >> 32);
}

inline std::uint32_t TmyIdHashValue(std::uint32_t id) {
    // Inline, with the keys fetched once per program: tables hash on every
    // look-up, and a call per id was a measurable share of a place's entry.
    static const TmyIdHashKeys& keys = TmyIdHashDrawnKeys();
    return TmyIdHashKeyed(keys, id >> 8) + (id & 0xFFu);
}

// The same keys over the whole id, without the runs: for a table that
// probes the buckets after an id's own (open addressing), where ids in a
// row filling neighbouring buckets would join into one long probe.
inline std::uint32_t TmyIdHashSpread(std::uint32_t id) {
    static const TmyIdHashKeys& keys = TmyIdHashDrawnKeys();
    return TmyIdHashKeyed(keys, id);
}

// For the standard unordered containers keyed by such ids. Cheap and
// noexcept, so the runtime's tables hash again rather than keep each
// node's hash beside it (nodes as small as with the identity hash).
struct TmyIdHash {
    std::size_t operator()(std::uint32_t id) const noexcept { return TmyIdHashValue(id); }
};

// The hash of a text that another party chose (member and group names from
// a file or the server): SipHash-1-3 with the process's keys, so that no
// set of names made in advance falls into one bucket, as it can with the
// runtime's unkeyed string hash.
std::uint64_t TmyTextHashValue(const char* data, std::size_t size);

// SipHash with the given key and round counts (rounds per word, rounds at
// the end): 1-3, which TmyTextHashValue is, or the full 2-4; other counts
// give 0.
std::uint64_t TmySipHash(std::uint64_t k0, std::uint64_t k1, const char* data, std::size_t size, int rounds,
                         int finalRounds);

struct TmyTextHash {
    std::size_t operator()(const std::string& text) const {
        return std::size_t(TmyTextHashValue(text.data(), text.size()));
    }
};

#endif
