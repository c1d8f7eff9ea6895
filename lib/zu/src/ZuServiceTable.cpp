/*
 * Keeps the records in a vector of slots and threads each one onto three hashed chains: by id, by
 * type and by the pair. Adding appends at the tails and look-ups return the heads, which is how
 * the earliest record wins. Removal unlinks a record, leaves its slot empty and at times packs the
 * slots, so slot numbers hold only until the next packing, while pointers to the remaining records
 * survive it.
 */
#include "ZuServiceTable.h"

std::uint64_t ZuServiceTable::KeyOf(const ZuServiceRecord& record, int key) {
    switch (key) {
    case ById: return record.GetId();
    case ByType: return record.GetType();
    // The id fills the upper half: id 2 with type 5 gives 0x200000005. Find builds the same value
    // itself, so both must change together.
    default: return std::uint64_t(record.GetId()) << 32 | record.GetType();
    }
}

void ZuServiceTable::Link(Slot slot) {
    Entry& entry = slots_[slot];
    for (int key = 0; key < Keys; ++key) {
        auto found = chains_[key].find(KeyOf(*entry.record, key));
        if (found == chains_[key].end()) {
            chains_[key].emplace(KeyOf(*entry.record, key), Chain{slot, slot});
            entry.links[key] = Links();
            continue;
        }
        slots_[found->second.tail].links[key].next = slot;
        entry.links[key].previous = found->second.tail;
        entry.links[key].next = kNone;
        found->second.tail = slot;
    }
}

void ZuServiceTable::Unlink(Slot slot) {
    Entry& entry = slots_[slot];
    for (int key = 0; key < Keys; ++key) {
        const Links links = entry.links[key];
        auto found = chains_[key].find(KeyOf(*entry.record, key));
        // Alone in its chain: the map entry goes too, so a chain that is found always has a valid
        // head.
        if (links.previous == kNone && links.next == kNone) {
            chains_[key].erase(found);
            continue;
        }
        // With slots 0, 3 and 7 chained, removing 0 makes 3 the head and clears 3's previous link.
        if (links.previous == kNone)
            found->second.head = links.next;
        else
            slots_[links.previous].links[key].next = links.next;
        if (links.next == kNone)
            found->second.tail = links.previous;
        else
            slots_[links.next].links[key].previous = links.previous;
    }
}

ZuServiceTable::AddResult ZuServiceTable::Add(std::unique_ptr<ZuServiceRecord> record) {
    if (!record) return Refused;
    if (live_ >= kMaxServices) return Refused;
    slots_.emplace_back();
    slots_.back().record = std::move(record);
    ++live_;
    Link(slots_.size() - 1);
    return Added;
}

int ZuServiceTable::RemoveById(std::uint32_t id) {
    auto found = chains_[ById].find(id);
    if (found == chains_[ById].end()) return 0;
    const Slot slot = found->second.head;
    // Must come before the reset, because Unlink works out the chain keys from the record.
    Unlink(slot);
    slots_[slot].record.reset();
    --live_;
    // Each closing-up is paid for by the withdrawals before it.
    if (slots_.size() > 64 && slots_.size() - live_ > live_) Compact();
    return 1;
}

// Runs, for instance, at 65 slots with 32 live, when the 33 holes outnumber them. Slots keep their
// relative order, so relinking them upwards rebuilds every chain earliest first.
void ZuServiceTable::Compact() {
    std::vector<Entry> kept;
    kept.reserve(live_);
    for (Entry& entry : slots_)
        if (entry.record) {
            kept.emplace_back();
            kept.back().record = std::move(entry.record);
        }
    slots_ = std::move(kept);
    // The old chains name old slots; left in place, Link would append to their stale tails.
    for (Chains& chains : chains_) chains.clear();
    for (Slot slot = 0; slot < slots_.size(); ++slot) Link(slot);
}

void ZuServiceTable::Clear() {
    slots_.clear();
    live_ = 0;
    for (Chains& chains : chains_) chains.clear();
}

ZuServiceRecord* ZuServiceTable::FindById(std::uint32_t id) const {
    auto found = chains_[ById].find(id);
    return found == chains_[ById].end() ? nullptr : slots_[found->second.head].record.get();
}

ZuServiceRecord* ZuServiceTable::FindByType(std::uint32_t type) const {
    auto found = chains_[ByType].find(type);
    return found == chains_[ByType].end() ? nullptr : slots_[found->second.head].record.get();
}

ZuServiceRecord* ZuServiceTable::Find(std::uint32_t id, std::uint32_t type) const {
    auto found = chains_[ByIdAndType].find(std::uint64_t(id) << 32 | type);
    return found == chains_[ByIdAndType].end() ? nullptr : slots_[found->second.head].record.get();
}
