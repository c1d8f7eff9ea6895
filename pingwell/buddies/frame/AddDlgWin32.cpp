/*
 * Runs the two-page add sheet and leaves the user's input in the sheet's public fields. The
 * constructor ties both pages to the sheet, and a page that becomes active reports its mode back,
 * which sets the OK button's label. OK goes through WindowProc to the active page's Collect, which
 * checks the fields and copies them into the sheet; the sheet ends only if that succeeds.
 */
#include "AddDlg.h"

#include "BuddyList.h"
#include "BuddyNode.h"
#include "PwStrings.h"

namespace {

enum { AddPersonTemplate = 129, AddGroupTemplate = 501 };
enum { ListNameEdit = 1014, MemberNameEdit = 1009, GroupCombo = 1018 };
enum { EnterNameText = 61423, EnterMemberText = 61424 };
enum { HelpButton = 9, ApplyButton = 0x3021 };

// Text past 511 characters is cut by the buffer, and a control that cannot be read gives an empty
// string.
std::string ItemText(HWND dialog, int id) {
    char text[512] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

}  // namespace

// For two spaces, "a b" and a tab, begin is 2 and end is 4, so three characters are kept. Text of
// blanks alone comes back empty, which the Collect methods refuse.
std::string TrimBlanks(const std::string& text) {
    std::string::size_type begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    std::string::size_type end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

IMPLEMENT_DYNAMIC(CAddPersonPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CAddGroupPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CAddDlg, CPropertySheet)

CAddPersonPage::CAddPersonPage() : CPropertyPage(AddPersonTemplate) {}

void CAddPersonPage::Attach(CBuddyList* list, CBuddyNode* preselected, CAddDlg* sheet) {
    list_ = list;
    preselected_ = preselected;
    sheet_ = sheet;
}

void CAddPersonPage::SetMemberName(const std::string& name) {
    // The chat client may hand over a text of any length.
    memberName_ = name.substr(0, BuddyMemberNameMax);
}

BOOL CAddPersonPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // These limits bind typing, not text set by the program, so SetMemberName has to cut the
    // prefilled name itself.
    SendDlgItemMessage(ListNameEdit, EM_LIMITTEXT, BuddyDisplayNameMax);
    SendDlgItemMessage(MemberNameEdit, EM_LIMITTEXT, BuddyMemberNameMax);
    SetDlgItemText(MemberNameEdit, memberName_.c_str());
    HWND combo = ::GetDlgItem(m_hWnd, GroupCombo);
    int chosen = -1;
    CBuddyNode* root = list_ ? list_->GetRoot() : nullptr;
    for (std::size_t g = 0; root && g < root->ChildCount(); ++g) {
        CBuddyNode* node = root->ChildAt(g);
        // The node is stored at the index the combo returns, not at g, because a sorted combo may
        // insert elsewhere. The combo holds bare pointers, so the nodes must outlive the sheet.
        int index = int(::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(node->GetDisplayName().c_str())));
        ::SendMessageA(combo, CB_SETITEMDATA, index, LPARAM(node));
    }
    // The entry that is the group itself: a name search would also match a
    // longer name that begins with it ("Work" would choose "Workmates").
    int count = int(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && preselected_; ++i)
        if (reinterpret_cast<CBuddyNode*>(::SendMessageA(combo, CB_GETITEMDATA, i, 0)) == preselected_) chosen = i;
    ::SendMessageA(combo, CB_SETCURSEL, chosen >= 0 ? chosen : 0, 0);
    ::SetFocus(::GetDlgItem(m_hWnd, ListNameEdit));
    // FALSE keeps the focus set just above; TRUE would let the dialog move it to its default
    // control.
    return FALSE;
}

BOOL CAddPersonPage::OnSetActive() {
    if (sheet_) sheet_->SetGroupMode(0);
    return CPropertyPage::OnSetActive();
}

int CAddPersonPage::Collect() {
    std::string list = TrimBlanks(ItemText(m_hWnd, ListNameEdit));
    std::string member = TrimBlanks(ItemText(m_hWnd, MemberNameEdit));
    if (member.empty()) {
        AfxMessageBox(PwLoadString(EnterMemberText).c_str(), MB_OK);
        return 0;
    }
    // An empty list name falls back to the member name: with only "bob" entered as member, both
    // fields become "bob".
    sheet_->displayName = list.empty() ? member : list;
    sheet_->memberName = member;
    HWND combo = ::GetDlgItem(m_hWnd, GroupCombo);
    int index = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // With nothing selected, as in an empty combo, the index is negative and the group is null.
    sheet_->group = index >= 0 ? reinterpret_cast<CBuddyNode*>(::SendMessageA(combo, CB_GETITEMDATA, index, 0)) : nullptr;
    return 1;
}

CAddGroupPage::CAddGroupPage() : CPropertyPage(AddGroupTemplate) {}

BOOL CAddGroupPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(ListNameEdit, EM_LIMITTEXT, BuddyDisplayNameMax);
    return TRUE;
}

BOOL CAddGroupPage::OnSetActive() {
    if (sheet_) sheet_->SetGroupMode(1);
    return CPropertyPage::OnSetActive();
}

int CAddGroupPage::Collect() {
    std::string name = TrimBlanks(ItemText(m_hWnd, ListNameEdit));
    if (name.empty()) {
        AfxMessageBox(PwLoadString(EnterNameText).c_str(), MB_OK);
        return 0;
    }
    sheet_->displayName = name;
    // A group has one name, so both fields carry it; groupMode tells the two kinds of result
    // apart.
    sheet_->memberName = name;
    sheet_->group = nullptr;
    return 1;
}

CAddDlg::CAddDlg(const std::string& title, CBuddyList* list, CBuddyNode* preselected, UINT startPage,
                 const std::string& prefilled)
    : CPropertySheet(title.c_str(), nullptr, startPage), memberName(prefilled) {
    AddPage(&person_);
    AddPage(&group_);
    person_.Attach(list, preselected, this);
    group_.Attach(this);
    person_.SetMemberName(prefilled);
}

BOOL CAddDlg::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    // Set before SetGroupMode, which leaves the button alone until this flag is on.
    initialised_ = 1;
    SetActivePage(0);
    SetGroupMode(0);
    // Help and Apply go; Cancel takes Apply's place and OK Cancel's.
    HWND help = ::GetDlgItem(m_hWnd, HelpButton), apply = ::GetDlgItem(m_hWnd, ApplyButton);
    HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (help) ::ShowWindow(help, SW_HIDE);
    // Both rectangles are read before either button moves, since OK needs Cancel's old place. They
    // are mapped from screen to sheet coordinates, which SetWindowPos expects for child windows.
    if (apply && ok && cancel) {
        RECT applyRect, cancelRect;
        ::GetWindowRect(apply, &applyRect);
        ::GetWindowRect(cancel, &cancelRect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&applyRect), 2);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&cancelRect), 2);
        ::ShowWindow(apply, SW_HIDE);
        ::SetWindowPos(cancel, nullptr, applyRect.left, applyRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowPos(ok, nullptr, cancelRect.left, cancelRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ::SetActiveWindow(m_hWnd);
    return result;
}

// The mode is stored even before the window exists; only the label has to wait.
void CAddDlg::SetGroupMode(int mode) {
    groupMode = mode;
    if (initialised_ && m_hWnd) ::SetDlgItemTextA(m_hWnd, IDOK, mode ? "Add Group" : "Add Person");
}

LRESULT CAddDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // OK is handled here and not passed to the base class, so a refused page keeps the sheet open
    // with its input.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // Only the page shown is read; the sheet stays open on a refusal.
        int ok = GetActivePage() == &group_ ? group_.Collect() : person_.Collect();
        if (ok) EndDialog(IDOK);
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
