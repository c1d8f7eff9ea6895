/*
 * Rebuilds parts of the main window's menu bar and popups from a CMenuState. PrepareMenuPopup is
 * the entry for a popup about to open: it changes shared items by command id, wherever they occur,
 * and the rest by the popup's position in the bar. That position depends on SwitchAuditoriumMenus,
 * which trades two popups for one, so the bar and the state's auditorium flag must agree. Popups
 * are edited in place and keep their changes, so each step has to bear being repeated.
 */
#include "MainMenu.h"

#include "ZuResourceIds.h"

namespace {

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

BOOL HasItem(HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND) != (UINT)-1; }

void SetItemText(HMENU menu, UINT id, UINT textId) {
    if (!HasItem(menu, id)) return;
    // ModifyMenu replaces the item's state along with its text, so a greyed or checked item would
    // lose that without these flags.
    UINT flags = ::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING | flags, id, Text(textId));
}

void Enable(HMENU menu, UINT id, BOOL enable) {
    ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

// Present with its text or absent, by whether the user may use it.
void KeepItem(HMENU menu, UINT id, UINT textId, BOOL keep) {
    // Repeated openings neither duplicate the item nor move it: it is appended only when absent,
    // and deleting a missing one does nothing.
    if (!keep) {
        ::DeleteMenu(menu, id, MF_BYCOMMAND);
    } else if (!HasItem(menu, id)) {
        ::AppendMenuA(menu, MF_STRING, id, Text(textId));
    }
}

void AppendSeparator(HMENU menu) { ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

BOOL IsSeparatorAt(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoA(menu, position, TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

void PrepareRoomItems(HMENU popup, const CMenuState& s) {
    UINT enterLeave = s.auditorium ? (s.inChatRoom ? IDS_LEAVE_STAGE : IDS_ENTER_STAGE)
                                   : (s.inChatRoom ? IDS_LEAVE_ROOM : IDS_ENTER_ROOM);
    SetItemText(popup, ID_GO_ENTER_LEAVE_ROOM, enterLeave);

    UINT game = IDS_START_A_GAME;
    if (s.group == kMenuGame) game = s.groupLeader ? IDS_END_GAME : IDS_LEAVE_GAME;
    SetItemText(popup, ID_GAME_START, game);

    // The first match wins: a seat row gives Leave Row, and a tour's leader gets End Tour. Other
    // groups, games included, read Leave Tour, while no group or a one-on-one keeps Guide a Tour.
    UINT tour = IDS_GUIDE_A_TOUR;
    if (s.group == kMenuSeatRow)
        tour = IDS_LEAVE_ROW;
    else if (s.group == kMenuTour && s.groupLeader)
        tour = IDS_END_TOUR;
    else if (s.group != kMenuNoGroup && s.group != kMenuOneOnOne)
        tour = IDS_LEAVE_TOUR;
    SetItemText(popup, ID_TOUR_GUIDE, tour);
    if (HasItem(popup, ID_TOUR_GUIDE)) {
        // Outside a group the item is greyed only on an auditorium's stage; inside one it is
        // greyed only for a game.
        BOOL enable = s.group == kMenuNoGroup ? !(s.auditorium && s.inChatRoom) : s.group != kMenuGame;
        Enable(popup, ID_TOUR_GUIDE, enable);
    }
}

void PrepareAvatarsMenu(HMENU popup, const CMenuState& s) {
    // Items from the previous opening go first, or each opening would add another set.
    static const UINT added[] = {ID_MOOD_NORMAL, ID_MOOD_HAPPY, ID_MOOD_ANGRY, ID_MOOD_SAD,
                                 ID_FLIP_HORIZONTALLY, ID_FLIP_VERTICALLY};
    for (UINT id : added) ::DeleteMenu(popup, id, MF_BYCOMMAND);
    // The separators that went with them are left at the end.
    for (int i = 0; i < 2; ++i) {
        // At most two are removed because the flip block and the mood block each start with one.
        // An empty popup gives -1 and ends the loop.
        int last = ::GetMenuItemCount(popup) - 1;
        if (last < 0 || !IsSeparatorAt(popup, last)) break;
        ::DeleteMenu(popup, last, MF_BYPOSITION);
    }
    if (s.inChatRoom || s.group == kMenuSeatRow) {
        AppendSeparator(popup);
        ::AppendMenuA(popup, MF_STRING, ID_FLIP_HORIZONTALLY, Text(IDS_FLIP_HORIZONTALLY));
        ::AppendMenuA(popup, MF_STRING, ID_FLIP_VERTICALLY, Text(IDS_FLIP_VERTICALLY));
    }
    if (!s.moodChoice) return;
    AppendSeparator(popup);
    ::AppendMenuA(popup, MF_STRING, ID_MOOD_NORMAL, Text(IDS_NORMAL));
    // A mood without its own picture is offered while Normal has none either.
    if (s.happyPicture || !s.normalPicture) ::AppendMenuA(popup, MF_STRING, ID_MOOD_HAPPY, Text(IDS_HAPPY));
    // With pictures for Normal and Happy only, Angry and Sad are left out; without one for Normal,
    // all four moods are listed.
    if (s.angryPicture || !s.normalPicture) ::AppendMenuA(popup, MF_STRING, ID_MOOD_ANGRY, Text(IDS_ANGRY));
    if (s.sadPicture || !s.normalPicture) ::AppendMenuA(popup, MF_STRING, ID_MOOD_SAD, Text(IDS_SAD));
    static const UINT moods[] = {ID_MOOD_NORMAL, ID_MOOD_HAPPY, ID_MOOD_ANGRY, ID_MOOD_SAD};
    // Moods count from 1 and the array from 0, so mood 3 checks moods[2], Angry. Checking a mood
    // that was not listed has no effect.
    for (int i = 0; i < 4; ++i)
        ::CheckMenuItem(popup, moods[i], MF_BYCOMMAND | (s.mood == i + 1 ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

BOOL InsertMenuBarPopup(HMENU bar, UINT menuId, int position) {
    HMENU loaded = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!loaded) return FALSE;
    // The title belongs to the item in the loaded menu, so it is read before that item is removed.
    char title[128] = {};
    ::GetMenuStringA(loaded, 0, title, sizeof title, MF_BYPOSITION);
    HMENU popup = ::GetSubMenu(loaded, 0);
    BOOL ok = FALSE;
    if (popup) {
        // The popup moves into the bar; the emptied resource menu goes.
        ::RemoveMenu(loaded, 0, MF_BYPOSITION);
        // RemoveMenu detached the popup without destroying it. On success the bar owns it; on
        // failure nothing does, so it is destroyed here.
        ok = ::InsertMenuA(bar, position, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)popup, title);
        if (!ok) ::DestroyMenu(popup);
    }
    ::DestroyMenu(loaded);
    return ok;
}

// DeleteMenu also destroys the popup's handle, so a menu that comes back is loaded from the
// resource again.
void DeleteMenuBarPopup(HMENU bar, int position) { ::DeleteMenu(bar, position, MF_BYPOSITION); }

void SwitchAuditoriumMenus(HMENU bar, BOOL auditorium) {
    if (!bar) return;
    if (auditorium) {
        DeleteMenuBarPopup(bar, kMenuBarRoomPosition);
        // The same position again: the first deletion moved the second popup into it. Call this
        // only when the auditorium state really changes, as a repeat would delete a neighbouring
        // menu.
        DeleteMenuBarPopup(bar, kMenuBarRoomPosition);
        InsertMenuBarPopup(bar, kAuditoriumMenuId, kMenuBarRoomPosition);
    } else {
        DeleteMenuBarPopup(bar, kMenuBarRoomPosition);
        InsertMenuBarPopup(bar, kGamesMenuId, kMenuBarRoomPosition);
        // Inserted last at the same position, Tours pushes Games one place to the right, giving
        // Tours at 4 and Games at 5.
        InsertMenuBarPopup(bar, kToursMenuId, kMenuBarRoomPosition);
    }
}

void PrepareMenuPopup(HMENU popup, UINT index, const CMenuState& s) {
    if (!popup) return;
    if (s.started) PrepareRoomItems(popup, s);
    if (index == 0) {
        ::DeleteMenu(popup, ID_FILE_BACK_TO_ORB, MF_BYCOMMAND);
        ::DeleteMenu(popup, ID_RETURN_TO_ORB, MF_BYCOMMAND);
        if (s.directoryMode) ::DeleteMenu(popup, ID_APP_EXIT_ALL, MF_BYCOMMAND);
    }
    SetItemText(popup, ID_VIEW_ORB_CLASSIC, IDS_TEXT_ONLY);
    // The auditorium bar has one popup where the other has two, so the menus after it sit one
    // position lower.
    UINT toolsIndex = s.auditorium ? 5 : 6;
    if (index == toolsIndex) {
        // Type 272 gets the broadcast item, 273 event management, and 274 both.
        KeepItem(popup, ID_TOOLS_BROADCAST, IDS_BROADCAST, s.personType == 272 || s.personType == 274);
        KeepItem(popup, ID_TOOLS_EVENT_MANAGEMENT, IDS_EVENT_MANAGEMENT, s.personType == 273 || s.personType == 274);
    }
    if (index == kMenuBarRoomPosition && s.auditorium) {
        BOOL staff = s.personType == 273 || s.personType == 274;
        // Read before KeepItem can add the item, since it tells whether this opening is the one
        // that adds it. Only then is the enter or leave item enabled; later openings leave its
        // state alone.
        BOOL hadUninvite = HasItem(popup, ID_AUDITORIUM_UNINVITE_ALL);
        KeepItem(popup, ID_AUDITORIUM_INVITEES, IDS_EVENT_INVITEE_SELECTION, staff);
        KeepItem(popup, ID_AUDITORIUM_STAGE_BACKGROUND, IDS_SLIDE_SHOW, staff);
        KeepItem(popup, ID_AUDITORIUM_UNINVITE_ALL, IDS_UNINVITE_ALL_GUESTS, staff);
        if (staff && !hadUninvite) Enable(popup, ID_GO_ENTER_LEAVE_ROOM, TRUE);
    }
    // Position 3 lies before the swapped menus, so it holds for both bars.
    if (index == 3) PrepareAvatarsMenu(popup, s);
}
