/*
 * Checks both limits against one queue of answers, pruned by age before it is read or added to.
 */
#include "AwayReplyPace.h"

void CAwayReplyPace::Forget(std::uint32_t now) {
    while (!sent_.empty() && now - sent_.front().at >= kSenderMs) sent_.pop_front();
}

bool CAwayReplyPace::MayReply(std::uint32_t sender, std::uint32_t now) {
    Forget(now);
    std::size_t lastSecond = 0;
    for (const Sent& s : sent_) {
        if (s.sender == sender && s.spell == spell_) return false;
        // Answers at 0, 100, 200 and 300 block a fifth until 1000, when the first stops counting.
        if (now - s.at < 1000) ++lastSecond;
    }
    return lastSecond < kMaxPerSecond;
}

void CAwayReplyPace::Answered(std::uint32_t sender, std::uint32_t now) {
    Forget(now);
    sent_.push_back({sender, now, spell_});
}
