#include "OutlineNodePool.h"

#include <new>

// A cell given back is out of bounds to the address checker of the host
// tests, as a freed heap block would be: a row that still points at a
// deleted node is caught there, not read quietly from a reused cell.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_POOL_CHECKED 1
#endif
#endif
#if !defined(ZU_POOL_CHECKED) && defined(__SANITIZE_ADDRESS__)
#define ZU_POOL_CHECKED 1
#endif
#ifdef ZU_POOL_CHECKED
#include <sanitizer/asan_interface.h>
#define ZU_POOL_CLOSE(cell, size) ASAN_POISON_MEMORY_REGION(cell, size)
#define ZU_POOL_OPEN(cell, size) ASAN_UNPOISON_MEMORY_REGION(cell, size)
#else
#define ZU_POOL_CLOSE(cell, size) ((void)0)
#define ZU_POOL_OPEN(cell, size) ((void)0)
#endif

namespace {
// Cells per block: a crowd of 100,000 takes a few hundred blocks.
const std::size_t kCellsPerBlock = 256;
}  // namespace

COutlineNodePool::COutlineNodePool(std::size_t cellSize, std::size_t alignment)
    : m_cellSize((cellSize + alignment - 1) / alignment * alignment), m_alignment(alignment) {}

COutlineNodePool::~COutlineNodePool() {
    for (void* block : m_blocks) {
        ZU_POOL_OPEN(block, m_cellSize * kCellsPerBlock);
        ::operator delete(block, std::align_val_t(m_alignment));
    }
}

bool COutlineNodePool::AddBlock() {
    void* block = ::operator new(m_cellSize * kCellsPerBlock, std::align_val_t(m_alignment), std::nothrow);
    if (!block) return false;
    m_blocks.push_back(block);
    m_unused = static_cast<char*>(block);
    m_end = m_unused + m_cellSize * kCellsPerBlock;
    ZU_POOL_CLOSE(block, m_cellSize * kCellsPerBlock);
    return true;
}

void* COutlineNodePool::Take() {
    if (m_free) {
        FreeCell* cell = m_free;
        ZU_POOL_OPEN(cell, m_cellSize);
        m_free = cell->next;
        return cell;
    }
    if (m_unused == m_end && !AddBlock()) return nullptr;
    void* cell = m_unused;
    m_unused += m_cellSize;
    ZU_POOL_OPEN(cell, m_cellSize);
    return cell;
}

void COutlineNodePool::Give(void* cell) {
    if (!cell) return;
    FreeCell* freed = static_cast<FreeCell*>(cell);
    freed->next = m_free;
    m_free = freed;
    ZU_POOL_CLOSE(cell, m_cellSize);
}
