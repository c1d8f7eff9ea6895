#include "TmyShellAddress.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool TmyIsWebAddress(const std::string& address) {
    if (!(StartsWithNoCase(address, "http://") && address.size() > 7) &&
        !(StartsWithNoCase(address, "https://") && address.size() > 8))
        return false;
    // The shell gets the text up to its first zero and reads a blank or a
    // quote as the end of the address: what follows would be arguments.
    for (unsigned char c : address)
        if (c <= ' ' || c == '"' || c == 127) return false;
    return true;
}
