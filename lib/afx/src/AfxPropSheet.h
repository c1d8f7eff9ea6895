#ifndef AFX_PROPSHEET_H
#define AFX_PROPSHEET_H

// Property sheets over the common controls: a sheet holds pages made from
// dialog templates of the current resource source. Pages fill their controls
// when first shown, validate when the user leaves them, and apply on OK.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "AfxColl.h"
#include "AfxDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    PROPSHEETPAGEA m_psp{};

    // Page shown: TRUE to accept. The first time the controls were filled
    // by OnInitDialog; later times they are filled again from the members.
    virtual BOOL OnSetActive();
    // Page left (or OK pressed): takes and validates the values; FALSE keeps
    // the page.
    virtual BOOL OnKillActive();
    // OK or Apply: calls OnOK; FALSE keeps the sheet open.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL changed = TRUE);
    CPropertySheet* GetSheet() const { return m_pSheet; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;
    CPropertySheet* m_pSheet = nullptr;
    friend class CPropertySheet;
    friend INT_PTR CALLBACK AfxPageDlgProc(HWND, UINT, WPARAM, LPARAM);
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    // The header given to the common controls; callers may add PSH_* flags
    // before DoModal.
    PROPSHEETHEADERA m_psh{};

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return m_pages.GetSize(); }
    CPropertyPage* GetPage(int index) const { return (CPropertyPage*)m_pages.GetAt(index); }
    int GetPageIndex(CPropertyPage* page) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetTitle(LPCSTR title);
    CWnd* GetTabControl() const { return FromHandle((HWND)::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0)); }

    // IDOK when the pages were applied, IDCANCEL otherwise, -1 on failure.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    // Ends a modal sheet: DoModal returns result. The pages are not asked
    // to apply (that is the OK button's work), so an OK handler that has
    // done its own checks can end the sheet without being called again.
    void EndDialog(int result);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void BuildHeader(std::vector<PROPSHEETPAGEA>& pages);

    CPtrArray m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bApplied = FALSE;
    BOOL m_bEnded = FALSE;
    int m_nEndResult = IDCANCEL;
    friend class CPropertyPage;
};

#endif
