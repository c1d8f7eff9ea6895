// Verbs that act on windows as a user would, for the people pane's tests:
//
//   standin mouse HANDLE left|double|right|move X Y [TIMES]
//       posts the button messages of a click, a double-click or a
//       right-click, or the pointer's move, at client point X,Y to the
//       (hexadecimal) child window,
//       TIMES times in a row (all queued before the window takes the first)
//   standin dragto HANDLE X Y SCREENX SCREENY
//       posts a drag with the left button from client point X,Y of the
//       (hexadecimal) window to the screen point, as the mouse sends it
//   standin postto HANDLE MESSAGE WPARAM LPARAM
//       posts any message to a window of that handle
//   standin postclass CLASS MESSAGE WPARAM LPARAM
//       posts any message to the first top-level window of that class
//       (for example "#32768", a menu being tracked)
//
// Buttons and edits of a window found by its caption are driven by the
// caption verbs (StandInCaptions.cpp).
//
// Answers 0 when done, 1 when the window is not there.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

HWND Handle(const char* text) { return (HWND)(ULONG_PTR)std::strtoul(text, nullptr, 16); }

bool Post(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(wnd, message, wParam, lParam) != FALSE;
}

int Mouse(const char* handle, const char* kind, int x, int y, int times) {
    HWND wnd = Handle(handle);
    if (!IsWindow(wnd)) return 1;
    LPARAM point = MAKELPARAM(x, y);
    bool ok = true;
    for (int i = 0; i < times && ok; ++i) {
    if (!std::strcmp(kind, "left")) {
        ok = Post(wnd, WM_LBUTTONDOWN, MK_LBUTTON, point) && Post(wnd, WM_LBUTTONUP, 0, point);
    } else if (!std::strcmp(kind, "double")) {
        // The messages a double-click brings: down, up, double, up.
        ok = Post(wnd, WM_LBUTTONDOWN, MK_LBUTTON, point) && Post(wnd, WM_LBUTTONUP, 0, point) &&
             Post(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, point) && Post(wnd, WM_LBUTTONUP, 0, point);
    } else if (!std::strcmp(kind, "right")) {
        ok = Post(wnd, WM_RBUTTONDOWN, MK_RBUTTON, point) && Post(wnd, WM_RBUTTONUP, 0, point);
    } else if (!std::strcmp(kind, "move")) {
        ok = Post(wnd, WM_MOUSEMOVE, 0, point);
    } else {
        return 2;
    }
    }
    return ok ? 0 : 1;
}

}  // namespace

int RunInputVerb(int argc, char** argv) {
    if (argc >= 6 && !std::strcmp(argv[1], "mouse"))
        return Mouse(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argc >= 7 ? std::atoi(argv[6]) : 1);
    if (argc >= 7 && !std::strcmp(argv[1], "dragto")) {
        HWND wnd = Handle(argv[2]);
        if (!IsWindow(wnd)) return 1;
        POINT to = {std::atoi(argv[5]), std::atoi(argv[6])};
        ScreenToClient(wnd, &to);
        LPARAM from = MAKELPARAM(std::atoi(argv[3]), std::atoi(argv[4]));
        LPARAM end = MAKELPARAM((short)to.x, (short)to.y);
        return Post(wnd, WM_LBUTTONDOWN, MK_LBUTTON, from) && Post(wnd, WM_MOUSEMOVE, MK_LBUTTON, end) &&
                       Post(wnd, WM_LBUTTONUP, 0, end)
                   ? 0
                   : 1;
    }
    if (argc >= 6 && !std::strcmp(argv[1], "postto")) {
        HWND wnd = Handle(argv[2]);
        return IsWindow(wnd) && Post(wnd, (UINT)std::strtoul(argv[3], nullptr, 0),
                                     (WPARAM)std::strtoul(argv[4], nullptr, 0), (LPARAM)std::strtol(argv[5], nullptr, 0))
                   ? 0
                   : 1;
    }
    if (argc >= 6 && !std::strcmp(argv[1], "postclass")) {
        HWND wnd = FindWindowA(argv[2], nullptr);
        return wnd && Post(wnd, (UINT)std::strtoul(argv[3], nullptr, 0), (WPARAM)std::strtoul(argv[4], nullptr, 0),
                           (LPARAM)std::strtol(argv[5], nullptr, 0))
                   ? 0
                   : 1;
    }
    return -1;
}
