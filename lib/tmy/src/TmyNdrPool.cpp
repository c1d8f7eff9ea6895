#include "TmyNdrPool.h"

#include "TmyObject.h"

namespace {

// Constant-initialised, so buffers built during static construction find the
// pool in a sane state whatever the order of initialisation.
std::uint8_t** g_slots = nullptr;
bool g_closed = false;

// Frees the spare blocks at exit; buffers destroyed after this point free
// their blocks directly.
struct PoolCloser {
    ~PoolCloser() {
        if (g_slots) {
            for (int i = 0; i < TmyNdrPool::Slots; ++i)
                TmyDelete(g_slots[i]);
            TmyDelete(g_slots);
            g_slots = nullptr;
        }
        g_closed = true;
    }
} g_closer;

std::uint8_t** SlotArray() {
    if (!g_slots && !g_closed) {
        g_slots = static_cast<std::uint8_t**>(TmyNew(sizeof(std::uint8_t*) * TmyNdrPool::Slots));
        for (int i = 0; i < TmyNdrPool::Slots; ++i)
            g_slots[i] = nullptr;
    }
    return g_slots;
}

}  // namespace

namespace TmyNdrPool {

std::uint8_t* Get(std::uint32_t size) {
    if (size == BlockSize) {
        if (std::uint8_t** slots = SlotArray()) {
            for (int i = 0; i < Slots; ++i) {
                if (slots[i]) {
                    std::uint8_t* block = slots[i];
                    slots[i] = nullptr;
                    return block;
                }
            }
        }
    }
    return static_cast<std::uint8_t*>(TmyNew(size));
}

void Put(std::uint8_t* block, std::uint32_t size) {
    if (!block)
        return;
    if (size == BlockSize) {
        if (std::uint8_t** slots = SlotArray()) {
            for (int i = 0; i < Slots; ++i) {
                if (!slots[i]) {
                    slots[i] = block;
                    return;
                }
            }
        }
    }
    TmyDelete(block);
}

int SpareCount() {
    int count = 0;
    if (g_slots)
        for (int i = 0; i < Slots; ++i)
            count += g_slots[i] != nullptr;
    return count;
}

}  // namespace TmyNdrPool
