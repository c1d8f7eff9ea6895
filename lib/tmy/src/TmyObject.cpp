#include "TmyObject.h"

#include <cstdlib>

#include "TmyFatal.h"

void* TmyNew(std::size_t size) {
    // A zero-byte request still yields a distinct block, as new would.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        TmyOutOfMemory();
    return block;
}

void TmyDelete(void* block) {
    std::free(block);
}
