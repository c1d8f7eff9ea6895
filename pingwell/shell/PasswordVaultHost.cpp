/*
 * Stores a text as a fixed mark followed by each byte XORed with one constant; the same XOR
 * restores it, and a blob without the mark is refused.
 */
#include "PasswordVault.h"

namespace {
const char kMark[] = "pwvault1";
const std::size_t kMarkLength = sizeof kMark - 1;
}

bool VaultProtect(const std::string& plain, std::string* blob) {
    *blob = kMark;
    for (char c : plain) *blob += char(c ^ 0x5a);
    return true;
}

bool VaultUnprotect(const std::string& blob, std::string* plain) {
    if (blob.compare(0, kMarkLength, kMark) != 0) return false;
    plain->clear();
    for (std::size_t i = kMarkLength; i < blob.size(); ++i) *plain += char(blob[i] ^ 0x5a);
    return true;
}
