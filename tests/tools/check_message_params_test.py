#!/usr/bin/env python3
"""The message-parameter check on small trees: a handler that takes an
address or a handle from wParam or lParam, itself or through a helper, is
reported, so is a raw window procedure and an ON_WM_ entry whose cracker
does; a record lent with ON_LOCAL_MESSAGE, the system's own copied
messages and the ones the framework refuses from outside pass."""
import unittest

from tree_check_case import TreeCheckCase

MAP = """BEGIN_MESSAGE_MAP(CBar, CWnd)
    ON_MESSAGE(ZU_WM_PLACE, OnPlace)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_LOCAL_MESSAGE(ZU_WM_SIZE, RECT, OnSize)
END_MESSAGE_MAP()
"""


class CheckMessageParamsTest(TreeCheckCase):
    CHECK = "check_message_params.py"

    def test_each_form_of_taking_an_address_is_reported_with_its_line(self):
        forms = [
            "RECT* rect = (RECT*)param;",
            "const POINT at = *(const POINT *) param;",
            "LPCSTR text = (LPCSTR)param;",
            "auto* item = reinterpret_cast<TCITEMA*>(param);",
            "NMHDR* header = (NMHDR*)(param);",
            "::DragFinish((HDROP)param);",
            "HDC dc = reinterpret_cast<HDC>(param);",
            "::GlobalFree(static_cast<HANDLE>(param));",
        ]
        for form in forms:
            with self.subTest(form=form):
                self.write("zuchat/chat/BarWin32.cpp", MAP + "\nLRESULT CBar::OnPlace(WPARAM, LPARAM param) {\n"
                           "    // (RECT*)param in a comment is no cast\n    %s\n    return 0;\n}\n" % form)
                code, out = self.run_check()
                self.assertEqual(1, code, out)
                self.assertIn("zuchat/chat/BarWin32.cpp:9: CBar::OnPlace takes an address from param", out)

    def test_values_local_records_and_copied_system_messages_pass(self):
        self.write("zuchat/chat/BarWin32.cpp", MAP + """
LRESULT CBar::OnPlace(WPARAM flags, LPARAM field) {
    return (int)flags + (int)field + (HWND)field != nullptr;
}
LRESULT CBar::OnSetText(WPARAM, LPARAM text) { return Show((LPCSTR)text); }
LRESULT CBar::OnSize(WPARAM, RECT& rect) { return rect.left; }
""")
        code, out = self.run_check()
        self.assertEqual(0, code, out)

    def test_window_procedures_of_the_programs_are_read_case_by_case(self):
        proc = """LRESULT CPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        return 0;
    }
    case WM_APP + 1:
        return Show(*(POINT*)lParam);
    }
    return 0;
}
"""
        self.write("pingwell/buddies/frame/PaneWin32.cpp", proc)
        code, out = self.run_check()
        self.assertEqual(1, code, out)
        self.assertIn("PaneWin32.cpp:8: CPane::WindowProc takes an address from lParam", out)
        self.assertNotIn(":4:", out)

    def test_a_helper_that_casts_what_the_handler_passes_is_reported_at_the_call(self):
        self.write("zuchat/chat/BarWin32.cpp", MAP + """
LRESULT CBar::OnPlace(WPARAM, LPARAM param) {
    return Place(1, param);
}
int CBar::Place(int kind, LPARAM where) { return ((RECT*)where)->left + kind; }
int Other::Place(int kind, LPARAM where) { return (int)where + kind; }
""")
        code, out = self.run_check()
        self.assertEqual(1, code, out)
        self.assertIn("BarWin32.cpp:8: CBar::OnPlace takes an address from param through Place (zuchat/chat/"
                      "BarWin32.cpp:10)", out)

    def test_raw_procedures_of_the_libraries_are_read_case_by_case(self):
        self.write("lib/tmy/src/TaskWin32.cpp", """
LRESULT CALLBACK TaskProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return Keep(((CREATESTRUCTA*)lParam)->lpCreateParams);
    case WM_APP:
        return Lookup((HANDLE)wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
""")
        code, out = self.run_check()
        self.assertEqual(1, code, out)
        self.assertIn("lib/tmy/src/TaskWin32.cpp:7: TaskProc takes an address from wParam", out)
        self.assertNotIn(":5:", out)

    def test_an_entry_whose_cracker_hands_over_an_address_is_reported_unless_the_systems_own(self):
        self.write("lib/afx/src/AfxMsgMap.h", """
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, AfxSig_bDC, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, AfxSig_vDrop, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, AfxSig_vUii, void (CWnd::*)(UINT, int, int), OnSize)
""")
        self.write("lib/afx/src/AfxMsgMap.cpp", """
LRESULT AfxSig_bDC(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM) { return Call(t, h, CDC::FromHandle((HDC)w)); }
LRESULT AfxSig_vDrop(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM) { return Call(t, h, (HDROP)w); }
LRESULT AfxSig_vUii(CCmdTarget* t, AFX_PMSG h, WPARAM w, LPARAM l) { return Call(t, h, (UINT)w, LOWORD(l)); }
""")
        self.write("zuchat/chat/PaneWin32.cpp", """BEGIN_MESSAGE_MAP(CPane, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()
""")
        code, out = self.run_check()
        self.assertEqual(1, code, out)
        # A drop's handle names memory any program may choose; a device
        # context in the system's own erase message is the system's.
        self.assertIn("zuchat/chat/PaneWin32.cpp:4: ON_WM_DROPFILES in CPane hands its handler an address "
                      "from w (AfxSig_vDrop)", out)
        self.assertNotIn(":2:", out)
        self.assertNotIn(":3:", out)


if __name__ == "__main__":
    unittest.main()
