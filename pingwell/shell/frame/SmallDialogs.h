#ifndef PINGWELL_SMALL_DIALOGS_H
#define PINGWELL_SMALL_DIALOGS_H

// The main frame's small modal dialogs, each on a template of the
// program's resources: the session's edges, About and the Tips window.
#include <string>

#include "Afx.h"

// Mode 1: the server could not be reached (Reconnect / Cancel); mode 0:
// the member is not registered (Register / Try again).
class CServerInaccessibleDlg : public CDialog {
public:
    CServerInaccessibleDlg(int mode, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    int m_mode;
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    BOOL OnInitDialog() override;
};

// The Tips window at the first start: two pictures over a tiled
// background and one picture button that closes it.
class CTipsDlg : public CDialog {
public:
    enum { Width = 277, ButtonWidth = 60, ButtonHeight = 26 };
    explicit CTipsDlg(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    HWND m_button = nullptr;
    DECLARE_MESSAGE_MAP()
};

// The exit question; Yes stores "Don't ask me again" into ConfExit.
class CConfirmDlg : public CDialog {
public:
    CConfirmDlg(CWnd* parent, class CIniSettings* settings);
    std::string m_question;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    class CIniSettings* m_settings;
};

// "Do you want to stay online?": 1 for Yes.
class CIdleDlg : public CDialog {
public:
    explicit CIdleDlg(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
};

#endif
