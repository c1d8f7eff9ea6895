#ifndef PINGWELL_SIGN_IN_DLG_H
#define PINGWELL_SIGN_IN_DLG_H

// The Sign In dialog: member name, password and "Save password". It signs
// on itself and stays open (busy, Sign In disabled) until the main frame's
// sign-on is accepted; a refused sign-on leaves it open with its fields.
#include <string>

#include "Afx.h"

class CSignInDlg : public CDialog {
public:
    // The member name loses everything from its first "@buddy" on; an
    // empty password shows the placeholder.
    CSignInDlg(const std::string& name, const std::string& password, int savePassword, CWnd* parent);
    ~CSignInDlg() override;

    static const char kPlaceholder[];

    CString m_name;
    CString m_password;
    BOOL m_savePassword = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnPasswordFocus();
    void OnPasswordBlur();
    void OnRegister();
    void DrawPicture(CDC& dc, UINT bitmapId, const CRect& place);

    int m_busy = 0;
    HCURSOR m_arrow = nullptr;
    HCURSOR m_wait = nullptr;
    DECLARE_MESSAGE_MAP()
};

#endif
