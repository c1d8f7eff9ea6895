#ifndef ZUCHAT_GROUP_STANDING_H
#define ZUCHAT_GROUP_STANDING_H

#include <cstdint>

// Where the local user stands as the tour and game commands see it: the
// group (0: none) and whether the user leads it.
struct CGroupStanding {
    std::uint32_t group = 0;
    bool leader = false;

    bool operator==(const CGroupStanding& other) const { return group == other.group && leader == other.leader; }
    bool operator!=(const CGroupStanding& other) const { return !(*this == other); }
};

// Guide a Tour and Start a Game are also Leave and End: a menu names them
// by the user's standing when it drops, and the chosen command comes later,
// after the events already waiting (the group ended, its lead passed to the
// user). It still means what the menu said only while the standing is the
// one the menu was drawn for; else it would start a group the user asked to
// leave, or end a tour for everyone. A command with no menu shown since the
// last one acts on the standing as it is.
class CShownGroupStanding {
public:
    void Shown(const CGroupStanding& now) {
        m_shown = now;
        m_pending = true;
    }
    // Whether the command that comes now may run; the shown standing is
    // used up.
    bool Take(const CGroupStanding& now) {
        const bool meant = !m_pending || m_shown == now;
        m_pending = false;
        return meant;
    }

private:
    CGroupStanding m_shown;
    bool m_pending = false;
};

#endif
