#ifndef ZUCHAT_MAIN_MENU_H
#define ZUCHAT_MAIN_MENU_H

// The main window's menu bar follows the place: the auditorium swaps the
// Guided Tours and Games menus for its own, and each popup is fitted to the
// local user's kind and group just before it opens. Works on the menu
// handles alone so that it is tested on real menus without the program.
#include "Afx.h"

enum CMenuGroupKind { kMenuNoGroup, kMenuSeatRow, kMenuTour, kMenuGame, kMenuOneOnOne, kMenuOtherGroup };

// Where the local user stands when a popup opens.
struct CMenuState {
    BOOL started = FALSE;
    BOOL auditorium = FALSE;
    BOOL inChatRoom = FALSE;
    BOOL directoryMode = FALSE;
    CMenuGroupKind group = kMenuNoGroup;
    BOOL groupLeader = FALSE;
    unsigned personType = 0;
    // Mood choice of the Avatars menu.
    BOOL moodChoice = FALSE;
    int mood = 1;  // 1 Normal, 2 Happy, 3 Angry, 4 Sad
    BOOL normalPicture = FALSE, happyPicture = FALSE, angryPicture = FALSE, sadPicture = FALSE;
};

enum {
    kMenuBarRoomPosition = 4,
    kToursMenuId = 440,
    kGamesMenuId = 441,
    kAuditoriumMenuId = 442,
    kReturnMenuId = 479,
};

// The room pane's Send button, gesture button and input take input only
// while the local user is in the chat room or, in an auditorium place, has
// been invited to speak.
inline BOOL MayChatInRoom(BOOL inChatRoom, BOOL auditorium, BOOL invitedToSpeak) {
    return inChatRoom || (auditorium && invitedToSpeak);
}

// Inserts the first popup of menu resource menuId (from the resource
// library) into the bar at position; FALSE when the resource is missing.
BOOL InsertMenuBarPopup(HMENU bar, UINT menuId, int position);
void DeleteMenuBarPopup(HMENU bar, int position);
// Entering the auditorium: Tours and Games give way to the Auditorium menu;
// leaving it puts them back.
void SwitchAuditoriumMenus(HMENU bar, BOOL auditorium);
// Fits the popup at menu bar position index to the state.
void PrepareMenuPopup(HMENU popup, UINT index, const CMenuState& state);

#endif
