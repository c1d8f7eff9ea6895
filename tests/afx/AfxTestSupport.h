#ifndef AFX_TEST_SUPPORT_H
#define AFX_TEST_SUPPORT_H

// Helpers of the framework tests: message boxes captured through the seam,
// and a message pump for windows that live in the test's thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"

struct CapturedBox {
    std::string caption;
    std::string text;
    UINT type;
};

// While alive, every message box is recorded and answered with `answer`
// instead of being shown. Without one, a box fails the running test.
class BoxCapture {
public:
    BoxCapture() : m_previous(AfxSetMessageBoxHandler(&BoxCapture::Handle)) { s_current = this; }
    ~BoxCapture() {
        AfxSetMessageBoxHandler(m_previous);
        s_current = nullptr;
    }
    std::vector<CapturedBox> boxes;
    int answer = IDOK;

    static int Unexpected(HWND, const char* caption, const char* text, UINT) {
        ADD_FAILURE() << "unexpected message box: [" << caption << "] " << text;
        return IDCANCEL;
    }

private:
    static int Handle(HWND, const char* caption, const char* text, UINT type) {
        s_current->boxes.push_back({caption, text, type});
        return s_current->answer;
    }
    static inline BoxCapture* s_current = nullptr;
    AfxMessageBoxHandler m_previous;
};

// Dispatches this thread's messages for at least `ms` milliseconds (and at
// least one pass), or until `until` answers true.
template <class Pred>
inline bool PumpUntil(DWORD ms, Pred until) {
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (until()) return true;
        if (::GetTickCount() - start >= ms) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

inline void PumpMessages(DWORD ms = 0) {
    PumpUntil(ms, [] { return false; });
}

#endif
