#ifndef ZUCHAT_OUTLINE_OBJECT_INDEX_H
#define ZUCHAT_OUTLINE_OBJECT_INDEX_H

// The outline's nodes by the objects they show. A crowd enters and leaves
// a node at a time, so this is an open table of pairs in one block: finding,
// adding and dropping an object touch one place in memory, allocate nothing
// but a larger block now and then, and leave no marks behind.
#include <cstddef>
#include <cstdint>
#include <vector>

class COutlineNode;

class COutlineObjectIndex {
public:
    // The node of an object; null when it has none.
    COutlineNode* Find(const void* object) const;
    // Keeps the node an object has already.
    void Add(const void* object, COutlineNode* node);
    // Only when the object is that node's.
    void Remove(const void* object, const COutlineNode* node);
    // Keeps the block for the next crowd.
    void Clear();

private:
    struct Slot {
        const void* object = nullptr;
        COutlineNode* node = nullptr;
    };
    std::size_t Home(const void* object) const;
    void Grow();

    std::vector<Slot> m_slots;  // a power of two, at most three quarters full
    std::size_t m_used = 0;
};

#endif
