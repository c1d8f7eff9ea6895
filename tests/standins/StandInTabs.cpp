// "standin tabs HANDLE": the tabs of a tab row (the window of that
// hexadecimal handle) as the row answers the tab queries, one a line:
//
//   INDEX<TAB>LEFT,TOP,RIGHT,BOTTOM<TAB>CURRENT<TAB>CAPTION
//
// The rectangle is in screen coordinates; CURRENT is 1 for the selected
// tab. The count and the current tab come from the tab control's queries,
// the rectangle and the caption one value a query (TabRowFields.h): the
// row writes nothing through an address another program names.
//
// Answers 0 when done, 1 when the window is not there or answers no tab
// query.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TabRowFields.h"

namespace {

const UINT kAnswerMs = 10000;
const int kCaptionBytes = 256;

bool Ask(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(wnd, message, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result)) return false;
    *answer = (LRESULT)result;
    return true;
}

// One field of a tab; false when the row did not answer or has no such field.
bool Field(HWND wnd, int tab, LPARAM field, LRESULT* value) {
    return Ask(wnd, ZU_WM_TABFIELD, (WPARAM)tab, field, value) && *value != -1;
}

}  // namespace

int ListTabs(const char* handle) {
    HWND wnd = (HWND)(ULONG_PTR)std::strtoul(handle, nullptr, 16);
    if (!IsWindow(wnd)) return 1;
    LRESULT count = 0, current = -1;
    if (!Ask(wnd, TCM_GETITEMCOUNT, 0, 0, &count) || count <= 0) return 1;
    Ask(wnd, TCM_GETCURSEL, 0, 0, &current);
    for (int i = 0; i < (int)count; ++i) {
        LRESULT edges[4] = {}, length = 0;
        for (int e = 0; e < 4; ++e)
            if (!Field(wnd, i, ZuTabLeft + e, &edges[e])) return 1;
        if (!Field(wnd, i, ZuTabCaptionLength, &length) || length >= kCaptionBytes) return 1;
        std::string caption;
        for (LRESULT at = 0; at < length; ++at) {
            LRESULT byte = 0;
            if (!Field(wnd, i, ZuTabCaptionByte + at, &byte)) return 1;
            caption += (char)byte;
        }
        RECT rect = {(LONG)edges[0], (LONG)edges[1], (LONG)edges[2], (LONG)edges[3]};
        MapWindowPoints(wnd, nullptr, (POINT*)&rect, 2);
        std::printf("%d\t%ld,%ld,%ld,%ld\t%d\t%s\n", i, rect.left, rect.top, rect.right, rect.bottom,
                    i == (int)current ? 1 : 0, caption.c_str());
    }
    return 0;
}
