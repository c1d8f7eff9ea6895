#ifndef ZUCHAT_CHAT_DIALOG_PLACEMENT_H
#define ZUCHAT_CHAT_DIALOG_PLACEMENT_H

#include <windows.h>

// Gives the window the outer size that holds a client area of that size
// under its own styles, centred on the screen. For dialogs that lay out
// their controls themselves and so know only the client size they need.
void ZuSizeAndCentreForClient(HWND window, int clientWidth, int clientHeight);

#endif
