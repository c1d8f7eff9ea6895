/*
 * Tracks senders in an unsorted list without duplicates, searched from the start each time.
 */
#include "TmySenderWindows.h"

#include <algorithm>

bool TmySenderWindows::Has(std::uint32_t sender) const {
    return std::find(senders_.begin(), senders_.end(), sender) != senders_.end();
}

bool TmySenderWindows::Opened(std::uint32_t sender) {
    // Tested before the bound, so a known sender succeeds even when full.
    if (Has(sender)) return true;
    if (!MayOpen()) return false;
    senders_.push_back(sender);
    return true;
}

void TmySenderWindows::Closed(std::uint32_t sender) {
    senders_.erase(std::remove(senders_.begin(), senders_.end(), sender), senders_.end());
}
