/*
 * Runs two dialogs: a notice shown when a member is away, with a box for a reply, and an editor
 * for the user's own away text. Both keep their values in members that DoDataExchange moves to and
 * from the controls. The notice fills its other labels by hand in OnInitDialog and closes with OK
 * only when the reply passes its checks. The editor instead cuts its text to the limit at each
 * change.
 */
#include "PeopleDialogs.h"

#include "PwMessageBox.h"
#include "PwResourceIds.h"
#include "PwStrings.h"

#include <cstdio>

// -- away notice -------------------------------------------------------------

CAwayNoticeDlg::CAwayNoticeDlg(const std::string& awayText, const std::string& message,
                               const std::string& memberName, CWnd* parent)
    : CDialog(IDD_PW_AWAY_NOTICE, parent), m_awayText(awayText), m_memberName(memberName), m_listName(memberName) {
    m_message = message.c_str();
}

BOOL CAwayNoticeDlg::OnInitDialog() {
    // The base call runs the data exchange, so the reply box and the radio buttons are filled
    // before the labels below are set.
    CDialog::OnInitDialog();
    // A longer text than anyone can set in Preferences is not shown as sent.
    if (m_awayText.size() > 70) m_awayText = PwLoadString(IDS_PW_AWAY_DEFAULT);
    // snprintf cuts a heading that would pass 511 characters and still ends it with a zero.
    char heading[512];
    std::snprintf(heading, sizeof heading, PwLoadString(IDS_PW_AWAY_LEFT_MESSAGE).c_str(), m_listName.c_str());
    SetDlgItemText(IDC_PW_AWAY_HEADING, heading);
    SetDlgItemText(IDC_PW_AWAY_TEXT, (m_awayText + ".").c_str());
    SetWindowText((m_memberName + " is away").c_str());
    if (!m_address.empty()) {
        // Shown as it will be used, but on one line and of a size to read.
        std::string shown;
        // The cast keeps bytes from 0x80 up, negative as plain char, from counting as control
        // characters; a tab or line break turns into a question mark.
        for (char c : m_address) shown += (unsigned char)c < 0x20 ? '?' : c;
        // 64 characters stay whole; 70 become the first 64 and two dots, 66 in all.
        if (shown.size() > 64) shown = shown.substr(0, 64) + "..";
        SetDlgItemText(IDC_PW_AWAY_BY_EMAIL, ("Send email to " + shown).c_str());
    }
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_PW_AWAY_REPLY));
    // FALSE tells the dialog manager that the focus is already placed; TRUE would move it off the
    // reply box.
    return FALSE;
}

void CAwayNoticeDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_AWAY_REPLY, m_message);
    // Has to follow the DDX_Text of the same control, since the check applies to the control
    // exchanged last.
    DDV_MaxChars(dx, m_message, 500);
    DDX_Radio(dx, IDC_PW_AWAY_ON_SCREEN, m_choice);
}

void CAwayNoticeDlg::OnOK() {
    // A failed exchange, such as a reply over 500 characters, leaves the dialog open.
    if (!UpdateData(TRUE)) return;
    if (m_message.IsEmpty()) {
        PwMessageBox(PwLoadString(IDS_PW_ENTER_MESSAGE_TEXT));
        return;
    }
    EndDialog(IDOK);
}

// -- away message editor -------------------------------------------------------

BEGIN_MESSAGE_MAP(CAwayMessageDlg, CDialog)
    ON_EN_CHANGE(IDC_PW_AWAY_EDIT, OnTextChange)
END_MESSAGE_MAP()

CAwayMessageDlg::CAwayMessageDlg(const std::string& awayText, CWnd* parent) : CDialog(IDD_PW_AWAY_MESSAGE, parent) {
    m_awayText = awayText.c_str();
}

void CAwayMessageDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_AWAY_EDIT, m_awayText);
    DDX_Check(dx, IDC_PW_AWAY_EVERY_TIME, m_everyTime);
}

void CAwayMessageDlg::OnTextChange() {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_PW_AWAY_EDIT);
    int length = ::GetWindowTextLengthA(edit);
    if (length <= MaxChars) return;
    // One character more than the length, because GetWindowTextA also writes the closing zero.
    std::string text(length + 1, '\0');
    ::GetWindowTextA(edit, &text[0], length + 1);
    // The end of the text is dropped, even when the new characters were typed or pasted in the
    // middle.
    text.resize(MaxChars);
    // Setting the text sends this notification again, now within the limit.
    ::SetWindowTextA(edit, text.c_str());
    ::SendMessageA(edit, EM_SETSEL, MaxChars, MaxChars);
    ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}
