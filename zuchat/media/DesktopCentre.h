#ifndef ZUCHAT_DESKTOP_CENTRE_H
#define ZUCHAT_DESKTOP_CENTRE_H

// Small dialogs of the conversation flow open in the middle of the desktop's
// work area, wherever the main window stands.
#include <windows.h>

inline void ZuCentreOnDesktop(HWND wnd) {
    RECT mine, area;
    if (!::GetWindowRect(wnd, &mine) || !::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return;
    const int x = area.left + ((area.right - area.left) - (mine.right - mine.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (mine.bottom - mine.top)) / 2;
    ::SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

#endif
