#ifndef ZUCHAT_OUTLINE_NODE_POOL_H
#define ZUCHAT_OUTLINE_NODE_POOL_H

// Storage for the outline's nodes: blocks of equal cells, handed out in
// the order a crowd enters and taken back at once when a node goes. A
// large place lists and drops its people a node at a time, so this keeps
// the nodes side by side in memory (a walk through the tree touches fewer
// cache lines) and spares the general heap its bookkeeping for each one.
// The blocks are kept while the tree lives, for the next crowd.
#include <cstddef>
#include <vector>

class COutlineNodePool {
public:
    // cellSize bytes per cell, each starting at a multiple of alignment
    // (a power of two, the cache's line pair).
    COutlineNodePool(std::size_t cellSize, std::size_t alignment);
    ~COutlineNodePool();
    COutlineNodePool(const COutlineNodePool&) = delete;
    COutlineNodePool& operator=(const COutlineNodePool&) = delete;

    // One cell; null when memory is out.
    void* Take();
    // A cell of this pool, no longer in use.
    void Give(void* cell);

private:
    struct FreeCell {
        FreeCell* next;
    };
    bool AddBlock();

    std::size_t m_cellSize;
    std::size_t m_alignment;
    std::vector<void*> m_blocks;
    char* m_unused = nullptr;  // cells of the newest block never handed out
    char* m_end = nullptr;
    FreeCell* m_free = nullptr;  // the last cell given back first
};

#endif
