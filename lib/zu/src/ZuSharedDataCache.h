#ifndef ZU_SHARED_DATA_CACHE_H
#define ZU_SHARED_DATA_CACHE_H

#include <cstdint>
#include <list>
#include <unordered_map>

#include "TmyObject.h"
#include "ZuSharedAttributes.h"

class ZuAttributeSet;

// Shared data records of the objects a server link has seen, by object id,
// oldest first: data fetched once (an avatar) survives leaving and entering
// places again.
class ZuSharedDataCache : public TmyObject {
public:
    ZuSharedDataCache() {}
    ZuSharedDataCache(const ZuSharedDataCache&) = delete;
    ZuSharedDataCache& operator=(const ZuSharedDataCache&) = delete;

    // Offers an object's body: a new id joins the cache; for a known id the
    // body switches to the cached record when version and offered flag
    // match, or the entry follows the body when the cache alone held an
    // older version.
    void Offer(std::uint32_t id, ZuAttributeSet& body);
    // Drops records nobody else holds that offer no data, then the oldest
    // unused records beyond size.
    void Trim(std::uint32_t size);

    std::uint32_t Count() const { return std::uint32_t(entries_.size()); }
    // The cached record of an id, or null.
    const ZuSharedAttributes* Find(std::uint32_t id) const;

private:
    struct Entry {
        std::uint32_t id;
        ZuSharedAttributesRef record;
    };
    std::list<Entry> entries_;
    std::unordered_map<std::uint32_t, std::list<Entry>::iterator> byId_;
};

#endif
