#ifndef PINGWELL_PW_MESSAGE_BOX_H
#define PINGWELL_PW_MESSAGE_BOX_H

// Every message box of the tracker's engine: plain, OK button, the
// program's title as caption. On the target it goes through the
// framework's one message-box function (which tests can answer); on the
// host a test may install a hook, else the box is answered OK at once.
// Inside an event of the protocol library the box is shown once the event
// has returned (PwLibraryEvents.h), and the call answers OK at once.
#include <string>

enum { PwIdOk = 1, PwIdCancel = 2 };

int PwMessageBox(const std::string& text);

typedef int (*PwMessageBoxHook)(const std::string& caption, const std::string& text);
// Returns the hook installed before; null restores the ordinary box.
PwMessageBoxHook PwSetMessageBoxHook(PwMessageBoxHook hook);

#endif
