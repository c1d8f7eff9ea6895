// The program's entry point; the application object (PresenceAppWin32.cpp,
// in the frame library) does the rest.
#include "PresenceApp.h"

CPresenceApp* PwTheApp();

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    // Referencing the application object links it in.
    if (!PwTheApp()) return 1;
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
