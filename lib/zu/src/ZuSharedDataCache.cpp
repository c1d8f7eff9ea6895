#include "ZuSharedDataCache.h"

#include <algorithm>

#include "ZuAttributeSet.h"

void ZuSharedDataCache::Offer(std::uint32_t id, ZuAttributeSet& body) {
    const ZuSharedAttributesRef& offered = body.GetShared();
    auto found = byId_.find(id);
    if (found == byId_.end()) {
        entries_.push_back(Entry{id, offered});
        byId_.emplace(id, std::prev(entries_.end()));
        return;
    }
    Entry& entry = *found->second;
    if (entry.record.SharesWith(offered)) return;
    bool sameVersion = entry.record->GetVersion() == offered->GetVersion();
    bool sameOffer = entry.record->IsOffered() == offered->IsOffered();
    if (sameVersion && sameOffer) {
        body.ShareRecord(entry.record);
    } else if (!sameVersion && entry.record->References() == 1) {
        entry.record = offered;
    }
}

void ZuSharedDataCache::Trim(std::uint32_t size) {
    std::uint32_t unusedWithData = 0;
    std::uint32_t usedWithData = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool unused = it->record->References() == 1;
        bool withData = it->record->IsOffered();
        if (unused && !withData) {
            byId_.erase(it->id);
            it = entries_.erase(it);
            continue;
        }
        if (withData) ++(unused ? unusedWithData : usedWithData);
        ++it;
    }
    std::uint32_t total = unusedWithData + usedWithData;
    if (size >= total) return;
    std::uint32_t toDrop = std::min(unusedWithData, total - size);
    for (auto it = entries_.begin(); it != entries_.end() && toDrop > 0;) {
        if (it->record->References() == 1) {
            byId_.erase(it->id);
            it = entries_.erase(it);
            --toDrop;
        } else {
            ++it;
        }
    }
}

const ZuSharedAttributes* ZuSharedDataCache::Find(std::uint32_t id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second->record.Get();
}
