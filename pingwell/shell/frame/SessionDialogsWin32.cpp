// The dialogs of the session's edges: the server that cannot be reached,
// the exit question, the idle question and About.
#include "SmallDialogs.h"

#include "MainFrame.h"
#include "PwResourceIds.h"
#include "PwStrings.h"
#include "Settings.h"

// -- server inaccessible --------------------------------------------------------

CServerInaccessibleDlg::CServerInaccessibleDlg(int mode, CWnd* parent)
    : CDialog(IDD_PW_SERVER_INACCESSIBLE, parent), m_mode(mode) {}

// Mode 1 renames only the OK button and keeps the template's Cancel label and title; any other
// value turns the dialog into the registration question.
BOOL CServerInaccessibleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_mode == 1) {
        SetDlgItemText(IDC_PW_INACCESSIBLE_TEXT, PwLoadString(IDS_PW_PRESS_RECONNECT).c_str());
        SetDlgItemText(IDOK, "Reconnect");
    } else {
        SetDlgItemText(IDC_PW_INACCESSIBLE_TEXT, PwLoadString(IDS_PW_NOT_REGISTERED).c_str());
        SetDlgItemText(IDOK, "Register");
        SetDlgItemText(IDCANCEL, "Try again");
        SetWindowText("Registration");
    }
    return TRUE;
}

void CServerInaccessibleDlg::OnOK() {
    CMainFrame* frame = GetMainFrame();
    if (m_mode == 1) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
        // Both buttons are already disabled here, so a second click cannot start another sign-on
        // while this call runs.
        if (frame) {
            frame->SetStatusText("Connecting to server...");
            frame->SignOnStored(0);
        }
    } else if (frame) {
        // SendMessage returns only after the frame has handled the command, so the dialog closes
        // after the registration command, not before it.
        frame->SendMessage(WM_COMMAND, ID_PW_REGISTER, 0);
    }
    // The dialog closes whatever became of the sign-on, whose result is not looked at here.
    EndDialog(IDOK);
}

void CServerInaccessibleDlg::OnCancel() {
    CMainFrame* frame = GetMainFrame();
    // Declining to reconnect gives the user the sign-on commands back. In the other mode this
    // button reads "Try again", and the caller acts on IDCANCEL.
    if (m_mode == 1 && frame) {
        frame->SetSignOnCommandsAllowed(1);
        frame->ShowStatus();
    }
    EndDialog(IDCANCEL);
}

// -- exit question -------------------------------------------------------------

CConfirmDlg::CConfirmDlg(CWnd* parent, CIniSettings* settings)
    : CDialog(IDD_PW_CONFIRM, parent), m_settings(settings) {}

BOOL CConfirmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Exit?");
    // The question is read once, here, so the caller must set m_question before the dialog is
    // shown.
    SetDlgItemText(IDC_PW_CONFIRM_QUESTION, m_question.c_str());
    return TRUE;
}

void CConfirmDlg::OnOK() {
    // Only Yes stores the box: No leaves the question as it was.
    if (m_settings) {
        // A checked box stores 1 and a cleared one 0. Saving follows at once, as Yes leads to the
        // end of the program.
        m_settings->SetConfExit(::IsDlgButtonChecked(m_hWnd, IDC_PW_CONFIRM_DONT_ASK) == BST_CHECKED ? 1 : 0);
        m_settings->Save();
    }
    EndDialog(IDOK);
}

// -- idle question ------------------------------------------------------------

CIdleDlg::CIdleDlg(CWnd* parent) : CDialog(IDD_PW_IDLE, parent) {}

BOOL CIdleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Centring on the desktop makes the place independent of where the parent window is.
    CenterWindow(CWnd::GetDesktopWindow());
    return TRUE;
}

// -- about -------------------------------------------------------------------

CAboutDlg::CAboutDlg() : CDialog(IDD_PW_ABOUT, nullptr) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PW_ABOUT_VERSION, PwLoadString(IDS_PW_VERSION).c_str());
    // The closing bracket is added here, so the opening one has to come from the loaded strings.
    SetDlgItemText(IDC_PW_ABOUT_BUILD,
                   (PwLoadString(IDS_PW_BUILD) + PwLoadString(IDS_PW_BUILD_BITS) + ")").c_str());
    // The compiler fills in __DATE__, so the date shown is the day this source file was last
    // compiled.
    SetDlgItemText(IDC_PW_ABOUT_DATE, (PwLoadString(IDS_PW_CREATED_ON) + " " + __DATE__).c_str());
    return TRUE;
}
