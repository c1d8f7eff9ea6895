#ifndef TESTS_SUPPORT_DIALOG_TEST_SUPPORT_H
#define TESTS_SUPPORT_DIALOG_TEST_SUPPORT_H

// What the in-process tests of real dialogs share: a message pump for the
// test's own thread, a dialog item's text and a pressed button, message
// boxes recorded instead of shown, a script run from inside a modal loop,
// and a fixture that takes templates, strings and pictures from the
// resource library. Target tree only.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"
#include "Dib.h"

// Dispatches this thread's messages for the time given (no
// pre-translation: what a modeless window sees from a plain loop).
inline void PumpFor(int milliseconds) {
    const DWORD end = ::GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    } while ((int)(end - ::GetTickCount()) > 0);
}

inline std::string DlgText(HWND dialog, int id) {
    char text[1024] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A button clicked as its own notification tells the dialog.
inline void Press(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

// The texts of the message boxes RecordBox answered (with IDOK), in order.
inline std::vector<std::string> g_boxes;

inline int RecordBox(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text ? text : "");
    return IDOK;
}

namespace dialog_test_detail {
inline std::function<void(HWND)> g_script;
inline const char* g_caption = nullptr;

inline void CALLBACK DriveModal(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = ::FindWindowA(nullptr, g_caption);
    if (!window || !::IsWindowVisible(window) || !g_script) return;
    ::KillTimer(nullptr, id);
    std::function<void(HWND)> script = g_script;
    g_script = nullptr;
    script(window);
}
}  // namespace dialog_test_detail

// Runs `script` once on the window of that caption, from inside the modal
// loop that `run` starts, as soon as the window shows.
inline INT_PTR RunModal(const char* caption, const std::function<INT_PTR()>& run, std::function<void(HWND)> script) {
    dialog_test_detail::g_caption = caption;
    dialog_test_detail::g_script = std::move(script);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, dialog_test_detail::DriveModal);
    const INT_PTR result = run();
    ::KillTimer(nullptr, timer);
    dialog_test_detail::g_script = nullptr;
    return result;
}

inline INT_PTR RunModal(CDialog& dialog, const char* caption, std::function<void(HWND)> script) {
    return RunModal(caption, [&dialog] { return dialog.DoModal(); }, std::move(script));
}

// Loads the resource library once per suite, from where the test runs in
// the build tree, and makes it the source of templates, strings and
// pictures for the framework and the media library.
class ResourceLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = ::LoadLibraryA("..\\..\\zures\\zures.dll"); }
    void SetUp() override {
        ASSERT_NE(library_, nullptr) << "zures.dll not found";
        AfxSetResourceHandle(library_);
        ZuMediaSetResourceModule(library_);
    }

    static inline HMODULE library_ = nullptr;
};

#endif
