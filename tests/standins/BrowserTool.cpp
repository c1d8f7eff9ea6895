// Reads and drives the chat client's page browser from outside, as a user
// would see and use it:
//
//   browsertool text CLASS ID        the text of the first descendant ID of
//                                    the top-level window of CLASS
//   browsertool items CLASS ID       a combo box's list: the length of each
//                                    entry, one a line (the texts do not
//                                    cross to another process)
//   browsertool enter CLASS ID TEXT  types TEXT into the combo box ID and
//                                    presses its dialog's default button (what
//                                    Enter in the box does)
//   browsertool type CLASS ID TEXT   types TEXT into the combo box ID and
//                                    presses Enter in it
//   browsertool caption CLASS        the window text of the window of CLASS
//   browsertool command CLASS ID     posts WM_COMMAND ID to the window of CLASS
//   browsertool key CLASS ID VK      presses and releases a key in the
//                                    descendant ID (0: the window itself)
//   browsertool click CLASS ID       clicks the descendant button ID
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const UINT kAnswerMs = 60000;

struct Search {
    int id;
    HWND found;
    HWND visible;
};

BOOL CALLBACK FindProc(HWND wnd, LPARAM param) {
    Search* search = (Search*)param;
    if (GetDlgCtrlID(wnd) != search->id) return TRUE;
    if (!search->found) search->found = wnd;
    if (IsWindowVisible(wnd)) {
        search->visible = wnd;
        return FALSE;
    }
    return TRUE;
}

// The descendant with that id the user sees (several pages may hold one
// each), else the first.
HWND Descendant(const char* className, int id) {
    HWND top = FindWindowA(className, nullptr);
    if (!top) return nullptr;
    Search search = {id, nullptr, nullptr};
    EnumChildWindows(top, FindProc, (LPARAM)&search);
    return search.visible ? search.visible : search.found;
}

bool Text(HWND wnd, std::string* out) {
    char text[2048] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(wnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, kAnswerMs, &result)) return false;
    *out = text;
    return true;
}

void Key(HWND wnd, UINT vk) {
    const UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageA(wnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(wnd, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && !std::strcmp(argv[1], "text")) {
        HWND wnd = Descendant(argv[2], (int)std::strtol(argv[3], nullptr, 0));
        std::string text;
        if (!wnd || !Text(wnd, &text)) return 1;
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "items")) {
        HWND combo = Descendant(argv[2], (int)std::strtol(argv[3], nullptr, 0));
        if (!combo) return 1;
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            std::printf("%ld\n", (long)SendMessageA(combo, CB_GETLBTEXTLEN, i, 0));
        return 0;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "enter")) {
        HWND combo = Descendant(argv[2], (int)std::strtol(argv[3], nullptr, 0));
        if (!combo) return 1;
        HWND edit = GetWindow(combo, GW_CHILD);
        HWND target = edit ? edit : combo;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(target, WM_SETTEXT, 0, (LPARAM)argv[4], SMTO_NORMAL, kAnswerMs, &result);
        HWND dialog = GetParent(combo);
        const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(defId) != DC_HASDEFID) return 1;
        const int id = LOWORD(defId);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
        return 0;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "type")) {
        HWND combo = Descendant(argv[2], (int)std::strtol(argv[3], nullptr, 0));
        if (!combo) return 1;
        HWND edit = GetWindow(combo, GW_CHILD);
        HWND target = edit ? edit : combo;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(target, WM_SETTEXT, 0, (LPARAM)argv[4], SMTO_NORMAL, kAnswerMs, &result);
        Key(target, VK_RETURN);
        return 0;
    }
    if (argc >= 3 && !std::strcmp(argv[1], "caption")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        std::string text;
        if (!wnd || !Text(wnd, &text)) return 1;
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "command")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        return wnd && PostMessageA(wnd, WM_COMMAND, (WPARAM)std::strtoul(argv[3], nullptr, 0), 0) ? 0 : 1;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "key")) {
        const int id = (int)std::strtol(argv[3], nullptr, 0);
        HWND wnd = id ? Descendant(argv[2], id) : FindWindowA(argv[2], nullptr);
        if (!wnd) return 1;
        Key(wnd, (UINT)std::strtoul(argv[4], nullptr, 0));
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "click")) {
        HWND wnd = Descendant(argv[2], (int)std::strtol(argv[3], nullptr, 0));
        if (!wnd) return 1;
        HWND parent = GetParent(wnd);
        PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(wnd), BN_CLICKED), (LPARAM)wnd);
        return 0;
    }
    std::fprintf(stderr, "browsertool: unknown command\n");
    return 2;
}
