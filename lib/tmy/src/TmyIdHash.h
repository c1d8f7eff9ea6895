#ifndef TMY_ID_HASH_H
#define TMY_ID_HASH_H

#include <cstddef>
#include <cstdint>

// The hash of an id that another party chose: a server's object and
// session ids, the attribute ids of a record read from the wire. With the
// identity hash whoever picks the ids can put them all into one bucket of a
// table, and each look-up then walks every one of them. This hash mixes the
// id with two keys drawn once per process (multiply-add-shift), so a set of
// ids chosen in advance shares a bucket no more often than chance allows.
std::uint32_t TmyIdHashValue(std::uint32_t id);

// For the standard unordered containers keyed by such ids.
struct TmyIdHash {
    std::size_t operator()(std::uint32_t id) const { return TmyIdHashValue(id); }
};

#endif
