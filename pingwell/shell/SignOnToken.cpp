#include "SignOnToken.h"

bool SplitSignOnToken(const std::string& token, SignOnToken* out) {
    std::size_t semicolon = token.find(';');
    if (semicolon == std::string::npos) return false;
    std::string head = token.substr(0, semicolon);
    std::size_t colon = head.find(':');
    if (colon == std::string::npos) return false;
    SignOnToken parts{head.substr(0, colon), head.substr(colon + 1), token.substr(semicolon + 1)};
    if (parts.server.empty() || parts.name.empty() || parts.password.empty()) return false;
    *out = parts;
    return true;
}
