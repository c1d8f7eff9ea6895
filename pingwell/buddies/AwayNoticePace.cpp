/*
 * Keeps each member's latest time in last_, and in heard_ the queue of times by which old ones
 * expire.
 */
#include "AwayNoticePace.h"

void CAwayNoticePace::Forget(std::uint32_t now) {
    while (!heard_.empty() && now - heard_.front().at >= kQuietMs) {
        auto kept = last_.find(heard_.front().member);
        // A later time of the same member has its own entry further on.
        if (kept != last_.end() && kept->second == heard_.front().at) last_.erase(kept);
        heard_.pop_front();
    }
}

void CAwayNoticePace::Note(std::uint32_t member, std::uint32_t at) {
    last_[member] = at;
    heard_.push_back({member, at});
}

// Yes is not recorded, so the caller must follow with Shown. Heard at 0 and 900, a member stays
// quiet until 1900.
bool CAwayNoticePace::MayShow(std::uint32_t member, std::uint32_t now) {
    Forget(now);
    if (last_.count(member) == 0) return true;
    Note(member, now);
    return false;
}

void CAwayNoticePace::Shown(std::uint32_t member, std::uint32_t at) {
    Note(member, at);
}
