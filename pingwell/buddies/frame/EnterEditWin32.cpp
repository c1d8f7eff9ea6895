#include "PeopleDialogs.h"

BEGIN_MESSAGE_MAP(CEnterEdit, CWnd)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

void CEnterEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key != VK_RETURN) {
        Default();
        return;
    }
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    LRESULT answer = ::SendMessageA(parent, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) != DC_HASDEFID) return;
    UINT id = LOWORD(answer);
    HWND control = ::GetDlgItem(parent, id);
    if (control) ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

LRESULT CEnterEdit::OnGetDlgCode(WPARAM, LPARAM message) {
    // The dialog manager would press the default button itself and the key
    // would never reach the edit: ask for the Enter key.
    LRESULT code = Default();
    auto* msg = (const MSG*)message;
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
    return code;
}
