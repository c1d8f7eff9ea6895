#ifndef PINGWELL_AWAY_NOTICE_PACE_H
#define PINGWELL_AWAY_NOTICE_PACE_H

// How often the away notice of one member shows. A member's client answers
// every line the user sends while he is away, so a burst of answers would
// raise a notice each: an answer within kQuietMs of that member's last one
// shows nothing and moves his time on. Each member is timed on his own, so
// one peer's stream of answers keeps no other member's notice back.
// Only the members heard from in the last kQuietMs are kept in mind.
#include <cstdint>
#include <deque>
#include <map>

class CAwayNoticePace {
public:
    static constexpr std::uint32_t kQuietMs = 1000;

    // Whether this member's notice may show now (milliseconds of a clock
    // that wraps). A notice held back moves the member's time to now.
    bool MayShow(std::uint32_t member, std::uint32_t now);
    // A notice of this member was asked for at this time (the time the
    // notice began, not the time it ended).
    void Shown(std::uint32_t member, std::uint32_t at);

private:
    void Note(std::uint32_t member, std::uint32_t at);
    void Forget(std::uint32_t now);

    struct Heard {
        std::uint32_t member;
        std::uint32_t at;
    };
    std::map<std::uint32_t, std::uint32_t> last_;  // member -> his latest time
    std::deque<Heard> heard_;                      // oldest first
};

#endif
