// The dialog templates as a user sees them: every control inside its
// dialog, no two controls on top of each other, and a screenshot of a few
// dialogs taken from the real display (ImageMagick's import under Xvfb) into
// the build's screenshots folder, for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZuResLibrary.h"

namespace {

// Two tests build dialogs from the library's templates with a dialog procedure that does nothing
// of its own. The first creates every template listed here under one host window, collects the
// direct child controls through an enumeration callback, and compares their rectangles with the
// dialog and with each other. The second takes a smaller set, brings each dialog to the same
// screen corner, fills in sample text, pumps messages so it paints, and has a Unix shell crop that
// area out of the root window. Each round destroys its dialog at the end, so the next picture
// shows only its own.
const unsigned kAllDialogs[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 115, 116, 117, 118,
                                119, 120, 121, 122, 123, 124, 125, 300, 320, 321, 325, 340, 342, 359, 360,
                                361, 362, 363, 407, 409, 410, 432, 435, 443, 444, 476, 492, 500, 501, 551};

// TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest leaves
// them to its default handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Templates with the child style cannot be created without a parent, so one window, made on the
// first call and reused afterwards, serves all of them.
HWND Host() {
    static HWND host = CreateWindowA("STATIC", "host", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    return host;
}

// A snapshot of one control, with its rectangle in the dialog's client coordinates.
struct Child {
    int id;
    RECT rect;
    bool group;
    bool visible;
};

// The parameter carries the dialog together with the list to fill, since the enumeration passes on
// a single value. TRUE keeps it going to the last control.
BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* children = reinterpret_cast<std::pair<HWND, std::vector<Child>>*>(param);
    // EnumChildWindows also visits grandchildren, such as the edit field inside a combo box, which
    // would be reported as overlapping the control that owns them.
    if (GetParent(child) != children->first)
        return TRUE;
    Child c;
    c.id = GetDlgCtrlID(child);
    GetWindowRect(child, &c.rect);
    // Screen to client coordinates, the RECT being passed as two points. With the client origin at
    // (100, 50), a corner at (110, 60) becomes (10, 10).
    MapWindowPoints(nullptr, children->first, reinterpret_cast<POINT*>(&c.rect), 2);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof cls);
    // The low four bits are a button type, a number and not separate flags, so they are compared
    // whole. Other window classes use the same bits differently, hence the class check.
    c.group = lstrcmpiA(cls, "Button") == 0 && (style & 0x0F) == BS_GROUPBOX;
    // The control's own style bit is read because IsWindowVisible also needs every parent visible,
    // and the host is created without WS_VISIBLE.
    c.visible = (style & WS_VISIBLE) != 0;
    children->second.push_back(c);
    return TRUE;
}

// Shared edges count as inside, so a control may reach exactly to the border.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(ZuResDialogLayout, ControlsStayInsideTheirDialogAndApart) {
    for (unsigned id : kAllDialogs) {
        HWND dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(id), Host(), QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        RECT client;
        GetClientRect(dialog, &client);
        std::pair<HWND, std::vector<Child>> children{dialog, {}};
        EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
        const std::vector<Child>& all = children.second;
        for (const Child& c : all) {
            if (c.visible) {
                EXPECT_TRUE(Inside(c.rect, client)) << "dialog " << id << " control " << c.id << " leaves the dialog";
            }
        }
        for (size_t i = 0; i < all.size(); ++i) {
            // Starting past i takes each pair once and never compares a control with itself.
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Child& a = all[i];
                const Child& b = all[j];
                if (!a.visible || !b.visible)
                    continue;
                // A group box frames the controls inside it.
                if ((a.group && Inside(b.rect, a.rect)) || (b.group && Inside(a.rect, b.rect)))
                    continue;
                // IntersectRect needs a common area: controls spanning 0 to 50 and 50 to 80 only
                // touch and pass.
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &a.rect, &b.rect))
                    << "dialog " << id << ": controls " << a.id << " and " << b.id << " overlap";
            }
        }
        DestroyWindow(dialog);
    }
}

// Texts the client puts into a few placeholders, so the pictures show real
// content.
void FillSample(HWND dialog, unsigned id) {
    char text[512];
    // A string that cannot be loaded leaves the template's own text in place.
    auto fromString = [&](int control, unsigned string) {
        if (LoadStringA(ZuResModule(), string, text, sizeof text) > 0)
            SetDlgItemTextA(dialog, control, text);
    };
    switch (id) {
    case 340: fromString(1048, 280); break;
    case 342: fromString(1048, 281); break;
    case 500: fromString(1048, 143); break;
    case 103:
        SetDlgItemTextA(dialog, 1083, "Sunny");
        SetDlgItemTextA(dialog, 1014, "Sunny");
        SetDlgItemTextA(dialog, 1015, "Sunny Day");
        SetDlgItemTextA(dialog, 1017, "Lisbon");
        SetDlgItemTextA(dialog, 1020, "sunny@example.org");
        break;
    case 100:
        SetDlgItemTextA(dialog, 1008, "Joviant Mirevale Chat Version 3.0 Jov");
        SetDlgItemTextA(dialog, 1011, "Created on Dec 14 2001");
        SetDlgItemTextA(dialog, 1205, "Build 163  (32 bit )");
        break;
    default: break;
    }
}

// Dispatches messages until the time is up, since a window paints only when its messages are
// handled. The inner loop empties the queue before each short sleep.
void PumpFor(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(20);
    }
}

std::string WindowsPath(std::string unixPath);

// Starts a shell command of the machine Wine runs on and waits until the file
// it makes appears: Wine cannot wait for a Unix process itself.
bool RunUnixCommand(const std::string& command, const std::string& madeFile) {
    std::string line = "/bin/sh -c \"" + command + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // CreateProcessA takes the command line through a non-const pointer, so it gets a writable
    // copy with its own terminating zero.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    if (!CreateProcessA("Z:\\bin\\sh", buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string target = WindowsPath(madeFile);
    // Up to 2400 looks, 50 ms apart, make about two minutes. The file's presence is the answer,
    // not the command's exit status.
    for (int waited = 0; waited < 120000; waited += 50) {
        if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(50);
    }
    return false;
}

// Expects an absolute path: "/build/a.png" becomes "Z:\build\a.png", Z: being where Wine maps the
// Unix root.
std::string WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    return "Z:" + unixPath;
}

TEST(ZuResDialogLayout, ScreenshotsOfDialogsAsShown) {
    if (GetFileAttributesA("Z:\\bin\\sh") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no Unix shell to take screenshots with";
    const std::string folder = ZURES_SCREENSHOT_DIR;
    ASSERT_TRUE(RunUnixCommand("mkdir -p '" + folder + "'", folder));
    // Top-level dialogs stand alone; pages and panes are shown inside a frame.
    const unsigned shots[] = {100, 101, 103, 105, 109, 115, 116, 118, 124, 320, 340, 342, 360, 500};
    for (unsigned id : shots) {
        HWND frame = nullptr;
        HWND dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(id), nullptr, QuietDialogProc, 0);
        // A child template fails without a parent, so it is tried again inside a frame.
        if (!dialog) {
            frame = CreateWindowA("STATIC", "", WS_POPUP | WS_BORDER, 40, 40, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
            dialog = CreateDialogParamA(ZuResModule(), MAKEINTRESOURCEA(id), frame, QuietDialogProc, 0);
        }
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) {
            if (!frame) {
                frame = CreateWindowA("STATIC", "", WS_POPUP | WS_BORDER, 40, 40, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
                SetParent(dialog, frame);
            }
            RECT r;
            GetWindowRect(dialog, &r);
            // Two more pixels each way make room for the frame's border: a 300x200 page gets a
            // 302x202 frame.
            SetWindowPos(frame, HWND_TOP, 40, 40, r.right - r.left + 2, r.bottom - r.top + 2, SWP_SHOWWINDOW);
            SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        } else {
            SetWindowPos(dialog, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        }
        FillSample(dialog, id);
        PumpFor(400);
        RECT shown;
        GetWindowRect(frame ? frame : dialog, &shown);
        char geometry[64];
        // The form import expects for -crop, width x height + left + top, for example
        // 302x202+40+40.
        wsprintfA(geometry, "%dx%d+%d+%d", int(shown.right - shown.left), int(shown.bottom - shown.top),
                  int(shown.left), int(shown.top));
        const std::string file = folder + "/dialog_" + std::to_string(id) + ".png";
        // The picture is written under another name first, so it appears whole.
        EXPECT_TRUE(RunUnixCommand("rm -f '" + file + "'; import -window root -crop " + geometry + " '" + file +
                                       ".part.png' && mv '" + file + ".part.png' '" + file + "'",
                                   file))
            << "screenshot of dialog " << id;
        // The dialog goes before its frame, because destroying the frame would destroy the dialog
        // with it.
        DestroyWindow(dialog);
        if (frame)
            DestroyWindow(frame);
    }
}

}  // namespace
