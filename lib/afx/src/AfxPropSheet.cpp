#include "AfxPropSheet.h"

#include "AfxApp.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// Pages are created by the common controls, not by us: a page is bound to
// its object when its WM_INITDIALOG arrives with the page record, and from
// then on its messages come through the framework's window procedure.
INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(hWnd)) return FALSE;
    auto* record = (PROPSHEETPAGEA*)lParam;
    auto* page = (CPropertyPage*)record->lParam;
    if (!page || !page->SubclassWindow(hWnd)) return FALSE;
    return AfxCallWndProc(page, hWnd, message, wParam, lParam);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
    if (captionId) m_strCaption.LoadString(captionId);
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pfnDlgProc = AfxPageDlgProc;
    m_psp.lParam = (LPARAM)this;
}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// A page never ends the sheet itself.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet) ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = (NMHDR*)lParam;
    switch (header->code) {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        return TRUE;
    case PSN_KILLACTIVE:
        *result = !OnKillActive();
        return TRUE;
    case PSN_APPLY:
        if (OnApply()) {
            if (m_pSheet) m_pSheet->m_bApplied = TRUE;
            *result = PSNRET_NOERROR;
        } else {
            *result = PSNRET_INVALID_NOCHANGEPAGE;
        }
        return TRUE;
    case PSN_RESET:
        OnReset();
        return TRUE;
    case PSN_QUERYCANCEL:
        *result = !OnQueryCancel();
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_pParentWnd(parent) {
    m_strCaption.LoadString(captionId);
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent) {
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_pSheet = this;
    m_pages.Add(page);
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == page) return i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const {
    if (!m_hWnd) return (int)m_psh.nStartPage;
    HWND tab = (HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    return tab ? (int)::SendMessageA(tab, TCM_GETCURSEL, 0, 0) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    int index = GetActiveIndex();
    return index >= 0 && index < GetPageCount() ? GetPage(index) : nullptr;
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = index;
        return TRUE;
    }
    return (BOOL)::SendMessageA(m_hWnd, PSM_SETCURSEL, index, 0);
}

void CPropertySheet::SetTitle(LPCSTR title) {
    m_strCaption = title;
    if (m_hWnd) ::SetWindowTextA(m_hWnd, title);
}

void CPropertySheet::BuildHeader(std::vector<PROPSHEETPAGEA>& pages) {
    HINSTANCE resources = AfxGetResourceHandle();
    pages.clear();
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        page->m_bFirstSetActive = TRUE;
        PROPSHEETPAGEA record = page->m_psp;
        record.hInstance = resources;
        if (!page->m_strCaption.IsEmpty()) {
            record.dwFlags |= PSP_USETITLE;
            record.pszTitle = page->m_strCaption;
        }
        pages.push_back(record);
    }
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.hInstance = resources;
    m_psh.pszCaption = m_strCaption;
    m_psh.nPages = (UINT)pages.size();
    m_psh.ppsp = pages.data();
}

INT_PTR CPropertySheet::DoModal() {
    std::vector<PROPSHEETPAGEA> pages;
    BuildHeader(pages);
    m_psh.dwFlags &= ~PSH_MODELESS;
    if (m_pParentWnd) {
        m_psh.hwndParent = m_pParentWnd->m_hWnd;
    } else {
        CWnd* main = AfxGetMainWnd();
        m_psh.hwndParent = main && main->m_hWnd && ::IsWindowEnabled(main->m_hWnd) ? main->m_hWnd : nullptr;
    }
    m_bApplied = FALSE;
    m_bEnded = FALSE;
    CModalWait wait;
    AfxHookWindowCreate(this);
    INT_PTR result = ::PropertySheetA(&m_psh);
    AfxUnhookWindowCreate();
    if (result < 0) return -1;
    if (m_bEnded) return m_nEndResult;
    return m_bApplied ? IDOK : IDCANCEL;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

// The common controls build the tab and the first page here.
BOOL CPropertySheet::OnInitDialog() { return (BOOL)Default(); }

void CPropertySheet::EndDialog(int result) {
    // The common controls end their modal loop only through a button; the
    // Cancel button does it without sending the OK command back to us.
    m_bEnded = TRUE;
    m_nEndResult = result;
    ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}
