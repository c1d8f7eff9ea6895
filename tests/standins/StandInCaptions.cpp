// Verbs that find a top-level window by its caption (dialogs have no class
// of their own) and read or drive its children, and that read the
// notification area Wine shows when the display has no tray manager:
//
//   standin caption TITLE          exit 0 (and the handle) when a visible
//                                  top-level window has that caption
//   standin children TITLE         one line per child:
//                                  ID<TAB>CLASS<TAB>TEXT<TAB>ENABLED<TAB>VISIBLE
//   standin settext TITLE ID TEXT  sets the text of child ID
//   standin press TITLE ID         presses button ID (as a click would)
//   standin setcheck TITLE ID 0|1  checks or clears check box ID
//   standin select TITLE ID INDEX  selects line INDEX of list box ID and
//                                  tells the dialog, as a click would
//   standin titles PREFIX          every visible top-level window whose
//                                  caption begins with PREFIX: HANDLE<TAB>TITLE
//   standin threadstate TITLE      the active, focus and capture windows of
//                                  that window's thread, and its GUI flags
//   standin lines TITLE ID         the lines of list box ID, one a line
//   standin childrect TITLE ID     child ID's rectangle on the screen:
//                                  LEFT,TOP,RIGHT,BOTTOM
//   standin trayicons              the number of icon cells of Wine's
//                                  "Wine System Tray" window, then one line
//                                  per cell: LEFT,TOP,RIGHT,BOTTOM (screen)
//   standin exstyle CLASS          the extended style of the window, hex
//   standin rect CLASS             its rectangle: LEFT,TOP,RIGHT,BOTTOM
//   standin active CLASS           exit 0 when the window of CLASS is the
//                                  active window of its program's thread
//   standin message TITLE MSG WPARAM   sends the message (numbers) to that
//                                  window and prints the answer
//   standin titled PREFIX          the whole caption of a visible top-level
//                                  window whose caption begins with PREFIX
//                                  (exit 1 when there is none)
//   standin captioned TITLE        every top-level window of exactly that
//                                  caption, shown or hidden (a box being
//                                  made or ended is hidden):
//                                  HANDLE<TAB>CLASS<TAB>VISIBLE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT kAnswerMs = 60000;
// How long "press" waits for its button to be there and enabled.
const DWORD kPressWaitMs = 15000;

struct CaptionSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindCaptionProc(HWND wnd, LPARAM param) {
    auto* search = (CaptionSearch*)param;
    char text[512] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (IsWindowVisible(wnd) && !std::strcmp(text, search->caption)) {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintTitleProc(HWND wnd, LPARAM param) {
    const char* prefix = (const char*)param;
    char text[512] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (IsWindowVisible(wnd) && !std::strncmp(text, prefix, std::strlen(prefix)))
        std::printf("%lx\t%s\n", (unsigned long)(ULONG_PTR)wnd, text);
    return TRUE;
}

BOOL CALLBACK PrintCaptionedProc(HWND wnd, LPARAM param) {
    char text[512] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (std::strcmp(text, (const char*)param)) return TRUE;
    char className[128] = {};
    GetClassNameA(wnd, className, sizeof className);
    std::printf("%lx\t%s\t%d\n", (unsigned long)(ULONG_PTR)wnd, className, IsWindowVisible(wnd) ? 1 : 0);
    return TRUE;
}

HWND FindByCaption(const char* caption) {
    CaptionSearch search{caption, nullptr};
    EnumWindows(FindCaptionProc, (LPARAM)&search);
    return search.found;
}

BOOL CALLBACK FindPrefixProc(HWND wnd, LPARAM param) {
    auto* search = (CaptionSearch*)param;
    char text[512] = {};
    GetWindowTextA(wnd, text, sizeof text);
    if (IsWindowVisible(wnd) && !std::strncmp(text, search->caption, std::strlen(search->caption))) {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindByCaptionPrefix(const char* prefix) {
    CaptionSearch search{prefix, nullptr};
    EnumWindows(FindPrefixProc, (LPARAM)&search);
    return search.found;
}

std::string Flat(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) out += (*p == '\t' || *p == '\n' || *p == '\r') ? ' ' : *p;
    return out;
}

BOOL CALLBACK PrintChildProc(HWND wnd, LPARAM) {
    char className[128] = {};
    GetClassNameA(wnd, className, sizeof className);
    char text[1024] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(wnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, kAnswerMs, &ignored);
    std::printf("%d\t%s\t%s\t%d\t%d\n", GetDlgCtrlID(wnd), className, Flat(text).c_str(),
                IsWindowEnabled(wnd) ? 1 : 0, IsWindowVisible(wnd) ? 1 : 0);
    return TRUE;
}

struct TrayCells {
    std::vector<RECT> cells;
};

BOOL CALLBACK TrayCellProc(HWND wnd, LPARAM param) {
    char className[128] = {};
    GetClassNameA(wnd, className, sizeof className);
    if (!std::strcmp(className, "__winex11_tray_icon")) {
        RECT r = {};
        GetWindowRect(wnd, &r);
        ((TrayCells*)param)->cells.push_back(r);
    }
    return TRUE;
}

int TrayIcons() {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    TrayCells cells;
    if (tray && IsWindowVisible(tray)) EnumChildWindows(tray, TrayCellProc, (LPARAM)&cells);
    std::printf("%u\n", (unsigned)cells.cells.size());
    for (const RECT& r : cells.cells) std::printf("%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

}  // namespace

// -1 when the verb is not one of these.
int StandInCaptionVerb(int argc, char** argv) {
    if (argc < 2) return -1;
    const std::string verb = argv[1];
    if (verb == "trayicons") return TrayIcons();
    if (argc < 3) return -1;
    if (verb == "caption") {
        HWND wnd = FindByCaption(argv[2]);
        if (!wnd) return 1;
        std::printf("%lx\n", (unsigned long)(ULONG_PTR)wnd);
        return 0;
    }
    if (verb == "titles") {
        EnumWindows(PrintTitleProc, (LPARAM)argv[2]);
        return 0;
    }
    if (verb == "threadstate") {
        // The input state of the thread of the window of that caption:
        // active, focus and capture windows, and whether a menu or a move
        // loop runs ("0" where none), for a check's message.
        HWND wnd = FindByCaption(argv[2]);
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!wnd || !GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info)) return 1;
        std::printf("active %lx focus %lx capture %lx flags %lx\n", (unsigned long)(ULONG_PTR)info.hwndActive,
                    (unsigned long)(ULONG_PTR)info.hwndFocus, (unsigned long)(ULONG_PTR)info.hwndCapture,
                    (unsigned long)info.flags);
        return 0;
    }
    if (verb == "captioned") {
        EnumWindows(PrintCaptionedProc, (LPARAM)argv[2]);
        return 0;
    }
    if (verb == "children") {
        HWND wnd = FindByCaption(argv[2]);
        if (!wnd) return 1;
        EnumChildWindows(wnd, PrintChildProc, 0);
        return 0;
    }
    if (verb == "active") {
        HWND wnd = FindWindowA(argv[2], nullptr);
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return wnd && GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info) && info.hwndActive == wnd ? 0 : 1;
    }
    if (verb == "exstyle" || verb == "rect") {
        HWND wnd = FindWindowA(argv[2], nullptr);
        if (!wnd) return 1;
        if (verb == "exstyle") {
            std::printf("%lx\n", (unsigned long)GetWindowLongA(wnd, GWL_EXSTYLE));
        } else {
            RECT r = {};
            GetWindowRect(wnd, &r);
            std::printf("%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
        }
        return 0;
    }
    if (argc >= 5 && verb == "settext") {
        // Says on the error output why the text was not set, so a test
        // that fails here tells which it was.
        HWND wnd = FindByCaption(argv[2]);
        if (!wnd) {
            std::fprintf(stderr, "settext: no shown window captioned '%s'\n", argv[2]);
            return 1;
        }
        HWND child = GetDlgItem(wnd, (int)std::strtol(argv[3], nullptr, 0));
        if (!child) {
            std::fprintf(stderr, "settext: window '%s' has no control %s\n", argv[2], argv[3]);
            return 1;
        }
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutA(child, WM_SETTEXT, 0, (LPARAM)argv[4], SMTO_NORMAL, kAnswerMs, &ignored)) {
            std::fprintf(stderr, "settext: control %s of '%s' did not answer (error %lu)\n", argv[3], argv[2],
                         (unsigned long)GetLastError());
            return 1;
        }
        return 0;
    }
    if (argc >= 5 && verb == "setcheck") {
        HWND wnd = FindByCaption(argv[2]);
        HWND box = wnd ? GetDlgItem(wnd, (int)std::strtol(argv[3], nullptr, 0)) : nullptr;
        DWORD_PTR ignored = 0;
        return box && SendMessageTimeoutA(box, BM_SETCHECK, std::atoi(argv[4]) ? BST_CHECKED : BST_UNCHECKED, 0,
                                          SMTO_NORMAL, kAnswerMs, &ignored)
                   ? 0
                   : 1;
    }
    if (argc >= 5 && verb == "select") {
        HWND wnd = FindByCaption(argv[2]);
        const int id = (int)std::strtol(argv[3], nullptr, 0);
        HWND list = wnd ? GetDlgItem(wnd, id) : nullptr;
        DWORD_PTR selected = (DWORD_PTR)LB_ERR;
        if (!list || !SendMessageTimeoutA(list, LB_SETCURSEL, (WPARAM)std::atoi(argv[4]), 0, SMTO_NORMAL, kAnswerMs,
                                          &selected) ||
            (LRESULT)selected == LB_ERR)
            return 1;
        return PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)list) ? 0 : 1;
    }
    if (argc >= 4 && (verb == "lines" || verb == "childrect")) {
        HWND wnd = FindByCaption(argv[2]);
        HWND child = wnd ? GetDlgItem(wnd, (int)std::strtol(argv[3], nullptr, 0)) : nullptr;
        if (!child) return 1;
        if (verb == "childrect") {
            RECT r = {};
            GetWindowRect(child, &r);
            std::printf("%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
            return 0;
        }
        DWORD_PTR count = 0;
        SendMessageTimeoutA(child, LB_GETCOUNT, 0, 0, SMTO_NORMAL, kAnswerMs, &count);
        for (int i = 0; i < (int)count; ++i) {
            DWORD_PTR length = 0;
            SendMessageTimeoutA(child, LB_GETTEXTLEN, i, 0, SMTO_NORMAL, kAnswerMs, &length);
            if ((LRESULT)length == LB_ERR || length > 1000) continue;
            // Read as wide text: the list box may live in another process,
            // where only the wide message is carried over faithfully.
            wchar_t wide[1024] = {};
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(child, LB_GETTEXT, i, (LPARAM)wide, SMTO_NORMAL, kAnswerMs, &ignored);
            char text[2048] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            std::printf("%s\n", Flat(text).c_str());
        }
        return 0;
    }
    if (argc >= 4 && verb == "press") {
        // As a user waits for a button to be offered: the program may
        // enable it only once it has taken the text typed just before.
        const int id = (int)std::strtol(argv[3], nullptr, 0);
        HWND wnd = nullptr, button = nullptr;
        for (DWORD start = GetTickCount(); GetTickCount() - start < kPressWaitMs; Sleep(50)) {
            wnd = FindByCaption(argv[2]);
            button = wnd ? GetDlgItem(wnd, id) : nullptr;
            if (button && IsWindowEnabled(button)) break;
        }
        // Says why on the error output, so that a test that fails here
        // tells which it was.
        if (!wnd) std::fprintf(stderr, "press: no shown window captioned '%s'\n", argv[2]);
        else if (!button) std::fprintf(stderr, "press: window '%s' has no control %s\n", argv[2], argv[3]);
        else if (!IsWindowEnabled(button))
            std::fprintf(stderr, "press: control %s of '%s' stays disabled\n", argv[3], argv[2]);
        if (!button || !IsWindowEnabled(button)) return 1;
        if (!PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button)) {
            std::fprintf(stderr, "press: '%s' took no message (error %lu)\n", argv[2], (unsigned long)GetLastError());
            return 1;
        }
        return 0;
    }
    if (argc >= 5 && verb == "message") {
        HWND wnd = FindByCaption(argv[2]);
        DWORD_PTR answer = 0;
        if (!wnd || !SendMessageTimeoutA(wnd, (UINT)std::strtoul(argv[3], nullptr, 0),
                                         (WPARAM)std::strtoul(argv[4], nullptr, 0), 0, SMTO_NORMAL, kAnswerMs, &answer))
            return 1;
        std::printf("%ld\n", (long)answer);
        return 0;
    }
    if (verb == "titled") {
        HWND wnd = FindByCaptionPrefix(argv[2]);
        if (!wnd) return 1;
        char text[512] = {};
        GetWindowTextA(wnd, text, sizeof text);
        std::printf("%s\n", text);
        return 0;
    }
    return -1;
}
