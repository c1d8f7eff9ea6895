#ifndef TMY_NDR_POOL_H
#define TMY_NDR_POOL_H

#include <cstdint>

// Process-wide store of spare 1,024-byte marshalling blocks (5 slots, made on
// first use, freed at exit). Other sizes are allocated and freed directly.
namespace TmyNdrPool {
enum { BlockSize = 1024, Slots = 5 };
std::uint8_t* Get(std::uint32_t size);
void Put(std::uint8_t* block, std::uint32_t size);
// Spare blocks held now; for tests of the recycling.
int SpareCount();
}  // namespace TmyNdrPool

#endif
