#include "AwayReplyPace.h"

bool CAwayReplyPace::MayReply(std::uint32_t sender, std::uint32_t now) {
    while (!sent_.empty() && now - sent_.front().at >= kSenderMs) sent_.pop_front();
    std::size_t lastSecond = 0;
    for (const Sent& s : sent_) {
        if (s.sender == sender) return false;
        if (now - s.at < 1000) ++lastSecond;
    }
    if (lastSecond >= kMaxPerSecond) return false;
    sent_.push_back({sender, now});
    return true;
}
