#ifndef STAND_IN_EXIT_H
#define STAND_IN_EXIT_H

// The exit codes of the verbs that act on a window, and the line each
// failure writes on the error output, so a test tells the program's doing
// (its window went, its queue refused) from the stand-in's own failure
// (Wine did not start it, it ended without a word), which it may try again.
#include <windows.h>

enum StandInExit {
    StandInDone = 0,
    StandInGone = 1,     // "VERB: window NAME is gone" (or was never there)
    StandInUsage = 2,    // the arguments name no window
    StandInRefused = 3,  // "VERB: window NAME refused message 0xMSG (error N)"
};

// Posts the message (lParam 0) to the window and says why it failed: gone
// when the window is no more, else refused.
int PostTo(HWND wnd, UINT message, WPARAM wParam, const char* verb, const char* name);

#endif
