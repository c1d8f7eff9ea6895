// "standin windows CLASS": one line per window of the top-level window of
// CLASS, its descendants and the pop-ups it owns, so whole-program tests
// can read real windows from outside:
//
//   HANDLE<TAB>PARENT<TAB>CLASS<TAB>TEXT<TAB>LEFT,TOP,RIGHT,BOTTOM<TAB>VISIBLE
//
// Handles are hexadecimal; PARENT is the parent (or, for owned pop-ups, the
// owner); the rectangle is in screen coordinates; VISIBLE is 1 when the
// window and all its ancestors are visible. Tabs and line breaks in texts
// are written as \t and \n.
//
// "standin command HANDLE ID" posts WM_COMMAND ID to the window of that
// (hexadecimal) handle, as its menu would; a failure exits with the code
// and line of StandInExit.h. "standin closewin HANDLE" posts it WM_CLOSE,
// as its close box would.
//
// "standin chars HANDLE ID TEXT" empties the edit control ID of that window
// and types TEXT into it character by character, as keys would (each change
// is told to the dialog).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "StandInExit.h"

namespace {

std::string Escape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\t')
            out += "\\t";
        else if (*p == '\n')
            out += "\\n";
        else if (*p == '\r')
            out += "\\r";
        else
            out += *p;
    }
    return out;
}

void Print(HWND wnd, HWND parent) {
    char className[128] = {};
    GetClassNameA(wnd, className, sizeof className);
    std::vector<char> text(1024, '\0');
    GetWindowTextA(wnd, text.data(), (int)text.size());
    RECT r = {};
    GetWindowRect(wnd, &r);
    std::printf("%lx\t%lx\t%s\t%s\t%ld,%ld,%ld,%ld\t%d\n", (unsigned long)(ULONG_PTR)wnd,
                (unsigned long)(ULONG_PTR)parent, className, Escape(text.data()).c_str(), r.left, r.top, r.right,
                r.bottom, IsWindowVisible(wnd) ? 1 : 0);
}

BOOL CALLBACK PrintChild(HWND wnd, LPARAM) {
    Print(wnd, GetParent(wnd));
    return TRUE;
}

struct Owned {
    HWND top;
};

BOOL CALLBACK PrintOwned(HWND wnd, LPARAM param) {
    HWND top = ((Owned*)param)->top;
    if (wnd == top) return TRUE;
    for (HWND owner = GetWindow(wnd, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == top) {
            Print(wnd, GetWindow(wnd, GW_OWNER));
            EnumChildWindows(wnd, PrintChild, 0);
            break;
        }
    }
    return TRUE;
}

}  // namespace

int ListWindows(const char* className) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return 1;
    Print(top, nullptr);
    EnumChildWindows(top, PrintChild, 0);
    Owned owned{top};
    EnumWindows(PrintOwned, (LPARAM)&owned);
    std::fflush(stdout);
    return 0;
}

int PostCommand(const char* handle, const char* id) {
    char* end = nullptr;
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, &end, 16);
    // Callers pass a line as read, line end and all: only no digits at all
    // is no handle.
    if (end == handle) {
        std::fprintf(stderr, "command: '%s' is no window handle\n", handle);
        return StandInUsage;
    }
    if (!IsWindow(wnd)) {
        std::fprintf(stderr, "command: window %s is gone\n", handle);
        return StandInGone;
    }
    return PostTo(wnd, WM_COMMAND, (WPARAM)std::strtoul(id, nullptr, 0), "command", handle);
}

int PostTo(HWND wnd, UINT message, WPARAM wParam, const char* verb, const char* name) {
    if (PostMessageA(wnd, message, wParam, 0)) return 0;
    // The window may have gone between the look and the post: that is the
    // window's going, not a refusal.
    const DWORD error = GetLastError();
    if (!IsWindow(wnd)) {
        std::fprintf(stderr, "%s: window %s is gone\n", verb, name);
        return StandInGone;
    }
    std::fprintf(stderr, "%s: window %s refused message 0x%x (error %lu)\n", verb, name, message,
                 (unsigned long)error);
    return StandInRefused;
}

int TypeChars(const char* handle, const char* id, const char* text) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    HWND edit = IsWindow(wnd) ? GetDlgItem(wnd, (int)std::strtol(id, nullptr, 0)) : nullptr;
    if (!edit) return 1;
    DWORD_PTR result = 0;
    const UINT ms = 60000;
    SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_NORMAL, ms, &result);
    SendMessageTimeoutA(edit, WM_CLEAR, 0, 0, SMTO_NORMAL, ms, &result);
    for (const char* c = text; *c; ++c)
        if (!SendMessageTimeoutA(edit, WM_CHAR, (unsigned char)*c, 1, SMTO_NORMAL, ms, &result)) return 1;
    return 0;
}

int PostClose(const char* handle) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    return PostMessageA(wnd, WM_CLOSE, 0, 0) ? 0 : 1;
}

// "standin dialog CAPTION": the top-level window of that caption (of any
// class, owned or not: Locate and the tips have no owner) and its
// descendants, in the lines of "standin windows".
// Texts are asked of each window with WM_GETTEXT, so controls that keep
// their text themselves (a status bar's first pane) answer with it.
namespace {
void PrintAsked(HWND wnd, HWND parent) {
    char className[128] = {};
    GetClassNameA(wnd, className, sizeof className);
    std::vector<char> text(1024, '\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutA(wnd, WM_GETTEXT, text.size(), (LPARAM)text.data(), SMTO_NORMAL, 10000, &length);
    text.back() = '\0';
    RECT r = {};
    GetWindowRect(wnd, &r);
    std::printf("%lx\t%lx\t%s\t%s\t%ld,%ld,%ld,%ld\t%d\n", (unsigned long)(ULONG_PTR)wnd,
                (unsigned long)(ULONG_PTR)parent, className, Escape(text.data()).c_str(), r.left, r.top, r.right,
                r.bottom, IsWindowVisible(wnd) ? 1 : 0);
}

BOOL CALLBACK PrintAskedChild(HWND wnd, LPARAM) {
    PrintAsked(wnd, GetParent(wnd));
    return TRUE;
}
}  // namespace

int ListDialog(const char* caption) {
    HWND top = FindWindowA(nullptr, caption);
    if (!top) return 1;
    PrintAsked(top, GetWindow(top, GW_OWNER));
    EnumChildWindows(top, PrintAskedChild, 0);
    std::fflush(stdout);
    return 0;
}

// "standin puttext HANDLE TEXT": puts TEXT into that window (an edit) as
// WM_SETTEXT does.
int SetText(const char* handle, const char* text) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(wnd, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 30000, &answer) ? 0 : 1;
}

// "standin pushbutton HANDLE": a click on that button or check box (BM_CLICK).
int Press(const char* handle) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    return PostMessageA(wnd, BM_CLICK, 0, 0) ? 0 : 1;
}
