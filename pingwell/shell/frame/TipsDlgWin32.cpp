/*
 * Builds and paints a small dialog whose look comes from picture resources. OnInitDialog creates
 * the OK button, sizes the window, then places the button and centres the window. After that
 * painting follows the messages: the erase tiles the background, the paint lays two pictures over
 * it, and the button's draw request picks one by state. All of them go through DrawResource, which
 * loads its picture anew on each call.
 */
#include "SmallDialogs.h"

#include "Dib.h"
#include "PwResourceIds.h"

BEGIN_MESSAGE_MAP(CTipsDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {

void DrawResource(HDC dc, UINT id, const RECT& place, int tiled) {
    CDib picture(0);
    // A picture that does not load leaves the area as it was.
    if (!picture.LoadResource(AfxGetResourceHandle(), id)) return;
    if (tiled)
        picture.DrawTiled(dc, place);
    else
        picture.Draw(dc, place);
}

}  // namespace

CTipsDlg::CTipsDlg(CWnd* parent) : CDialog(IDD_PW_TIPS, parent) {}

BOOL CTipsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The picture button: up, pressed and disabled pictures drawn by us.
    m_button = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0,
                                 ButtonWidth, ButtonHeight, m_hWnd, (HMENU)(INT_PTR)IDOK, AfxGetInstanceHandle(),
                                 nullptr);
    // The window is 277 pixels wide and leaves room for both pictures and
    // the button below them; the button sits 10 pixels above the bottom.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, Width, ButtonHeight + 300, SWP_NOMOVE | SWP_NOZORDER);
    // Measured after the resize, since the button's place depends on the final client size.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(m_button, (client.right - ButtonWidth) / 2, client.bottom - 10 - ButtonHeight, ButtonWidth,
                 ButtonHeight, TRUE);
    CenterWindow(CWnd::GetDesktopWindow());
    ::SetFocus(m_button);
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
    return FALSE;
}

BOOL CTipsDlg::OnEraseBkgnd(CDC* dc) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    DrawResource(dc->m_hDC, IDB_PW_TIPS_BACKGROUND, client, 1);
    return TRUE;
}

void CTipsDlg::OnPaint() {
    CPaintDC dc(this);
    DrawResource(dc.m_hDC, IDB_PW_TIPS_TOP, RECT{0, 0, 272, 113}, 0);
    DrawResource(dc.m_hDC, IDB_PW_TIPS_BOTTOM, RECT{0, 113, 272, 256}, 0);
}

void CTipsDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (id != IDOK) {
        Default();
        return;
    }
    UINT picture = IDB_PW_TIPS_BUTTON_UP;
    // Disabled is tested first, so it wins when both state bits are set.
    if (item->itemState & ODS_DISABLED)
        picture = IDB_PW_TIPS_BUTTON_DISABLED;
    else if (item->itemState & ODS_SELECTED)
        picture = IDB_PW_TIPS_BUTTON_PRESSED;
    DrawResource(item->hDC, picture, item->rcItem, 0);
}
