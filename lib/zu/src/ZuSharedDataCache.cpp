/*
 * Holds one counted reference per cached record in entries_, oldest first, with byId_ to find an
 * entry and unused_ to order by age those the cache may be alone in holding. Offer adds or swaps
 * records through Follow and Unfollow, which tie a record to this cache and keep offering_ right.
 * The records then report back through OfferChanged and BecameUnused, so Trim can pick what to
 * drop without walking the list.
 */
#include "ZuSharedDataCache.h"

#include <algorithm>

#include "ZuAttributeSet.h"

ZuSharedDataCache::~ZuSharedDataCache() {
    // Records can outlive the cache through other holders, so their pointers back to it must be
    // cleared.
    for (Entry& entry : entries_) Unfollow(entry);
}

void ZuSharedDataCache::Follow(Entry& entry) {
    ZuSharedAttributes* record = entry.record.Get();
    // A record has room for one cache pointer, so one that already has a cache is only counted
    // here, and Trim scans the whole list while such entries exist.
    entry.followed = record->GetCache() == nullptr;
    if (!entry.followed) {
        ++notFollowed_;
        return;
    }
    record->SetCache(this, entry.id);
    if (record->IsOffered()) ++offering_;
    // Needs the id in byId_ already, or operator[] would store an empty iterator. One reference
    // means the cache's own.
    if (record->References() == 1) unused_.emplace(entry.age, byId_[entry.id]);
}

void ZuSharedDataCache::Unfollow(Entry& entry) {
    if (!entry.followed) {
        --notFollowed_;
        return;
    }
    entry.followed = false;
    ZuSharedAttributes* record = entry.record.Get();
    record->SetCache(nullptr, 0);
    if (record->IsOffered()) --offering_;
    unused_.erase(entry.age);
}

void ZuSharedDataCache::Erase(EntryList::iterator entry) {
    // Id and age are read from the entry, so the list node goes last.
    Unfollow(*entry);
    byId_.erase(entry->id);
    entries_.erase(entry);
}

void ZuSharedDataCache::OfferChanged(bool offered) {
    if (offered) {
        ++offering_;
    } else {
        --offering_;
    }
}

void ZuSharedDataCache::BecameUnused(std::uint32_t id) {
    auto found = byId_.find(id);
    if (found != byId_.end() && found->second->followed) unused_.emplace(found->second->age, found->second);
}

void ZuSharedDataCache::Append(std::uint32_t id, const std::string& owner, const ZuSharedAttributesRef& record) {
    entries_.push_back(Entry{id, owner, record, nextAge_++, false});
    byId_.emplace(id, std::prev(entries_.end()));
    Follow(entries_.back());
}

void ZuSharedDataCache::Offer(std::uint32_t id, ZuAttributeSet& body) {
    const ZuSharedAttributesRef& offered = body.GetShared();
    auto found = byId_.find(id);
    if (found == byId_.end()) {
        Append(id, body.GetName(), offered);
        return;
    }
    if (found->second->owner != body.GetName()) {
        // The id was given to someone else: what was cached under it is
        // not this object's, whatever its version says.
        Erase(found->second);
        Append(id, body.GetName(), offered);
        return;
    }
    Entry& entry = *found->second;
    if (entry.record.SharesWith(offered)) return;
    bool sameVersion = entry.record->GetVersion() == offered->GetVersion();
    bool sameOffer = entry.record->IsOffered() == offered->IsOffered();
    if (sameVersion && sameOffer) {
        body.ShareRecord(entry.record);
    } else if (!sameVersion && entry.record->References() == 1) {
        // Unfollow must see the old record: after the assignment it would adjust offering_ by the
        // new one's flag. The entry keeps its age, so a newer version gains no time before
        // trimming.
        Unfollow(entry);
        entry.record = offered;
        Follow(entry);
    }
}

void ZuSharedDataCache::Clear() {
    while (!entries_.empty()) Erase(entries_.begin());
}

void ZuSharedDataCache::Trim(std::uint32_t size) {
    if (notFollowed_ != 0) {
        TrimByScanning(size);
        return;
    }
    // Records nobody else holds that offer nothing go; records used again
    // leave the unused set.
    for (auto it = unused_.begin(); it != unused_.end();) {
        EntryList::iterator entry = it->second;
        ++it;
        if (entry->record->References() > 1) {
            unused_.erase(entry->age);
        } else if (!entry->record->IsOffered()) {
            Erase(entry);
        }
    }
    std::uint32_t unusedWithData = std::uint32_t(unused_.size());
    if (size >= offering_) return;
    // With size 10, offering_ 14 and three unused records, min(3, 4) drops three and leaves 11, as
    // records in use stay.
    std::uint32_t toDrop = std::min(unusedWithData, offering_ - size);
    while (toDrop-- > 0) Erase(unused_.begin()->second);
}

void ZuSharedDataCache::TrimByScanning(std::uint32_t size) {
    std::uint32_t unusedWithData = 0;
    std::uint32_t usedWithData = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool unused = it->record->References() == 1;
        bool withData = it->record->IsOffered();
        if (unused && !withData) {
            auto next = std::next(it);
            Erase(it);
            it = next;
            continue;
        }
        if (withData) ++(unused ? unusedWithData : usedWithData);
        ++it;
    }
    std::uint32_t total = unusedWithData + usedWithData;
    if (size >= total) return;
    std::uint32_t toDrop = std::min(unusedWithData, total - size);
    for (auto it = entries_.begin(); it != entries_.end() && toDrop > 0;) {
        auto next = std::next(it);
        // The first pass erased unused records without data, so each drop here lowers the total by
        // one.
        if (it->record->References() == 1) {
            Erase(it);
            --toDrop;
        }
        it = next;
    }
}

const ZuSharedAttributes* ZuSharedDataCache::Find(std::uint32_t id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second->record.Get();
}
