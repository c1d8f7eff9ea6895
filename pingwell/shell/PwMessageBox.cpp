#include "PwMessageBox.h"

#include "PwLibraryEvents.h"
#include "PwStrings.h"

int PwShowPlatformBox(const std::string& caption, const std::string& text);

namespace {
PwMessageBoxHook g_hook = nullptr;
}

PwMessageBoxHook PwSetMessageBoxHook(PwMessageBoxHook hook) {
    PwMessageBoxHook old = g_hook;
    g_hook = hook;
    return old;
}

int PwMessageBox(const std::string& text) {
    // Inside an event of the protocol library the box waits until the
    // event has returned; it has only an OK button, so the caller goes on
    // as if it had been answered.
    if (PwMustWaitForEvent()) {
        PwOutsideLibraryEvents([text] { PwMessageBox(text); }, "box:" + text);
        return PwIdOk;
    }
    std::string caption = PwLoadString(IDS_PW_APP_NAME);
    if (g_hook) return g_hook(caption, text);
    return PwShowPlatformBox(caption, text);
}
