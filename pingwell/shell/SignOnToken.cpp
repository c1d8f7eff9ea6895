/*
 * Splits a start token at its first separators, so later ones stay in the password:
 * "host:ann;p;q:r" gives "host", "ann" and "p;q:r", while a colon found only after the semicolon
 * fails.
 */
#include "SignOnToken.h"

bool SplitSignOnToken(const std::string& token, SignOnToken* out) {
    std::size_t semicolon = token.find(';');
    if (semicolon == std::string::npos) return false;
    std::string head = token.substr(0, semicolon);
    std::size_t colon = head.find(':');
    if (colon == std::string::npos) return false;
    std::string password = token.substr(semicolon + 1);
    TmyWipedOnExit wiped(password);
    SignOnToken parts{head.substr(0, colon), head.substr(colon + 1), password};
    if (parts.server.empty() || parts.name.empty() || parts.password.Empty()) return false;
    *out = parts;
    return true;
}
