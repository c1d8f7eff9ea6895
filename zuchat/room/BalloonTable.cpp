/*
 * Packs the entries into one vector, with two hash maps that turn a window pointer into a slot
 * number. A slot number is only good until the next removal.
 */
#include "BalloonTable.h"

namespace {

std::size_t Lookup(const std::unordered_map<const void*, std::size_t>& index, const void* key) {
    auto it = index.find(key);
    return it == index.end() ? CBalloonTable::npos : it->second;
}

}  // namespace

std::size_t CBalloonTable::FindAvatar(const void* avatar) const { return Lookup(byAvatar_, avatar); }

std::size_t CBalloonTable::FindBalloon(const void* balloon) const { return Lookup(byBalloon_, balloon); }

void CBalloonTable::Add(const Entry& entry) {
    byAvatar_[entry.avatar] = entries_.size();
    byBalloon_[entry.balloon] = entries_.size();
    entries_.push_back(entry);
}

CBalloonTable::Entry CBalloonTable::RemoveAt(std::size_t index) {
    Entry removed = entries_[index];
    byAvatar_.erase(removed.avatar);
    byBalloon_.erase(removed.balloon);
    // With 5 entries and index 1, entry 4 moves to slot 1 and both maps must follow; removing the
    // last entry moves nothing.
    if (index + 1 != entries_.size()) {
        entries_[index] = entries_.back();
        byAvatar_[entries_[index].avatar] = index;
        byBalloon_[entries_[index].balloon] = index;
    }
    entries_.pop_back();
    return removed;
}

void CBalloonTable::Clear() {
    entries_.clear();
    byAvatar_.clear();
    byBalloon_.clear();
}
