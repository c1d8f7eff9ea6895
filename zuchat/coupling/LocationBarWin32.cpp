#include "LocationBar.h"

#include "AppWindowList.h"
#include "CouplingHost.h"
#include "StateIndicator.h"
#include "TextCompare.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

namespace {

const int kCombo = IDC_LOCATION_BAR_ADDRESS, kGoTo = IDC_LOCATION_BAR_GO_TO, kLabel = IDC_LOCATION_BAR_LABEL;

std::string LoadString(UINT id) {
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

std::string WindowText(HWND wnd) {
    const int length = ::GetWindowTextLengthA(wnd);
    std::string text((size_t)(length > 0 ? length : 0) + 1, '\0');
    const int got = ::GetWindowTextA(wnd, &text[0], (int)text.size());
    text.resize(got > 0 ? (size_t)got : 0);
    return text;
}

void IndicatorSize(int* width, int* height) {
    *width = *height = 0;
    CStateIndicator* indicator = ZuCouplingHost()->GetStateIndicator();
    if (!indicator || !indicator->m_hWnd) return;
    RECT r;
    ::GetWindowRect(indicator->m_hWnd, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLocationBar, CDialog)
    ON_BN_CLICKED(IDC_LOCATION_BAR_GO_TO, OnGoTo)
    ON_CBN_EDITCHANGE(IDC_LOCATION_BAR_ADDRESS, OnEditChange)
    ON_CBN_SELCHANGE(IDC_LOCATION_BAR_ADDRESS, OnSelChange)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CLocationBar::Create(CWnd* parent) { return CDialog::Create(IDD_LOCATION_BAR, parent); }

BOOL CLocationBar::OnInitDialog() {
    CDialog::OnInitDialog();
    ZuAddAppWindow(this);
    // The label is measured to its text and kept hidden: the combo box
    // takes the whole strip.
    if (HWND label = ::GetDlgItem(m_hWnd, kLabel)) {
        const std::string text = WindowText(label);
        HDC dc = ::GetDC(label);
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        RECT r;
        ::GetWindowRect(label, &r);
        ::SetWindowPos(label, nullptr, 0, 0, size.cx, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(label, SW_HIDE);
    }
    return TRUE;
}

void CLocationBar::SetLabel(const std::string& text) {
    HWND label = ::GetDlgItem(m_hWnd, kLabel);
    if (!label || WindowText(label) == text) return;
    ::SetWindowTextA(label, text.c_str());
    Invalidate();
}

void CLocationBar::ShowUrl(const CTaggedUrl& url) {
    SetLabel(LoadString(IDS_LOCATION) + ":");
    const bool inserted = m_list.ShowUrl(url);
    HWND combo = Combo();
    if (combo) {
        if (inserted) {
            ::SendMessageA(combo, CB_INSERTSTRING, 0, (LPARAM)m_list.GetText().c_str());
            ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
        }
    }
    SetBoxText();
}

// The program sets the box's text: the user has not changed it. What the
// box shows of it is kept (a zero, a line break or the box's limit may cut
// it short): only a change to that is the user's.
void CLocationBar::SetBoxText() {
    if (HWND combo = Combo()) {
        ::SetWindowTextA(combo, m_list.GetText().c_str());
        m_boxText = WindowText(combo);
    }
    m_edited = false;
}

bool CLocationBar::BoxEdited() const {
    HWND combo = Combo();
    return m_edited || (combo && WindowText(combo) != m_boxText);
}

void CLocationBar::SetLocation(const CTaggedUrl& url, int remember) {
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    if (url.url != m_list.GetText()) {
        if (place) place->SetFollow(1);
        m_list.SetRemember(remember);
        ShowUrl(url);
        Go(0);
        return;
    }
    if (place && place->GetNamedRoom()) {
        place->SetNamedRoom(0, place->GetRoomName());
        place->GoToPlace(m_list.GetText(), "");
    }
    SetBoxText();
}

void CLocationBar::Go(int read) {
    // The box's text is the user's own only when he changed what the
    // program put there; else the URL shown goes with its origin, whatever
    // the box shows of it.
    if (read)
        if (HWND combo = Combo()) m_list.TakeText(WindowText(combo), BoxEdited());
    m_edited = false;
    if (m_list.GetText().empty()) return;
    CBrowserPlace* place = ZuCouplingHost()->GetBrowserPlace();
    if (!place) return;
    place->SetNamedRoom(0, place->GetRoomName());
    place->SetFollow(1);
    CTaggedUrl target = m_list.GetShown();
    size_t start = 0;
    while (start < target.url.size() && std::isspace(static_cast<unsigned char>(target.url[start]))) ++start;
    target.url.erase(0, start);
    m_list.SetShown(target);
    ZuUiTrace("location Go %s", OriginName(target.origin));
    place->NavigateBrowser(target, 0, 1);
}

void CLocationBar::OnGoTo() {
    m_list.SetRemember(1);
    Go(1);
}

void CLocationBar::OnEditChange() {
    m_edited = true;
    SetLabel(LoadString(IDS_GO_TO));
}

void CLocationBar::OnSelChange() {
    HWND combo = Combo();
    if (!combo) return;
    const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // A listed URL goes with the origin it was listed with.
    if (index != CB_ERR && m_list.Choose((size_t)index)) SetBoxText();
    Go(0);
}

void CLocationBar::Layout() {
    CWnd* parent = GetParent();
    if (!parent || !m_hWnd) return;
    CRect client;
    parent->GetClientRect(&client);
    int w = 0, h = 0;
    IndicatorSize(&w, &h);
    if (h <= 0) {
        // Without the indicator the strip keeps its own height.
        CRect own;
        GetWindowRect(&own);
        h = own.Height() > 0 ? own.Height() : 28;
    }
    if (HWND combo = Combo())
        ::SetWindowPos(combo, nullptr, 3, 2, client.Width() - w - 2, 5 * h - 2, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(nullptr, w, 0, client.Width(), h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CLocationBar::OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    HBRUSH brush = ZuCouplingHost()->GetBackgroundBrush();
    ::FillRect(dc->m_hDC, &r, brush ? brush : (HBRUSH)(COLOR_BTNFACE + 1));
    return TRUE;
}

void CLocationBar::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
}
