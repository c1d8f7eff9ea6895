// A Navigator peer's reply or item bytes read as every field, number, title
// and window id the chat client takes from them.
#include <cstdint>
#include <string>
#include <vector>

#include "NavigatorFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the peer's bytes, in a buffer of their size.
    std::vector<std::uint8_t> bytes(data, data + size);
    const void* reply = bytes.empty() ? nullptr : bytes.data();
    std::string text = NavigatorText(reply, bytes.size());
    if (text.size() > bytes.size()) __builtin_trap();
    for (int index = 0; index < 8; ++index) {
        std::string field = NavigatorField(text, index);
        if (field.size() > text.size()) __builtin_trap();
        NavigatorNumber(text, index);
    }
    std::string title = NavigatorPageTitle(NavigatorField(text, 1));
    if (title.size() > text.size()) __builtin_trap();
    std::uint32_t id = 0;
    if (NavigatorReplyWindowId(reply, bytes.size(), &id) != (bytes.size() >= 4)) __builtin_trap();
    NavigatorOpenUrlItem(NavigatorField(text, 0), id);
    return 0;
}
