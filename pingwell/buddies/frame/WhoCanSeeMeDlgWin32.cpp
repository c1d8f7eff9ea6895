/*
 * Lets the user pick who may see him and edit the two name lists behind that choice, working on
 * the dialog's own members until OK hands mode and lists to the buddy list. OnInitDialog loads the
 * lists and fills the boxes; the radio buttons then set mode_, which decides the box and list that
 * adding and removing act on. Each list is mirrored by a list box and a set of name keys, so an
 * edit has to change all three together. One open dialog at a time is kept in open_.
 */
#include "WhoCanSeeMeDlg.h"

#include "BuddyList.h"
#include "PwStrings.h"
#include "PwUiTrace.h"
#include "PeopleDialogs.h"
#include "ZuMemberName.h"

namespace {

enum { WhoCanSeeMeTemplate = 130 };
enum { EverybodyRadio = 1000, OnlyListRadio = 1001, AllButListRadio = 1004 };
enum { AllowedBox = CWhoCanSeeMeDlg::AllowedBoxId, NotAllowedBox = CWhoCanSeeMeDlg::NotAllowedBoxId };
enum { EverybodyText = 1057, AddButton = 1176, RemoveButton = 1175 };
enum { MustAddPeopleText = 591 };
// What a box entry holds; a longer name can come only from a list file.
const std::size_t BoxNameMax = 254;

}  // namespace

CWhoCanSeeMeDlg* CWhoCanSeeMeDlg::open_ = nullptr;

CWhoCanSeeMeDlg::CWhoCanSeeMeDlg(CBuddyList* list, CWnd* parent)
    : list_(list), parent_(parent), mode_(list->GetMode()) {}

CWhoCanSeeMeDlg* CWhoCanSeeMeDlg::Open(CBuddyList* list, CWnd* parent) {
    if (open_) {
        ::SetWindowPos(open_->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(open_->m_hWnd);
        return open_;
    }
    CWhoCanSeeMeDlg* dialog = new CWhoCanSeeMeDlg(list, parent);
    if (!dialog->Create(WhoCanSeeMeTemplate, parent)) {
        PwUiTrace("WhoCanSeeMe NotCreated %lu", (unsigned long)::GetLastError());
        AfxDeleteLater(dialog);
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

// Rebuilds names as well as filling the box: what is kept goes into a copy that replaces the list
// at the end.
void CWhoCanSeeMeDlg::Fill(int box, CNameList& names) {
    HWND window = ::GetDlgItem(m_hWnd, box);
    CNameList kept;
    // Each person once, by the server's rule; a pushed list's names are
    // many, so they are looked up in a set.
    std::set<std::string>& shown = Shown(box);
    shown.clear();
    if (names.Rewind()) {
        do {
            std::string name;
            names.GetCurrent(&name);
            // A name too long for a box entry (only a list file holds one)
            // stays out of the box but in the copy, so OK gives the list
            // back whole.
            if (name.size() <= BoxNameMax) {
                // The jump goes to the Next() test, so a name whose key was already seen is left
                // out of the box and the copy alike.
                if (!shown.insert(ZuNameKey(name)).second) continue;
                ::SendMessageA(window, LB_ADDSTRING, 0, LPARAM(name.c_str()));
            }
            kept.Add(name, 0, 0);
        } while (names.Next());
    }
    names = kept;
}

BOOL CWhoCanSeeMeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set only now that the window exists, since Open uses m_hWnd of whatever open_ points to.
    open_ = this;
    list_->GetVisibilityLists(&allowed_, &notAllowed_);
    Fill(AllowedBox, allowed_);
    Fill(NotAllowedBox, notAllowed_);
    CheckRadioButton(EverybodyRadio, AllButListRadio,
                     mode_ == 1 ? OnlyListRadio : mode_ == 2 ? AllButListRadio : EverybodyRadio);
    // Must follow both Fill calls, because it counts the box's entries to decide whether Remove is
    // enabled.
    ShowMode();
    return TRUE;
}

void CWhoCanSeeMeDlg::ReadMode() {
    mode_ = IsDlgButtonChecked(OnlyListRadio) ? 1 : IsDlgButtonChecked(AllButListRadio) ? 2 : 0;
}

HWND CWhoCanSeeMeDlg::Box() const { return ::GetDlgItem(m_hWnd, mode_ == 1 ? AllowedBox : NotAllowedBox); }

void CWhoCanSeeMeDlg::ShowMode() {
    ::ShowWindow(::GetDlgItem(m_hWnd, AllowedBox), mode_ == 1 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, NotAllowedBox), mode_ == 2 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, EverybodyText), mode_ == 0 ? SW_SHOW : SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, AddButton), mode_ != 0);
    // Stays 0 in mode 0, which disables Remove while neither box is showing.
    int entries = 0;
    if (mode_ != 0) {
        entries = int(::SendMessageA(Box(), LB_GETCOUNT, 0, 0));
        ::SendMessageA(Box(), LB_SETCURSEL, 0, 0);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, RemoveButton), entries > 0);
}

void CWhoCanSeeMeDlg::AddName(const std::string& name) {
    if (mode_ == 0 || name.empty() || name.size() > BoxNameMax) return;
    HWND box = Box();
    // The insert is both test and record: it fails for a key already shown, and then box and list
    // stay untouched.
    if (!Shown(mode_ == 1 ? AllowedBox : NotAllowedBox).insert(ZuNameKey(name)).second) return;
    Names().Add(name, 0, 0);
    int index = int(::SendMessageA(box, LB_ADDSTRING, 0, LPARAM(name.c_str())));
    ::SendMessageA(box, LB_SETCURSEL, index, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, RemoveButton), TRUE);
}

void CWhoCanSeeMeDlg::Remove() {
    HWND box = mode_ == 1 ? ::GetDlgItem(m_hWnd, AllowedBox) : ::GetDlgItem(m_hWnd, NotAllowedBox);
    int index = int(::SendMessageA(box, LB_GETCURSEL, 0, 0));
    if (index == LB_ERR) return;
    // Room for the longest entry, 254 characters, and its terminating null.
    char text[BoxNameMax + 2] = "";
    if (::SendMessageA(box, LB_GETTEXTLEN, index, 0) <= LRESULT(BoxNameMax))
        ::SendMessageA(box, LB_GETTEXT, index, LPARAM(text));
    ::SendMessageA(box, LB_DELETESTRING, index, 0);
    // A key left behind here would make AddName refuse the same name later.
    Shown(mode_ == 1 ? AllowedBox : NotAllowedBox).erase(ZuNameKey(text));
    (mode_ == 1 ? allowed_ : notAllowed_).Remove(text, 0);
    // The selection moves to the entry above: removing index 3 selects 2, removing index 0 selects
    // the new first one.
    int left = int(::SendMessageA(box, LB_GETCOUNT, 0, 0));
    ::SendMessageA(box, LB_SETCURSEL, index > 0 ? index - 1 : 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, RemoveButton), (mode_ == 1 ? allowed_ : notAllowed_).GetCount() > 0 && left > 0);
}

int CWhoCanSeeMeDlg::AskName(std::string* name) {
    CAddByEmailDlg dialog(this);
    if (dialog.DoModal() != IDOK) return 0;
    *name = std::string(dialog.m_text);
    return 1;
}

BOOL CWhoCanSeeMeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case EverybodyRadio:
    case OnlyListRadio:
    case AllButListRadio:
        ReadMode();
        ShowMode();
        return TRUE;
    case AddButton: {
        std::string name;
        // Closed while the question was up: no list is left to add to.
        if (AskName(&name) && !IsClosing()) AddName(name);
        return TRUE;
    }
    case RemoveButton:
        Remove();
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

int CWhoCanSeeMeDlg::IsOverLists(int x, int y) const {
    POINT point = {x, y};
    HWND window = ::WindowFromPoint(point);
    return window && (window == ::GetDlgItem(m_hWnd, AllowedBox) || window == ::GetDlgItem(m_hWnd, NotAllowedBox));
}

void CWhoCanSeeMeDlg::OnOK() {
    // Mode 0 needs no names, so only the other two modes can be turned back below, with the dialog
    // left open.
    ReadMode();
    // Judged by what the user sees: a name kept out of the box does not
    // make the list his.
    if (mode_ != 0 && ::SendMessageA(Box(), LB_GETCOUNT, 0, 0) <= 0) {
        AfxMessageBox(PwLoadString(MustAddPeopleText).c_str(), MB_OK);
        return;
    }
    // Both lists go along whatever the mode, so edits made under the other radio button are passed
    // on too.
    list_->SetVisibility(mode_, allowed_, notAllowed_);
    DestroyWindow();
}

// Edits are dropped, as SetVisibility is called only from OnOK.
void CWhoCanSeeMeDlg::OnCancel() { DestroyWindow(); }

void CWhoCanSeeMeDlg::PostNcDestroy() {
    // A dialog that is not the recorded one must not clear the pointer to the one that is.
    if (open_ == this) open_ = nullptr;
    AfxDeleteLater(this);
}
