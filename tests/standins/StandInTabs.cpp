// "standin tabs HANDLE": the tabs of a tab control (the window of that
// hexadecimal handle) as the control answers the tab queries, one a line:
//
//   INDEX<TAB>LEFT,TOP,RIGHT,BOTTOM<TAB>CURRENT<TAB>CAPTION
//
// The rectangle is in screen coordinates; CURRENT is 1 for the selected
// tab. The control's answers are pointers into its own process, so the
// records it fills are lent to it there and read back.
//
// Answers 0 when done, 1 when the window is not there or answers no tab
// query.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const UINT kAnswerMs = 10000;
const int kCaptionBytes = 256;

// A block lent to another process for one query's answer.
struct Lent {
    HANDLE process = nullptr;
    char* base = nullptr;
    ~Lent() {
        if (base) VirtualFreeEx(process, base, 0, MEM_RELEASE);
        if (process) CloseHandle(process);
    }
};

bool Ask(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(wnd, message, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result)) return false;
    *answer = (LRESULT)result;
    return true;
}

}  // namespace

int ListTabs(const char* handle) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    LRESULT count = 0, current = -1;
    if (!Ask(wnd, TCM_GETITEMCOUNT, 0, 0, &count) || count <= 0) return 1;
    Ask(wnd, TCM_GETCURSEL, 0, 0, &current);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    Lent lent;
    lent.process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!lent.process) return 1;
    // One block: the rectangle, the item record and its caption buffer.
    const SIZE_T size = sizeof(RECT) + sizeof(TCITEMA) + kCaptionBytes;
    lent.base = (char*)VirtualAllocEx(lent.process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (!lent.base) return 1;
    char* remoteRect = lent.base;
    char* remoteItem = remoteRect + sizeof(RECT);
    char* remoteCaption = remoteItem + sizeof(TCITEMA);
    for (int i = 0; i < (int)count; ++i) {
        RECT rect = {};
        LRESULT ok = FALSE;
        if (!Ask(wnd, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)remoteRect, &ok) || !ok ||
            !ReadProcessMemory(lent.process, remoteRect, &rect, sizeof rect, nullptr))
            return 1;
        MapWindowPoints(wnd, nullptr, (POINT*)&rect, 2);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = remoteCaption;
        item.cchTextMax = kCaptionBytes;
        char caption[kCaptionBytes] = {};
        if (!WriteProcessMemory(lent.process, remoteItem, &item, sizeof item, nullptr) ||
            !Ask(wnd, TCM_GETITEMA, (WPARAM)i, (LPARAM)remoteItem, &ok) || !ok ||
            !ReadProcessMemory(lent.process, remoteCaption, caption, sizeof caption - 1, nullptr))
            return 1;
        std::printf("%d\t%ld,%ld,%ld,%ld\t%d\t%s\n", i, rect.left, rect.top, rect.right, rect.bottom,
                    i == (int)current ? 1 : 0, caption);
    }
    return 0;
}
