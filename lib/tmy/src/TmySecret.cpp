/*
 * Zeroes the text through volatile writes, so the compiler keeps them.
 */
#include "TmySecret.h"

void TmyWipeSecret(std::string& secret) {
    secret.resize(secret.capacity());
    for (char& c : secret) *static_cast<volatile char*>(&c) = 0;
    secret.clear();
}
