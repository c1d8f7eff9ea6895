/*
 * Answers the people panel's questions about menu items, buttons, row colours and drags from its
 * arguments alone, with no window and no state kept between calls.
 */
#include "BuddyViewRules.h"

#include <cstdlib>

int PersonMenuEnabled(int command, const PanelMenuFacts& facts) {
    int single = !facts.multiSelection;
    // The current row counts only without a multi-selection; with one, selectionOnline or
    // sendEnabled must be set. Nothing passes while the service is not ready.
    int meets = facts.serviceReady && (facts.sendEnabled || facts.selectionOnline || (single && facts.currentOnline));
    int at = facts.memberName.find('@') != std::string::npos;
    switch (command) {
    case PersonRemoveCommand: return 1;
    case PersonSendCommand: return facts.sendEnabled && single;
    case PersonEditCommand: return single;
    case PersonConferenceCommand:
        // An online person is offered either the conference ('@' names) or
        // the room and profile (community names), never both.
        if (facts.currentOnline && !at) return 0;
        // An offline current row passes the name test above, so with an online person elsewhere in
        // a multi-selection both the conference and the profile can be enabled.
        return meets;
    case PersonProfileCommand:
    case PersonGoToRoomCommand:
        if (facts.currentOnline && at) return 0;
        return meets;
    case PersonLaunchCommand: return !facts.chatClientRunning;
    default: return 1;
    }
}

int GroupMenuEnabled(int command, const PanelMenuFacts& facts) {
    int single = !facts.multiSelection;
    switch (command) {
    case GroupAddCommand:
    case GroupRemoveCommand: return 1;
    case GroupEditCommand: return single;
    case GroupConferenceCommand:
        return facts.serviceReady && (facts.selectionOnline || (single && facts.currentOnline));
    default: return 1;
    }
}

int PanelSendEnabled(int hasNode, int multiSelection, int serviceReady, int online) {
    return hasNode && !multiSelection && serviceReady && online;
}

int PanelSearchEnabled(int sendEnabled, const std::string& memberName) {
    return memberName.find('@') == std::string::npos && sendEnabled;
}

BuddyRowStyle BuddyRowLook(int selected, int onlinePerson, int showAll) {
    BuddyRowStyle style;
    if (selected) {
        style.background = 0x000000;
        style.text = onlinePerson ? 0x00CC00 : 0xFFFFFF;
    } else {
        style.background = 0xFFFFFF;
        // A COLORREF is 0x00BBGGRR, so 0xC60000 is a blue, not a red.
        style.text = onlinePerson ? 0xC60000 : 0x000000;
    }
    style.bold = onlinePerson && showAll;
    return style;
}

int DragMovedFar(int startX, int startY, int x, int y) {
    // Both distances must exceed 3: a move of 10 across and 3 down still gives 0.
    return std::abs(x - startX) > 3 && std::abs(y - startY) > 3;
}
