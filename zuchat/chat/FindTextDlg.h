#ifndef ZUCHAT_FIND_TEXT_DLG_H
#define ZUCHAT_FIND_TEXT_DLG_H

// The modeless Find dialog of the places directory. Find Next keeps the
// text and the match-case flag and posts WM_FIND_NEXT to the parent, which
// reads them from the dialog (the message carries nothing: any program may
// post it); Cancel and closing post WM_FIND_CLOSED and destroy the window.
// The parent owns the object and deletes it once it got WM_FIND_CLOSED and
// the window is gone.
#include "Afx.h"

class CFindTextDlg : public CDialog {
public:
    enum { WM_FIND_NEXT = WM_USER + 260, WM_FIND_CLOSED = WM_USER + 261 };

    CFindTextDlg() = default;
    ~CFindTextDlg() override;

    BOOL Create(CWnd* parent, LPCSTR caption);
    const CString& GetText() const { return m_text; }
    BOOL GetMatchCase() const { return m_matchCase; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnFindNext();
    void OnCancel() override;
    void OnClose();

    CWnd* m_parent = nullptr;
    int m_matchCase = 0;
    CString m_text;
    DECLARE_MESSAGE_MAP()
};

#endif
