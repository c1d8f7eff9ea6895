#include "UiTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TmyLogLine.h"

namespace {
const char kUiLogVariable[] = "ZUCHAT_UI_LOG";
}

bool ZuUiTraceOn() {
    const char* path = std::getenv(kUiLogVariable);
    return path && *path;
}

void ZuUiTrace(const char* format, ...) {
    const char* path = std::getenv(kUiLogVariable);
    if (!path || !*path) return;
    // Whole, however long: the people list's rows of a crowded place run
    // to many kilobytes and a reader wants the last of them.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(length > 0 ? (size_t)length : 0, '\0');
    if (length > 0) std::vsnprintf(&line[0], line.size() + 1, format, again);
    va_end(again);
    TmyAppendLogLine(kUiLogVariable, line);
}

namespace {

// The item a menu loop moved to: a command by its id, a popup by its
// position in its menu, "none" when the loop closed its menus.
void TraceMenuSelection(WPARAM wParam, LPARAM lParam) {
    const UINT flags = HIWORD(wParam);
    if (flags == 0xFFFF && !lParam)
        ZuUiTrace("menuselect none");
    else if (flags & MF_POPUP)
        ZuUiTrace("menuselect popup:%u", (unsigned)LOWORD(wParam));
    else
        ZuUiTrace("menuselect %u", (unsigned)LOWORD(wParam));
}

// After the owner's WM_INITMENUPOPUP: the states its update handlers set.
// Around them the loop that takes the keys while a menu is dropped, and
// the item each key moved to, so that a reader can tell a key's effect
// before it sends the next.
LRESULT CALLBACK TraceMenuPopup(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
    if (code == HC_ACTION && call && call->message == WM_ENTERMENULOOP) ZuUiTrace("menuloop enter");
    if (code == HC_ACTION && call && call->message == WM_EXITMENULOOP) ZuUiTrace("menuloop exit");
    if (code == HC_ACTION && call && call->message == WM_MENUSELECT) TraceMenuSelection(call->wParam, call->lParam);
    if (code == HC_ACTION && call && call->message == WM_INITMENUPOPUP && !HIWORD(call->lParam)) {
        HMENU menu = (HMENU)call->wParam;
        std::string line = "menu";
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
            info.dwTypeData = text;
            info.cch = sizeof text - 1;
            if (!::GetMenuItemInfoA(menu, (UINT)i, TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
            line += " ";
            line += info.hSubMenu ? std::string("popup") : std::to_string(info.wID);
            line += (info.fState & MFS_GRAYED) ? ":g" : ":e";
            if (info.fState & MFS_CHECKED) line += "c";
            line += ":";
            // The text up to its shortcut, blanks as '_'.
            for (const char* c = text; *c && *c != '\t'; ++c) line += *c == ' ' ? '_' : *c;
        }
        ZuUiTrace("%s", line.c_str());
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ZuTraceMenus() {
    const char* path = std::getenv(kUiLogVariable);
    if (!path || !*path) return;
    ::SetWindowsHookExA(WH_CALLWNDPROCRET, TraceMenuPopup, nullptr, ::GetCurrentThreadId());
}
