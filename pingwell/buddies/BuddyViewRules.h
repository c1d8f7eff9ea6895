#ifndef PINGWELL_BUDDY_VIEW_RULES_H
#define PINGWELL_BUDDY_VIEW_RULES_H

// The people panel's window-free rules: which buttons and menu items are
// enabled, how a row is coloured, and when a drag shows its cursor.
#include <cstdint>
#include <string>

// Commands of the person menu and the group menu.
enum PanelMenuCommand {
    PersonRemoveCommand = 32796,
    PersonSendCommand = 32797,
    PersonEditCommand = 32798,
    GroupAddCommand = 32799,
    GroupEditCommand = 32800,
    GroupRemoveCommand = 32801,
    PersonConferenceCommand = 32813,
    GroupConferenceCommand = 32814,
    PersonProfileCommand = 32823,
    PersonGoToRoomCommand = 32824,
    PersonLaunchCommand = 32825
};
// Items the menus carry that never show.
enum { HiddenPersonItemA = 32817, HiddenPersonItemB = 32820, HiddenGroupItem = 32818 };

// What the panel knows when a menu opens.
struct PanelMenuFacts {
    int sendEnabled = 0;        // one online person current, service ready
    int multiSelection = 0;     // rows are multi-selected
    int serviceReady = 0;       // the buddy-list service is ready
    int selectionOnline = 0;    // some selected person, or a person in a selected group, is online
    int chatClientRunning = 0;  // a window of class "ZuFrame" exists
    int currentOnline = 0;      // the current row is an online person (or a group holding one)
    std::string memberName;     // the current person's member name
};

// Whether the item with this command is enabled in the person menu or the
// group menu; 1 for items the rules do not touch.
int PersonMenuEnabled(int command, const PanelMenuFacts& facts);
int GroupMenuEnabled(int command, const PanelMenuFacts& facts);

// The Send IM flag and the Search button.
int PanelSendEnabled(int hasNode, int multiSelection, int serviceReady, int online);
int PanelSearchEnabled(int sendEnabled, const std::string& memberName);

// A row's look: online people blue (green on black when selected), bold
// while everybody is shown.
struct BuddyRowStyle {
    std::uint32_t text;        // COLORREF
    std::uint32_t background;  // COLORREF
    int bold;
};
BuddyRowStyle BuddyRowLook(int selected, int onlinePerson, int showAll);

// A drag inside the list shows its cursor only once the pointer has moved
// more than 3 pixels both across and down.
int DragMovedFar(int startX, int startY, int x, int y);

#endif
