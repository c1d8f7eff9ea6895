// The start token's splitter with arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SignOnToken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SignOnToken token;
    if (SplitSignOnToken(text, &token)) {
        if (token.server.empty() || token.name.empty() || token.password.Empty()) __builtin_trap();
        // Joining the parts with their separators must give back the whole input, so no character
        // may be lost or changed: "a:b;c" passes as a, b and c.
        if (token.server + ":" + token.name + ";" + token.password.Text() != text) __builtin_trap();
    }
    return 0;
}
