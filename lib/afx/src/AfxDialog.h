#ifndef AFX_DIALOG_H
#define AFX_DIALOG_H

// Dialogs from resource templates of the current resource source, modal or
// modeless, with data exchange between member variables and controls.
#include <windows.h>

#include "AfxWnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

    // Runs the dialog modally: IDOK, IDCANCEL or what EndDialog was given;
    // -1 when the template is missing or the dialog could not be made.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; it lives until DestroyWindow.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);

    // Fills the controls from the members (UpdateData(FALSE)); TRUE lets the
    // system focus the first control.
    virtual BOOL OnInitDialog();
    // Takes the values back (UpdateData(TRUE)) and ends with IDOK; a value
    // that fails validation keeps the dialog open.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // save TRUE: controls -> members with validation; FALSE: members ->
    // controls. FALSE when a value failed (the user has been told).
    BOOL UpdateData(BOOL save = TRUE);

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0); }
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // The template's bytes from the current resource source; null when absent.
    LPCDLGTEMPLATEA LoadTemplate() const;
    HWND ParentForModal() const;

    LPCSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;
    DECLARE_MESSAGE_MAP()
};

// The dialog procedure every framework dialog gets: the window procedure has
// already dispatched each message, so it only asks for default handling.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

#endif
