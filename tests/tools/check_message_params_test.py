#!/usr/bin/env python3
"""The message-parameter check on small trees: a handler that takes an
address from wParam or lParam is reported, a record lent with
ON_LOCAL_MESSAGE and the system's own copied messages pass."""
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


if __name__ == "__main__":
    unittest.main()
