// "standin foreign CLASS LPARAM MSG...": as any other program on the
// desktop could, posts and then sends each message (wParam 0, the lParam
// given) to every window of the program that owns the top-level window of
// that class: its top-level windows and every window inside them whose
// class the program registered, and its dialogs. The system's own controls
// (status bars, edits, tooltips, DDE's windows) are left out: their
// messages are the system's, the same in every program. Sends wait a short
// while each, so a program that shows a dialog for one is not waited for.
// Prints "windows N messages M" and answers 0, or 1 when there is no such
// window.
//
// "standin forge OWNCLASS MSG LPARAM FIRST LAST SECONDS": as any program
// could, posts MSG with every wParam from FIRST to LAST (and the lParam
// given) to every top-level window of class OWNCLASS (a program's hidden
// socket window, for one), round after round for SECONDS (once when 0),
// finding the windows anew each round, so that a program started meanwhile
// gets them too. Prints "posted N".
//
// "standin closeown CLASS OWNCLASS...": posts WM_CLOSE, as any program
// could, to every window of the given classes, top-level or message-only,
// of the program that owns the top-level window of CLASS: the hidden
// windows the program holds for its whole run. Prints "closed N".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const UINT kSendMs = 300;

struct Windows {
    DWORD process;
    ULONG_PTR program;  // the module that registered the program's classes
    std::vector<HWND> found;
};

// The system's controls, whose classes some systems register in the
// program's name.
const char* const kSystemClasses[] = {"msctls_", "tooltips_class", "Sys", "ToolbarWindow", "ReBarWindow",
                                      "ComboBoxEx", "Edit", "Button", "Static", "ListBox", "ComboBox",
                                      "ComboLBox", "ScrollBar", "RichEdit", "IME", "DDEML", "OleMainThread",
                                      "Shell ", "Internet Explorer", "ATL", "#32768"};

bool Starts(const char* name, const char* const* prefixes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!_strnicmp(name, prefixes[i], std::strlen(prefixes[i]))) return true;
    return false;
}

// A window of a class the program registered, or one of its dialogs.
bool Programs(const Windows& windows, HWND wnd) {
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof name);
    if (!std::strcmp(name, "#32770")) return true;
    if (Starts(name, kSystemClasses, sizeof kSystemClasses / sizeof *kSystemClasses)) return false;
    return GetClassLongPtrA(wnd, GCLP_HMODULE) == windows.program;
}

BOOL CALLBACK AddChild(HWND wnd, LPARAM param) {
    Windows* windows = reinterpret_cast<Windows*>(param);
    if (Programs(*windows, wnd)) windows->found.push_back(wnd);
    return TRUE;
}

BOOL CALLBACK AddTop(HWND wnd, LPARAM param) {
    Windows* windows = reinterpret_cast<Windows*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    if (process != windows->process) return TRUE;
    if (Programs(*windows, wnd)) windows->found.push_back(wnd);
    EnumChildWindows(wnd, AddChild, param);
    return TRUE;
}

}  // namespace

int PostForeign(const char* className, const char* lParamText, int count, char** messages) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return 1;
    Windows windows{};
    GetWindowThreadProcessId(top, &windows.process);
    windows.program = GetClassLongPtrA(top, GCLP_HMODULE);
    EnumWindows(AddTop, (LPARAM)&windows);
    const LPARAM lParam = (LPARAM)std::strtoull(lParamText, nullptr, 0);
    for (int i = 0; i < count; ++i) {
        const UINT message = (UINT)std::strtoul(messages[i], nullptr, 0);
        for (HWND wnd : windows.found) PostMessageA(wnd, message, 0, lParam);
        for (HWND wnd : windows.found) {
            DWORD_PTR result = 0;
            if (IsWindow(wnd)) SendMessageTimeoutA(wnd, message, 0, lParam, SMTO_NORMAL, kSendMs, &result);
        }
    }
    std::printf("windows %u messages %d\n", (unsigned)windows.found.size(), count);
    return 0;
}

int PostCloseToOwn(const char* className, int count, char** ownClasses) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return 1;
    DWORD program = 0;
    GetWindowThreadProcessId(top, &program);
    unsigned closed = 0;
    for (int i = 0; i < count; ++i) {
        for (HWND parent : {HWND(nullptr), HWND_MESSAGE}) {
            for (HWND wnd = FindWindowExA(parent, nullptr, ownClasses[i], nullptr); wnd;
                 wnd = FindWindowExA(parent, wnd, ownClasses[i], nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(wnd, &process);
                if (process == program && PostMessageA(wnd, WM_CLOSE, 0, 0)) ++closed;
            }
        }
    }
    std::printf("closed %u\n", closed);
    return 0;
}

int PostForged(const char* ownClass, const char* messageText, const char* lParamText, const char* firstText,
               const char* lastText, const char* secondsText) {
    const UINT message = (UINT)std::strtoul(messageText, nullptr, 0);
    const LPARAM lParam = (LPARAM)std::strtoul(lParamText, nullptr, 0);
    const WPARAM first = (WPARAM)std::strtoul(firstText, nullptr, 0);
    const WPARAM last = (WPARAM)std::strtoul(lastText, nullptr, 0);
    const DWORD until = GetTickCount() + (DWORD)std::strtoul(secondsText, nullptr, 0) * 1000;
    unsigned long posted = 0;
    do {
        bool found = false;
        for (HWND wnd = FindWindowExA(nullptr, nullptr, ownClass, nullptr); wnd;
             wnd = FindWindowExA(nullptr, wnd, ownClass, nullptr)) {
            found = true;
            for (WPARAM w = first; w <= last; ++w)
                if (PostMessageA(wnd, message, w, lParam)) ++posted;
        }
        // A round of a few every 20 ms: a steady stream all through a
        // sign-on that leaves the program's own messages their turn, however
        // busy the machine (a queue flooded faster than its program runs
        // holds back any program, and shows nothing of what is tested).
        Sleep(20);
    } while ((LONG)(until - GetTickCount()) > 0);
    std::printf("posted %lu\n", posted);
    return 0;
}
