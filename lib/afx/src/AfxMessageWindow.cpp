#include "AfxMessageWindow.h"

HWND AfxCreateMessageWindow(const char* className, WNDPROC proc) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA type = {};
    type.lpfnWndProc = proc;
    type.hInstance = instance;
    type.lpszClassName = className;
    ::RegisterClassA(&type);
    return ::CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}
