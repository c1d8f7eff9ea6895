#include "DibMemory.h"

#include <cstddef>
#include <cstdlib>

namespace {
// The size is kept in front of the data, as GlobalSize keeps it for Windows.
struct HostBlock {
    size_t size;
    alignas(std::max_align_t) unsigned char data[1];
};
constexpr size_t kDataOffset = offsetof(HostBlock, data);
}  // namespace

ZuDibHandle ZuDibAlloc(size_t size) {
    HostBlock* block = static_cast<HostBlock*>(std::calloc(1, kDataOffset + size));
    if (!block)
        return nullptr;
    block->size = size;
    return block;
}

void* ZuDibLock(ZuDibHandle block) {
    return block ? static_cast<HostBlock*>(block)->data : nullptr;
}

void ZuDibUnlock(ZuDibHandle) {}

size_t ZuDibSize(ZuDibHandle block) {
    return block ? static_cast<HostBlock*>(block)->size : 0;
}

void ZuDibFree(ZuDibHandle block) {
    std::free(block);
}
