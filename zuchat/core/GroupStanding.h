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

// What a group item does. The menu bar's and the user's own Guide a Tour
// and Start a Game are named by the standing alone (Named). A tour or game
// window's item also depends on whether its group stands in the chat room:
// its leader reads Enter Room outside it and End Tour or End Game inside.
enum class CGroupItem : std::uint8_t { Named, Join, Leave, End, EnterRoom };

// The item of a tour or game window, by the user's standing toward that
// window's group.
inline CGroupItem GroupWindowItem(bool member, bool leader, bool inChatRoom) {
    if (!member) return CGroupItem::Join;
    if (!leader) return CGroupItem::Leave;
    return inChatRoom ? CGroupItem::End : CGroupItem::EnterRoom;
}

// Guide a Tour and Start a Game are also Leave and End: a menu names them
// by the user's standing when it drops, and the chosen command comes later,
// after the events already waiting (the group ended, its lead passed to the
// user, the group moved into the chat room). It still means what the menu
// said only while the standing, and the item the menu showed, are the ones
// the menu was drawn for; else it would start a group the user asked to
// leave, or end a tour for everyone. The note lasts until the menu's loop
// has ended and the command it posted has run: a command with no menu shown
// before it acts on the standing as it is.
class CShownGroupStanding {
public:
    // A menu drops showing item; the menu's number, for MenuEnded.
    unsigned Shown(const CGroupStanding& now, CGroupItem item = CGroupItem::Named) {
        m_shown = now;
        m_item = item;
        m_pending = true;
        return ++m_menu;
    }
    // Whether the command that comes now, doing item, may run; the shown
    // standing is used up.
    bool Take(const CGroupStanding& now, CGroupItem item = CGroupItem::Named) {
        const bool meant = !m_pending || (m_shown == now && m_item == item);
        m_pending = false;
        return meant;
    }
    // The menu's loop ended and what it posted has run: a note no command
    // used goes, unless a later menu has dropped since.
    void MenuEnded(unsigned menu) {
        if (menu == m_menu) m_pending = false;
    }
    unsigned LastMenu() const { return m_menu; }
    bool IsPending() const { return m_pending; }

private:
    CGroupStanding m_shown;
    CGroupItem m_item = CGroupItem::Named;
    bool m_pending = false;
    unsigned m_menu = 0;
};

#endif
