#ifndef ZUCHAT_BALLOON_TABLE_H
#define ZUCHAT_BALLOON_TABLE_H

// The open speech balloons, at most one per avatar window, found by their
// avatar or by their balloon window in constant time. A crowd keeps
// thousands open: each chat line, each avatar that moves and each balloon
// that expires on the 200 ms timer looks one up, so a walk over the list
// for each would cost the crowd's square on every tick. A removed entry's
// slot takes the last entry: the order of the list means nothing.
#include <cstddef>
#include <unordered_map>
#include <vector>

class CBalloonTable {
public:
    struct Entry {
        void* avatar;
        void* balloon;
        int age;
        int lifetime;
        int side;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    Entry& At(std::size_t index) { return entries_[index]; }
    const Entry& At(std::size_t index) const { return entries_[index]; }
    std::size_t FindAvatar(const void* avatar) const;
    std::size_t FindBalloon(const void* balloon) const;
    // The avatar must have no entry yet (its old balloon is removed first).
    void Add(const Entry& entry);
    // Removes the entry at index and returns it; the last entry moves into
    // its slot.
    Entry RemoveAt(std::size_t index);
    void Clear();

private:
    std::vector<Entry> entries_;
    std::unordered_map<const void*, std::size_t> byAvatar_;
    std::unordered_map<const void*, std::size_t> byBalloon_;
};

#endif
