// The main window's private messages, each numbered here once for every
// folder that posts one. Each says only "look in the slot I filled": a post
// another program makes finds its slot empty and does nothing.
#pragma once

enum {
    WM_ZU_ZOOM_INTO_PLACE = 0x500,
    WM_ZU_ROOM_FULL = 0x502,
    // The Room is Full dialog's Places button (lParam 2): the start page.
    WM_ZU_GO_TO_START_PAGE = 0x503,
    WM_ZU_RECONNECT = 0x506,
    // The DDE commands queued while a place was entered or left.
    WM_ZU_RUN_DDE_COMMANDS = 0x507,
    WM_ZU_FILE_PREVIEW = 0x508,
    WM_ZU_IDLE = 0x509,
    WM_ZU_PROGRAM_REQUEST = 0x50a,
    // Work a callback put off (RunOutsideCallback, a community switch).
    WM_ZU_RUN_PUT_OFF = 0x50c,
    // wParam: the number of a group menu whose loop has ended.
    WM_ZU_GROUP_MENU_ENDED = 0x50d,
};
