#include "AfxMessageWindow.h"

#include "TmyOwnedWindow.h"

namespace {

// Every message window runs through here: a close from outside is refused
// for all of them in one place, and the rest goes to the procedure the
// window was made with, kept in its extra bytes.
LRESULT CALLBACK MessageWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(wnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (TmyIsOutsideClose(message, wParam)) return 0;
    WNDPROC proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(wnd, 0));
    if (!proc) return ::DefWindowProcA(wnd, message, wParam, lParam);
    return ::CallWindowProcA(proc, wnd, message, wParam, lParam);
}

}  // namespace

HWND AfxCreateMessageWindow(const char* className, WNDPROC proc) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA type = {};
    type.lpfnWndProc = MessageWindowProc;
    type.cbWndExtra = sizeof(LONG_PTR);
    type.hInstance = instance;
    type.lpszClassName = className;
    ::RegisterClassA(&type);
    return ::CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                             reinterpret_cast<void*>(proc));
}
