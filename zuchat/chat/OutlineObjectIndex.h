#ifndef ZUCHAT_OUTLINE_OBJECT_INDEX_H
#define ZUCHAT_OUTLINE_OBJECT_INDEX_H

// The outline's nodes by the objects they show. A crowd enters and leaves
// a node at a time, so this is an open table of pairs in one block: finding,
// adding and dropping an object touch one place in memory, allocate nothing
// but a larger block now and then, and leave no marks behind.
//
// Each object comes with a number from the tree's owner, and neighbouring
// numbers get neighbouring slots in runs of 64: a crowd listed in the order
// of its numbers is found in a few stretches of the table, not a slot
// anywhere in it for each member (in a crowd of 100,000 that was a trip to
// memory per member). Where each run goes is mixed with a secret of the
// table's own, so whoever chooses the numbers cannot pile runs together.
#include <cstddef>
#include <cstdint>
#include <vector>

class COutlineNode;

class COutlineObjectIndex {
public:
    COutlineObjectIndex();

    // The node of an object; null when it has none.
    COutlineNode* Find(const void* object, std::uint64_t number) const;
    // Keeps the node an object has already.
    void Add(const void* object, std::uint64_t number, COutlineNode* node);
    // Only when the object is that node's.
    void Remove(const void* object, std::uint64_t number, const COutlineNode* node);
    // Keeps the block for the next crowd.
    void Clear();

private:
    struct Slot {
        const void* object = nullptr;
        COutlineNode* node = nullptr;
        std::uint32_t place = 0;  // Place(number)'s low half: a table has far fewer than 2^32 slots
    };
    std::uint64_t Place(std::uint64_t number) const;
    void Grow();

    std::vector<Slot> m_slots;  // a power of two, at most three quarters full
    std::size_t m_used = 0;
    std::uint64_t m_secret;
};

#endif
