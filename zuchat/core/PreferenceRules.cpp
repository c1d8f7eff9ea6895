/*
 * Turns two typed preferences into values to store, a bounded observer count and a response text,
 * keeping no state between calls.
 */
#include "PreferenceRules.h"

#include "ClientSettings.h"

bool ParseObserverCount(const std::string& text, int* count) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Leading zeros pass, so "007" gives 7; a refused text leaves *count untouched.
    if (value < 1 || value > CClientSettings::MaxObserversLimit) return false;
    *count = value;
    return true;
}

std::string ResponseMessageToStore(bool ignoreAll, const std::string& typed, const std::string& defaultMessage) {
    if (!ignoreAll) return std::string();
    return typed.empty() ? defaultMessage : typed;
}
