#ifndef ZUCHAT_SECOND_START_H
#define ZUCHAT_SECOND_START_H

// A command line handed over by WM_COPYDATA is the user's own only when a
// second start of this very program sent it: any other window may send the
// same record.
#include <windows.h>

// The sender window a record names belongs to another process, and that
// process runs this program's own executable (compared as full long paths,
// without regard to case). A missing window, one of this process (any
// sender may name our own windows) or one whose process cannot be asked is
// not.
bool IsSecondStartWindow(HWND sender);

// The window belongs to a process that runs the directory program of this
// program's own folder ("ZuDirectory.exe" beside our executable, the one
// CZuChatApp::OpenDirectory starts). Another process's window of the same
// class is not: the class name is anybody's to take.
bool IsOwnDirectoryWindow(HWND window);

// A message-only window of this process to name as the sender of the
// hand-over; destroyed by the caller.
HWND CreateHandOverSender();

#endif
