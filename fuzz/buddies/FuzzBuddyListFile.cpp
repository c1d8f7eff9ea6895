// The list file reader with arbitrary text, both formats: whatever it
// reads must write, and read back to the same list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "MemoryList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    MemoryList first;
    if (first.ReadText(text) != BuddyFileOk) {
        // A text that does not read leaves the list as it was: empty.
        if (first.GetRoot()->ChildCount() != 0) __builtin_trap();
        return 0;
    }
    std::string written = first.WriteText();
    MemoryList second;
    if (second.ReadText(written) != BuddyFileOk) __builtin_trap();
    if (second.WriteText() != written) __builtin_trap();
    if (second.GetMode() != first.GetMode()) __builtin_trap();
    return 0;
}
