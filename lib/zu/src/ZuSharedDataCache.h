#ifndef ZU_SHARED_DATA_CACHE_H
#define ZU_SHARED_DATA_CACHE_H

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "TmyIdHash.h"
#include "TmyObject.h"
#include "ZuSharedAttributes.h"

class ZuAttributeSet;

// Shared data records of the objects a server link has seen, by object id,
// oldest first: data fetched once (an avatar) survives leaving and entering
// places again.
//
// An id names an object only while the server gives it to that object: a
// member who leaves gives his id back, and the next holder may offer the
// same version of data (versions count from the same start for everyone).
// So a record is handed back only to the owner it was cached for, the
// object's name at the time (member names are one person each within a
// sign-on), and a new sign-on on the link starts the cache afresh, as
// another community may give the same id and name to another member.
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
    // body switches to the cached record when owner, version and offered
    // flag match, or the entry follows the body when the cache alone held an
    // older version. A body of another owner replaces the entry.
    void Offer(std::uint32_t id, ZuAttributeSet& body);
    // Forgets every entry: the ids and names seen so far belong to a
    // sign-on that is over.
    void Clear();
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
        std::string owner;  // the object's name when its body was offered
        ZuSharedAttributesRef record;
        std::uint64_t age;
        bool followed;
    };
    using EntryList = std::list<Entry>;

    void Follow(Entry& entry);
    void Unfollow(Entry& entry);
    void Erase(EntryList::iterator entry);
    void TrimByScanning(std::uint32_t size);
    void Append(std::uint32_t id, const std::string& owner, const ZuSharedAttributesRef& record);

    EntryList entries_;
    std::unordered_map<std::uint32_t, EntryList::iterator, TmyIdHash> byId_;
    // Followed entries that may be held by the cache alone, oldest first.
    std::map<std::uint64_t, EntryList::iterator> unused_;
    std::uint64_t nextAge_ = 0;
    std::uint32_t offering_ = 0;     // followed entries whose record offers data
    std::uint32_t notFollowed_ = 0;  // entries whose record another cache follows
};

#endif
