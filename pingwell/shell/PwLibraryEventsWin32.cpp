#include <windows.h>

#include "PwLibraryEvents.h"

namespace {

const UINT kRunWaitingWork = WM_APP + 1;

LRESULT CALLBACK WorkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message carries nothing: whatever posts it only runs what waits.
    if (message == kRunWaitingWork) {
        PwRunWaitingWork();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window of the thread that runs the program's windows (the
// only thread the library delivers on), made at the first post.
HWND WorkWindow() {
    static HWND window = nullptr;
    if (window && ::IsWindow(window)) return window;
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA type = {};
    type.lpfnWndProc = WorkWindowProc;
    type.hInstance = instance;
    type.lpszClassName = "PingwellWaitingWork";
    ::RegisterClassA(&type);
    window = ::CreateWindowExA(0, type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    return window;
}

}  // namespace

bool PwHasWorkQueue() { return true; }

bool PwPostWaitingWork() {
    HWND window = WorkWindow();
    return window && ::PostMessageA(window, kRunWaitingWork, 0, 0);
}
