/*
 * Runs the sign-in form from stored values to an accepted sign-on. The constructor prepares the
 * fields, DoDataExchange carries them to the controls and back, and OnOK passes them to the main
 * frame, closing the dialog only if the frame accepts. An empty password is shown as a readable
 * placeholder, which the focus handlers swap in and out together with the mask character. The
 * frame is told when the dialog opens and again on either way of closing.
 */
#include "SignInDlg.h"

#include "MainFrame.h"
#include "PwMessageBox.h"
#include "PwResourceIds.h"
#include "PwStrings.h"
#include "TmySecret.h"
#include "WindowList.h"

// Comparisons with this text ignore case and are the only way the dialog tells "no password" from
// a typed one.
const char CSignInDlg::kPlaceholder[] = "<I don't have a password>";

BEGIN_MESSAGE_MAP(CSignInDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_EN_SETFOCUS(IDC_PW_PASSWORD, OnPasswordFocus)
    ON_EN_KILLFOCUS(IDC_PW_PASSWORD, OnPasswordBlur)
    ON_COMMAND(IDC_PW_REGISTER, OnRegister)
END_MESSAGE_MAP()

CSignInDlg::CSignInDlg(const std::string& name, const std::string& password, int savePassword, CWnd* parent)
    : CDialog(IDD_PW_SIGN_IN, parent) {
    std::string shown = name;
    // "ann@buddy" is shown as "ann", while "ann@other" stays whole. OnOK puts the suffix back.
    std::size_t buddy = shown.find("@buddy");
    if (buddy != std::string::npos) shown.resize(buddy);
    m_name = shown.c_str();
    m_password = password.empty() ? kPlaceholder : password.c_str();
    m_savePassword = savePassword ? TRUE : FALSE;
    RegisterWindow(this);
}

CSignInDlg::~CSignInDlg() {
    // The password does not linger in freed memory.
    m_password.Wipe();
    UnregisterWindow(this);
}

void CSignInDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_MEMBER, m_name);
    DDX_Text(dx, IDC_PW_PASSWORD, m_password);
    DDX_Check(dx, IDC_PW_SAVE_PASSWORD, m_savePassword);
}

BOOL CSignInDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PW_INFO, PwLoadString(IDS_PW_SIGN_IN_INFO).c_str());
    // A mask character of 0 shows plain text. It is set before UpdateData fills the field, so the
    // placeholder can be read.
    if (m_password.CompareNoCase(kPlaceholder) == 0)
        ::SendDlgItemMessageA(m_hWnd, IDC_PW_PASSWORD, EM_SETPASSWORDCHAR, 0, 0);
    UpdateData(FALSE);
    CenterWindow(CWnd::GetDesktopWindow());
    m_arrow = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    m_wait = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32514));
    if (CMainFrame* frame = GetMainFrame()) frame->SetSignInOpen(1);
    return TRUE;
}

void CSignInDlg::OnPasswordFocus() {
    CString text;
    GetDlgItemText(IDC_PW_PASSWORD, text);
    // A real password stays in the field and stays masked; only the placeholder is cleared to make
    // room for typing.
    if (text.CompareNoCase(kPlaceholder) != 0) return;
    HWND edit = ::GetDlgItem(m_hWnd, IDC_PW_PASSWORD);
    ::SetWindowTextA(edit, "");
    ::SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
    ::InvalidateRect(edit, nullptr, TRUE);
}

void CSignInDlg::OnPasswordBlur() {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_PW_PASSWORD);
    // Only a field left empty gets the placeholder back, with the mask switched off first.
    if (::GetWindowTextLengthA(edit) != 0) return;
    ::SendMessageA(edit, EM_SETPASSWORDCHAR, 0, 0);
    ::SetWindowTextA(edit, kPlaceholder);
    ::InvalidateRect(edit, nullptr, TRUE);
}

void CSignInDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // An empty name returns before anything is disabled, so the user can simply go on typing.
    if (m_name.IsEmpty()) {
        PwMessageBox(PwLoadString(IDS_PW_ENTER_MEMBERNAME));
        return;
    }
    CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    // While this is set, OnSetCursor keeps the wait cursor, even if messages are handled during
    // SignOn.
    m_busy = 1;
    ::SetCursor(m_wait);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    frame->SetStatusText(PwLoadString(IDS_PW_CONNECTING));
    std::string name = (LPCSTR)m_name;
    // Only a name without any "@" gets the suffix: "ann" becomes "ann@buddy", and "ann@other" is
    // sent as typed.
    if (name.find('@') == std::string::npos) name += "@buddy";
    std::string password = (LPCSTR)m_password;
    // Declared after the password, so its destructor runs while that string still exists, on the
    // accepted and the refused path alike.
    TmyWipedOnExit wiped(password);
    // The third argument is the reverse of the check box: 0 when the password is to be saved, 1
    // when it is not.
    int accepted = frame->SignOn(name, password, m_savePassword ? 0 : 1, 0);
    if (accepted) {
        frame->SetSignInOpen(0);
        EndDialog(IDOK);
        return;
    }
    // Refused while another sign-on runs: the user's choice not to keep
    // the password holds for that one too.
    if (!m_savePassword) frame->KeepNoPasswordFromRunningSignOn();
    // The busy state is undone so that the user can correct the fields and try again.
    m_busy = 0;
    ::SetCursor(m_arrow);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}

void CSignInDlg::OnCancel() {
    if (CMainFrame* frame = GetMainFrame()) frame->SetSignInOpen(0);
    CDialog::OnCancel();
}

void CSignInDlg::OnRegister() {
    if (CMainFrame* frame = GetMainFrame()) frame->SendMessage(WM_COMMAND, ID_PW_REGISTER, 0);
}

BOOL CSignInDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_busy) {
        ::SetCursor(m_wait);
        return TRUE;
    }
    // When not busy, default handling picks the cursor, so the edit fields keep their text cursor.
    return (BOOL)Default();
}

// Stretches the bitmap to the given place and leaves out its pure white pixels. A missing bitmap
// draws nothing. The old bitmap is selected back before the clean-up because GDI does not delete a
// bitmap that is still selected into a device context.
void CSignInDlg::DrawPicture(CDC& dc, UINT bitmapId, const CRect& place) {
    HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId));
    if (!bitmap) return;
    BITMAP info;
    ::GetObjectA(bitmap, sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::TransparentBlt(dc.m_hDC, place.left, place.top, place.Width(), place.Height(), memory, 0, 0, info.bmWidth,
                     info.bmHeight, RGB(255, 255, 255));
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(bitmap);
}

void CSignInDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawPicture(dc, IDB_PW_SIGN_IN_MARK, CRect(10, 10, 10 + 22, 10 + 21));
    // The logo is placed from the right edge: in a client area 300 wide it runs from 193 to 280,
    // leaving 20 pixels free.
    DrawPicture(dc, IDB_PW_LOGO, CRect(client.right - 107, 5, client.right - 107 + 87, 5 + 35));
}
