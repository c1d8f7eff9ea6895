#ifndef ZU_SHARED_DATA_CACHE_H
#define ZU_SHARED_DATA_CACHE_H

#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>

#include "TmyIdHash.h"
#include "TmyObject.h"
#include "ZuSharedAttributes.h"

class ZuAttributeSet;

// Shared data records of the objects a server link has seen, by object id,
// oldest first: data fetched once (an avatar) survives leaving and entering
// places again.
//
// Trimming runs after most changes of a place, so it must not cost more as
// the place grows: the cache follows which of its records nobody else holds
// any more (the records tell it) and how many offer data, and looks only at
// the unused ones.
class ZuSharedDataCache : public TmyObject {
public:
    ZuSharedDataCache() {}
    ~ZuSharedDataCache() override;
    ZuSharedDataCache(const ZuSharedDataCache&) = delete;
    ZuSharedDataCache& operator=(const ZuSharedDataCache&) = delete;

    // Offers an object's body: a new id joins the cache; for a known id the
    // body switches to the cached record when version and offered flag
    // match, or the entry follows the body when the cache alone held an
    // older version.
    void Offer(std::uint32_t id, ZuAttributeSet& body);
    // Drops records nobody else holds that offer no data, then the oldest
    // unused records while more than size records offer data.
    void Trim(std::uint32_t size);

    std::uint32_t Count() const { return std::uint32_t(entries_.size()); }
    // The cached record of an id, or null.
    const ZuSharedAttributes* Find(std::uint32_t id) const;

    // From the records this cache follows.
    void OfferChanged(bool offered);
    void BecameUnused(std::uint32_t id);

private:
    struct Entry {
        std::uint32_t id;
        ZuSharedAttributesRef record;
        std::uint64_t age;
        bool followed;
    };
    using EntryList = std::list<Entry>;

    void Follow(Entry& entry);
    void Unfollow(Entry& entry);
    void Erase(EntryList::iterator entry);
    void TrimByScanning(std::uint32_t size);

    EntryList entries_;
    std::unordered_map<std::uint32_t, EntryList::iterator, TmyIdHash> byId_;
    // Followed entries that may be held by the cache alone, oldest first.
    std::map<std::uint64_t, EntryList::iterator> unused_;
    std::uint64_t nextAge_ = 0;
    std::uint32_t offering_ = 0;     // followed entries whose record offers data
    std::uint32_t notFollowed_ = 0;  // entries whose record another cache follows
};

#endif
