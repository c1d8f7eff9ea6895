/*
 * Runs three small modal dialogs that ask for a group name, a person's two names, or the text for
 * adding by e-mail. Public CString members carry the values both ways: DoDataExchange copies them
 * to and from the controls, and each OnOK pulls them in, trims them and refuses an empty required
 * field by returning with the dialog still open. A refused OK has already changed the members, so
 * a caller may use them only when DoModal returns IDOK.
 */
#include "PeopleDialogs.h"

#include "PwMessageBox.h"
#include "PwResourceIds.h"
#include "PwStrings.h"

// -- group name --------------------------------------------------------------

CEditGroupNameDlg::CEditGroupNameDlg(const std::string& name, CWnd* parent) : CDialog(IDD_PW_GROUP_NAME, parent) {
    m_name = name.c_str();
}

void CEditGroupNameDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_NAME, m_name);
}

void CEditGroupNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_name.Trim();
    if (m_name.IsEmpty()) {
        PwMessageBox(PwLoadString(IDS_PW_ENTER_GROUP_NAME));
        return;
    }
    // Ends the dialog directly, because MFC's own OnOK reads the controls again and would put the
    // untrimmed text back.
    EndDialog(IDOK);
}

// -- person name -------------------------------------------------------------

CEditPersonNameDlg::CEditPersonNameDlg(const std::string& memberName, const std::string& listName, CWnd* parent)
    : CDialog(IDD_PW_PERSON_NAME, parent) {
    m_memberName = memberName.c_str();
    m_listName = listName.c_str();
}

void CEditPersonNameDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_NAME, m_listName);
    DDX_Text(dx, IDC_PW_MEMBER_NAME, m_memberName);
}

void CEditPersonNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_memberName.Trim();
    m_listName.Trim();
    if (m_memberName.IsEmpty()) {
        PwMessageBox(PwLoadString(IDS_PW_ENTER_PERSON_MEMBERNAME));
        return;
    }
    // The field's own style says whether it is hidden: the dialog itself
    // may not be shown yet when keys typed ahead press Done, and the name
    // typed into the field must not give way to the member name then.
    HWND listField = ::GetDlgItem(m_hWnd, IDC_PW_NAME);
    const bool listFieldHidden = !listField || !(::GetWindowLongA(listField, GWL_STYLE) & WS_VISIBLE);
    // With member name " Ann " and a blank list name, both come back as "Ann".
    if (listFieldHidden || m_listName.IsEmpty()) m_listName = m_memberName;
    EndDialog(IDOK);
}

// -- add by e-mail -------------------------------------------------------------

CAddByEmailDlg::CAddByEmailDlg(CWnd* parent) : CDialog(IDD_PW_ADD_BY_EMAIL, parent) {}

BOOL CAddByEmailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_PW_EMAIL));
    // FALSE tells the dialog manager to keep the focus set here.
    return FALSE;
}

void CAddByEmailDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PW_EMAIL, m_text);
    // The limit applies before OnOK trims, so surrounding blanks count towards the 30 characters.
    DDV_MaxChars(dx, m_text, MaxChars);
}

void CAddByEmailDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_text.Trim();
    if (m_text.IsEmpty()) {
        PwMessageBox(PwLoadString(IDS_PW_ENTER_MEMBERNAME_SHORT));
        return;
    }
    EndDialog(IDOK);
}
