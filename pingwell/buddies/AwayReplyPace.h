#ifndef PINGWELL_AWAY_REPLY_PACE_H
#define PINGWELL_AWAY_REPLY_PACE_H

// How often the tracker answers for the user while he is away. Every
// incoming message asks for an answer, so a flood of them would make the
// tracker send one answer each: a sender gets one within kSenderMs (his
// first always goes, unless the total is reached), and at most
// kMaxPerSecond go out in any second in all. The answers kept in mind are
// bounded by the two together (kMaxPerSecond a second for kSenderMs).
// Each away spell starts afresh for the senders: whoever writes first in
// a new spell is answered, though he was answered late in the last one;
// the total a second holds across spells.
#include <cstddef>
#include <cstdint>
#include <deque>

class CAwayReplyPace {
public:
    static constexpr std::uint32_t kSenderMs = 60000;
    static constexpr std::size_t kMaxPerSecond = 4;

    // Whether an answer to this sender may go now (milliseconds of a
    // steady clock). Asking takes nothing: only Answered counts.
    bool MayReply(std::uint32_t sender, std::uint32_t now);
    // The answer to this sender went out now.
    void Answered(std::uint32_t sender, std::uint32_t now);
    // The user went away anew.
    void NewSpell() { ++spell_; }

private:
    struct Sent {
        std::uint32_t sender;
        std::uint32_t at;
        std::uint32_t spell;
    };
    void Forget(std::uint32_t now);

    std::deque<Sent> sent_;  // oldest first, none older than kSenderMs
    std::uint32_t spell_ = 0;
};

#endif
