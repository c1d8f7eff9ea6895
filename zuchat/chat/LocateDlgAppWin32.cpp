/*
 * Runs one modeless search window and its result list. OnOK sends a lookup and keeps its number in
 * m_pending; OnSearchReply copies the records into the list, unfolds the window and selects the
 * first row, and OnRowSelected then sets the buttons for that record. The buttons act on the
 * selected row, while ignoring, warning, moderating and adding to Pingwell act on m_target, set
 * when the popup menu opens. The rows own the records and m_target only borrows one, so it must be
 * cleared before they are deleted. OnCancel and CloseOpen both destroy the window, and
 * PostNcDestroy then resets the shared state and schedules the deletion.
 */
#include "LocateDlg.h"

#include <mbstring.h>

#include <cstring>

#include "AfxDdx.h"
#include "AppMessages.h"
#include "ClientSettings.h"
#include "CommunityConfig.h"
#include "LocateRules.h"
#include "ModerationValue.h"
#include "PeopleHost.h"
#include "PersonTable.h"
#include "PlaceRules.h"
#include "RoomDialogs.h"
#include "SmallDialogs.h"
#include "TrackerName.h"
#include "UiTrace.h"
#include "ZuClnPlc.h"
#include "ZuObjectAddress.h"
#include "ZuObjectRecord.h"
#include "ZuObjectType.h"
#include "ZuResourceIds.h"
#include "TmyList.h"

namespace {

const std::uint32_t kAuditoriumPlaceSubtype = 0x801;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Falls back to the host's person type while the user has no object of their own.
std::uint32_t LocalType() {
    ZuObject* myself = ZuPeopleHost()->GetMyselfObject();
    return myself ? myself->GetType() : ZuPeopleHost()->GetPersonType();
}

// Gives 0 while the user has no object; the "own record" tests in this file all compare with this
// value.
std::uint32_t LocalId() {
    ZuObject* myself = ZuPeopleHost()->GetMyselfObject();
    return myself ? myself->GetId() : 0;
}

}  // namespace

// -- the result list ---------------------------------------------------------------------------------

CLocateResultList::~CLocateResultList() { DeleteAll(FALSE); }

// Frees the copy made in OnSearchReply. The cast matters, since deleting a void pointer would run
// no destructor.
void CLocateResultList::OnRowDeleted(void* data) { delete (ZuLocationRecord*)data; }

// Adds the two leading columns to the measured address: columns of 100 and 120 with an address of
// 200 make a row 420 wide.
void CLocateResultList::OnRowAdded(CScrollRow* row) {
    const ZuLocationRecord* record = (const ZuLocationRecord*)row->data;
    row->width = GetColumnRect(0).Width() + GetColumnRect(1).Width() + GetTextWidth(record->GetPlaceAddress().c_str());
}

std::string CLocateResultList::LocationText(const ZuLocationRecord& record) {
    return ZuLocateLocationText(record, (LPCSTR)Text(IDS_PRIVATE_ROOM), (LPCSTR)Text(IDS_COMMUNITY_LOBBY));
}

void CLocateResultList::DrawCell(CDC* dc, int left, int top, int right, int bottom, int key, CScrollRow* row) {
    const ZuLocationRecord* record = (const ZuLocationRecord*)row->data;
    std::string text;
    if (key == 0)
        text = record->GetName();
    else if (key == 1)
        text = record->GetFullName();
    else if (key == 2)
        text = LocationText(*record);
    else
        return;
    RECT cell = {left, top, right, bottom};
    dc->DrawText(text.c_str(), (int)text.size(), &cell, 0);
}

// Ties fall through to the next column: key 0 compares nickname, full name, then address; key 1
// starts at the full name; key 2 takes the address alone. Case is ignored throughout.
int CLocateResultList::CompareRows(int key, void* a, void* b) {
    const ZuLocationRecord* x = (const ZuLocationRecord*)a;
    const ZuLocationRecord* y = (const ZuLocationRecord*)b;
    int result = 0;
    if (key == 0) {
        // The local user's own record compares by the application's nickname.
        const std::string own = ZuPeopleHost()->GetSettings().m_nickName;
        // Either side may be the user's own record, so both are tested; an empty application
        // nickname leaves the record's name in use.
        const std::string& nx = x->GetId() == LocalId() && !own.empty() ? own : x->GetName();
        const std::string& ny = y->GetId() == LocalId() && !own.empty() ? own : y->GetName();
        result = _mbsicmp((const unsigned char*)nx.c_str(), (const unsigned char*)ny.c_str());
        if (result) return result;
    }
    if (key == 0 || key == 1) {
        result = _mbsicmp((const unsigned char*)x->GetFullName().c_str(), (const unsigned char*)y->GetFullName().c_str());
        if (result) return result;
    }
    if (key == 0 || key == 1 || key == 2) {
        const std::string lobby = (LPCSTR)Text(IDS_COMMUNITY_LOBBY);
        // A record without an address sorts by the lobby's wording. The reference may point at
        // 'lobby', which therefore has to outlive the comparison.
        const std::string& ux = x->GetPlaceAddress().empty() ? lobby : x->GetPlaceAddress();
        const std::string& uy = y->GetPlaceAddress().empty() ? lobby : y->GetPlaceAddress();
        return _mbsicmp((const unsigned char*)ux.c_str(), (const unsigned char*)uy.c_str());
    }
    return 0;
}

BOOL CLocateResultList::OnSelectRow(int row) {
    if (m_owner) m_owner->OnRowSelected(row);
    return TRUE;
}

void CLocateResultList::OnRowDblClick(void*, int, int) {
    if (m_owner) m_owner->OnViewIdentity();
}

void CLocateResultList::OnRowRightClick(void* data, int x, int y) {
    const ZuLocationRecord* record = (const ZuLocationRecord*)data;
    // A record whose type lacks bit 0x100 gets no menu.
    if (!m_owner || !(record->GetType() & 0x100)) return;
    // The clicked row becomes the selection, so the menu's Send IM and View
    // Identity act on the member clicked.
    for (int row = 0; row < GetCount(); ++row)
        if (GetItemData(row) == data) Select(row);
    m_owner->ShowPersonMenu((ZuLocationRecord*)data, x, y);
}

// -- the dialog --------------------------------------------------------------------------------------

CLocateDlg* CLocateDlg::s_dialog = nullptr;
// Set in OnInitDialog and cleared by OnCancel or PostNcDestroy, whereas s_dialog is already set
// before the window is created.
BOOL CLocateDlg::s_open = FALSE;

// The popup menu is tracked with this window as its owner, so its commands arrive here beside the
// button clicks. Both routes to Send IM and to the identity card share one handler.
BEGIN_MESSAGE_MAP(CLocateDlg, CDialog)
    ON_BN_CLICKED(IDC_LOCATE_STOP, OnStop)
    ON_BN_CLICKED(IDC_LOCATE_NEW_SEARCH, OnNewSearch)
    ON_BN_CLICKED(IDC_LOCATE_SEND_IM, OnSendIm)
    ON_COMMAND(ID_PERSON_SEND_IM, OnSendIm)
    ON_BN_CLICKED(IDC_LOCATE_GO_TO_PLACE, OnGoToPlace)
    ON_BN_CLICKED(IDC_LOCATE_IDENTITY, OnViewIdentity)
    ON_COMMAND(ID_PERSON_IDENTITY, OnViewIdentity)
    ON_COMMAND(ID_AVATARS_EDIT_IDENTITY, OnViewIdentity)
    ON_COMMAND(ID_PERSON_IGNORE, OnIgnore)
    ON_COMMAND(ID_PERSON_EJECT_FROM_COMMUNITY, OnEject)
    ON_COMMAND(ID_PERSON_GAG, OnGag)
    ON_COMMAND(ID_PERSON_BAN_AVATAR, OnBan)
    ON_COMMAND(ID_PERSON_WARN, OnWarn)
    ON_COMMAND(ID_PERSON_ADD_TO_PINGWELL, OnAddToPingwell)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CLocateDlg::OpenOrRaise() {
    if (s_open && s_dialog && s_dialog->m_hWnd) {
        s_dialog->ShowWindow(SW_SHOW);
        s_dialog->BringWindowToTop();
        s_dialog->SetForegroundWindow();
        return;
    }
    // Marked open but without a usable window: no second dialog is made in that state.
    if (s_open) return;
    CLocateDlg* dialog = new CLocateDlg;
    s_dialog = dialog;
    if (!dialog->Create(IDD_LOCATE, nullptr)) {
        s_dialog = nullptr;
        // OnInitDialog runs inside Create and may already have set this before Create failed; left
        // set, it would block every later attempt to open.
        s_open = FALSE;
        AfxDeleteLater(dialog);
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}

CLocateDlg::CLocateDlg() { m_results.m_owner = this; }

CLocateDlg::~CLocateDlg() {
    // Deletion is deferred, so a newer dialog may be registered by now; only a pointer to this
    // very object is cleared.
    if (s_dialog == this) s_dialog = nullptr;
}

void CLocateDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, IDC_LOCATE_CASE, m_caseSensitive);
    DDX_Text(dx, IDC_LOCATE_TEXT, m_text);
    DDX_Check(dx, IDC_LOCATE_EXACT, m_exact);
}

int CLocateDlg::CollapsedHeight() const {
    CRect button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &button);
    ::MapWindowPoints(nullptr, m_hWnd, (LPPOINT)&button, 2);
    // Four times the Find button's bottom edge in client coordinates: a bottom of 30 gives 120.
    // SetHeight takes the result as the height of the whole window, frame included.
    return 4 * button.bottom;
}

void CLocateDlg::SetHeight(int height) {
    CRect window;
    GetWindowRect(&window);
    // SWP_NOMOVE makes the zero position ignored, so only the height changes.
    SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CLocateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    s_open = TRUE;
    m_results.Create(this, IDC_LOCATE_RESULTS);
    // The switch is a function exported by the resource module; a module without that export
    // counts as "off".
    const BOOL avatarService = [] {
        typedef int(__cdecl * SwitchFn)();
        SwitchFn fn = (SwitchFn)(void*)::GetProcAddress(AfxGetResourceHandle(), "IsUseAvatarService");
        return fn && fn() ? TRUE : FALSE;
    }();
    m_results.AddColumn(0, avatarService ? "ID             " : (LPCSTR)Text(IDS_NICKNAME), FALSE);
    m_results.AddColumn(1, Text(IDS_NAME), FALSE);
    m_results.AddColumn(2, Text(IDS_LOCATION), FALSE);
    // The folded window cannot be resized. A style change shows only once the frame is
    // recalculated, hence SWP_FRAMECHANGED; OnSearchReply gives the border back.
    ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    GotoDlgCtrl(GetDlgItem(IDC_LOCATE_TEXT));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOCATE_STOP), FALSE);
    SetActionButtons(FALSE);
    CenterWindow(CWnd::GetDesktopWindow());
    m_statusBar.Create(this);
    m_statusBar.ShowWindow(SW_HIDE);
    SetHeight(CollapsedHeight());
    // FALSE tells the dialog manager that the focus is already placed; TRUE would move it to the
    // first control.
    return FALSE;
}

void CLocateDlg::SetActionButtons(BOOL enable) {
    for (int id : {IDC_LOCATE_SEND_IM, IDC_LOCATE_GO_TO_PLACE, IDC_LOCATE_IDENTITY})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CLocateDlg::PutStatus(LPCSTR text) {
    // Straight into the pane, past SetText: no fall-back to a default text,
    // so it stays until the next search replaces it.
    if (m_statusBar.m_hWnd) m_statusBar.SetWindowText(text);
}

// Replaces the base handler, so Enter or the button starts a search instead of ending the dialog.
// The text is not trimmed, and a length of 60 passes while 61 is refused.
void CLocateDlg::OnOK() {
    UpdateData(TRUE);
    if (m_text.IsEmpty()) {
        ZuShowInfoMessage(199, IDS_PLEASE_ENTER_A_STRING_FOR, 199);
        return;
    }
    if (m_text.GetLength() > MaxSearchLength) {
        MessageBox("You may not locate someone with a name that is greater than 60 charactors in length!");
        return;
    }
    // Must go before the rows, because it may point at a record that DeleteAll frees.
    m_target = nullptr;
    m_results.DeleteAll(TRUE);
    m_results.EnableWindow(FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOCATE_STOP), TRUE);
    // The number ties a later reply to this search; 0 in m_pending means that none is awaited.
    m_pending = ZuPeopleHost()->SendLookup((LPCSTR)m_text, m_caseSensitive != 0, m_exact != 0);
}

// The number is not checked here: the caller has to compare it with GetPendingNumber first, or a
// reply to a stopped search would fill the list.
void CLocateDlg::OnSearchReply(const TmyList& records) {
    if (!m_expanded) {
        // Set before the height changes, because OnSize lays nothing out while it is false.
        m_expanded = TRUE;
        ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
        const int a = CollapsedHeight();
        // Two and a third times the folded height: 120 becomes 40 + 240 = 280.
        SetHeight(a / 3 + 2 * a);
    }
    m_pending = 0;
    m_results.EnableWindow(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOCATE_STOP), FALSE);
    TmyListIter it;
    // The reply's records stay with the caller; each row gets its own copy, which OnRowDeleted
    // frees.
    std::vector<void*> rows;
    for (records.Begin(&it); it.Current(); it.Next())
        rows.push_back(new ZuLocationRecord(*static_cast<const ZuLocationRecord*>(it.Current())));
    m_results.AddRows(rows);
    CString found;
    found.Format((LPCSTR)Text(IDS_USER_S_FOUND), m_results.GetCount());
    PutStatus(found);
    if (m_results.GetCount()) {
        // Enabled before the row is selected, since OnRowSelected may turn Go to Place or Send IM
        // off again for that record; the other order would undo its choice.
        SetActionButtons(TRUE);
        m_results.Select(0);
    } else {
        GotoDlgCtrl(GetDlgItem(IDC_LOCATE_TEXT));
        SetActionButtons(FALSE);
    }
    m_results.Invalidate();
    LogRows();
}

// Writes the whole list as one trace line, each row as [0|nickname|full name|location|state],
// where the leading 0 is fixed.
void CLocateDlg::LogRows() {
    std::string line = "locate rows " + std::to_string(m_results.GetCount());
    for (int row = 0; row < m_results.GetCount(); ++row) {
        const ZuLocationRecord* record = m_results.GetRecord(row);
        const CScrollRow* state = m_results.GetRow(row);
        line += " [0|" + record->GetName() + "|" + record->GetFullName() + "|" +
                CLocateResultList::LocationText(*record) + "|" + (state->selected ? "selected" : "normal") + "]";
    }
    // Passed as an argument, not as the format, so a percent sign in a member's name is printed as
    // it stands.
    ZuUiTrace("%s", line.c_str());
}

void CLocateDlg::OnStop() {
    // Nothing is sent to call the search off; clearing the number is what keeps a late reply from
    // matching.
    m_pending = 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOCATE_STOP), FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_LOCATE_TEXT));
    SetActionButtons(FALSE);
    m_results.EnableWindow(TRUE);
    PutStatus(Text(IDS_SEARCH_STOPPED));
}

void CLocateDlg::OnNewSearch() {
    // The message box runs its own message loop, during which this dialog may have begun to close,
    // so IsClosing is asked after it returns.
    if (MessageBox(Text(IDS_THIS_WILL_CLEAR_YOUR_CURRENT), Text(IDS_FIND_PEOPLE), MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK ||
        IsClosing())
        return;
    if (m_expanded) {
        // Cleared before the window shrinks, so that OnSize does not lay out the list and show the
        // status bar again.
        m_expanded = FALSE;
        m_target = nullptr;
        m_results.DeleteAll(TRUE);
        ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
        m_statusBar.ShowWindow(SW_HIDE);
        SetHeight(CollapsedHeight());
    }
    // The members are emptied first, then UpdateData(FALSE) at the end copies them into the
    // controls.
    m_caseSensitive = m_exact = 0;
    m_text.Empty();
    GotoDlgCtrl(GetDlgItem(IDC_LOCATE_TEXT));
    UpdateData(FALSE);
}

void CLocateDlg::OnSize(UINT type, int cx, int cy) {
    // A minimized window has no useful size, and a folded one keeps the layout of its template.
    if (type == SIZE_MINIMIZED || !m_expanded) return;
    HWND go = ::GetDlgItem(m_hWnd, IDC_LOCATE_GO_TO_PLACE);
    HWND im = ::GetDlgItem(m_hWnd, IDC_LOCATE_SEND_IM);
    HWND identity = ::GetDlgItem(m_hWnd, IDC_LOCATE_IDENTITY);
    CRect button;
    ::GetWindowRect(go, &button);
    // Go to Place stands for all three buttons; the others are spaced by its width and height.
    const int h = button.Height(), w = button.Width(), W = cx, H = cy;
    if (m_statusBar.m_hWnd) {
        m_statusBar.MoveWindow(0, H - 20, W, 20);
        m_statusBar.ShowWindow(SW_SHOW);
    }
    // Needs room for the search controls, the list and the button row above a status bar 20 high.
    // With h = 23 that is 132 < H - 20, so the full layout starts at a client height of 153.
    if (4 * h + 40 < H - 20) {
        // For a 400 by 300 client area and h = 23 the list starts at 102 and is 145 high, ending
        // at 247.
        if (m_results.m_hWnd) m_results.MoveWindow(5, 4 * h + 10, W - 10, H - 20 - h - 10 - (4 * h + 10));
        // In the same example, with w = 75, the buttons sit at y = 252, five below the list, at x
        // = 320, 235 and 150 from Go to Place leftwards.
        const int y = H - 20 - h - 5, x = W - w - 5;
        ::SetWindowPos(go, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        ::SetWindowPos(im, nullptr, x - w - 10, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        ::SetWindowPos(identity, nullptr, x - 2 * w - 20, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
        for (HWND b : {go, im, identity}) ::ShowWindow(b, SW_HIDE);
        // The status bar outlasts the buttons: with h = 23 it stays at a height of 140 and is
        // hidden below 132.
        if (H - 20 < 4 * h + 20 && m_statusBar.m_hWnd) m_statusBar.ShowWindow(SW_HIDE);
    }
    Invalidate();
}

ZuLocationRecord* CLocateDlg::Selected() const {
    const int row = m_results.GetSelection();
    // A negative selection means no row, so callers must be ready for null.
    return row >= 0 ? m_results.GetRecord(row) : nullptr;
}

void CLocateDlg::OnRowSelected(int row) {
    const ZuLocationRecord* record = m_results.GetRecord(row);
    if (!record) return;
    // Without an address there is nowhere to go, so the button is off for such a record; its label
    // tells joining a seat row from going to a place.
    HWND go = ::GetDlgItem(m_hWnd, IDC_LOCATE_GO_TO_PLACE);
    ::EnableWindow(go, !record->GetPlaceAddress().empty());
    ::SetWindowTextA(go, Text(record->GetGroupType() == kGroupTypeSeatRow ? IDS_JOIN_ROW : IDS_GO_TO_PLACE));
    BOOL sendIm = TRUE;
    ZuClientPlace* place = ZuPeopleHost()->GetClientPlace();
    // While the user is in a place of this subtype, only records with the group flag set can be
    // sent a message; elsewhere, or in no place, all can.
    if (place && ZuObject::TypeMask100(place->GetType()) == kAuditoriumPlaceSubtype) sendIm = record->GetGroupFlag();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_LOCATE_SEND_IM), sendIm);
}

std::string CLocateDlg::RecordDisplayName(const ZuLocationRecord& record) const {
    if (!ZuPeopleHost()->GetCommunityConfig().realNameMode) return record.GetName();
    // In real-name mode an empty full name becomes the guest text, not the nickname.
    if (!record.GetFullName().empty()) return record.GetFullName();
    return (LPCSTR)Text(IDS_GUEST);
}

void CLocateDlg::OnSendIm() {
    const ZuLocationRecord* record = Selected();
    if (record) OpenInstantMessageFor(*record);
}

void CLocateDlg::OpenIdentity(const ZuLocationRecord& record) {
    CPeopleHost* app = ZuPeopleHost();
    if (record.GetId() == LocalId()) {
        // The user's own record opens the main window's identity editor instead of a card.
        if (CWnd* main = app->GetMainWindow()) main->SendMessage(WM_COMMAND, ID_AVATARS_EDIT_IDENTITY, 0);
        return;
    }
    CPersonTable& table = app->GetPersonTable();
    // Any nonzero flags count as ignored and reach the card as 1.
    OpenIdentityCardFor(record, table.GetFlags(table.Member(record.GetId(), record.GetName())) ? 1 : 0);
}

void CLocateDlg::OnViewIdentity() {
    if (const ZuLocationRecord* record = Selected()) OpenIdentity(*record);
}

void CLocateDlg::OnGoToPlace() {
    const ZuLocationRecord* record = Selected();
    ZuClientPlace* place = ZuPeopleHost()->GetClientPlace();
    if (!record || !place) return;
    // Both addresses are given a scheme before they are compared, so one stored without it still
    // equals the same one stored with it. Otherwise the match is exact, letter case included.
    const std::string target = ZuLocateWithScheme(record->GetPlaceAddress());
    const std::string current = ZuLocateWithScheme(place->GetBodyName());
    // Leaves the dialog open, unlike the end of this method.
    if (target.empty() || !ZuLocateIsWebAddress(target)) return;
    bool navigated = false;
    const bool inSeatRow = record->GetGroupType() == kGroupTypeSeatRow;
    // The member's seat row is joined once the place is entered: asked
    // before the navigation that requests the place, which it rides with.
    if (target != current && inSeatRow) ZuPeopleHost()->JoinSeatRowOnEntry(record->GetGroupName());
    // The user asked to go there: from an auditorium or a room chosen by
    // name too, the place follows the page.
    if (IsPlaceKind840(record->GetPlaceType())) {
        // Done even when the address equals the current one, since the member may be in another
        // instance of the same page.
        ZuPeopleHost()->FollowBrowserToInstance(target, record->GetPlaceInstance());
        navigated = true;
    }
    if (target != current) {
        // Sent once: a numbered place has already been navigated to.
        if (!navigated) ZuPeopleHost()->FollowBrowserTo(target);
    } else if (inSeatRow) {
        // Already on the page, so the move is asked for directly. If the row or the user's object
        // is not found nothing moves, yet the dialog still closes.
        ZuObject* row = ZuPeopleHost()->FindSeatRow(record->GetGroupName());
        ZuObject* myself = ZuPeopleHost()->GetMyselfObject();
        if (row && myself) myself->RequestMove(row->GetId(), ZuKey(), 1);
    }
    // Comes last because it deletes the rows, and 'record' is one of theirs.
    OnCancel();
}

void CLocateDlg::ShowPersonMenu(ZuLocationRecord* record, int x, int y) {
    const bool own = record->GetId() == LocalId();
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(own ? IDR_MYSELF_MENU : IDR_PERSON_MENU));
    // The submenu belongs to 'menu' and goes with it, so only 'menu' is destroyed.
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu) ::DestroyMenu(menu);
        return;
    }
    // Set before the menu is shown, because the menu's handlers read it.
    m_target = record;
    // Grayed whatever the record. An id that the loaded menu lacks is just not found, so one loop
    // serves both menus.
    for (UINT id : {ID_PERSON_ALERT, ID_PERSON_RETRIEVE_PICTURE, ID_GO_ENTER_LEAVE_ROOM, ID_TOUR_GUIDE, ID_GAME_START,
                    ID_PERSON_SEND_FILE})
        ::EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
    ::DeleteMenu(popup, ID_PERSON_EJECT_FROM_GROUP, MF_BYCOMMAND);
    ::EnableMenuItem(popup, ID_PERSON_ADD_TO_PINGWELL, MF_BYCOMMAND | MF_ENABLED);
    CPersonTable& table = ZuPeopleHost()->GetPersonTable();
    ::CheckMenuItem(popup, ID_PERSON_IGNORE,
                    MF_BYCOMMAND |
                        (table.GetFlags(table.Member(record->GetId(), record->GetName())) ? MF_CHECKED : MF_UNCHECKED));
    // A location record carries no address to call.
    ::EnableMenuItem(popup, ID_PERSON_CALL, MF_BYCOMMAND | MF_GRAYED);
    const std::uint32_t local = LocalType();
    if (IsModeratorType(local) && !own) {
        ::AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(popup, MF_STRING, ID_PERSON_WARN, Text(434));
        ::AppendMenuA(popup, MF_STRING, ID_PERSON_GAG, Text(435));
        ::AppendMenuA(popup, MF_STRING, ID_PERSON_BAN_AVATAR, Text(436));
        const std::uint32_t subtype = ZuObject::TypeMask100(local);
        // The same two subtypes are exempt from the cap in ZuModerationValue.
        if (subtype == 272 || subtype == 274) ::AppendMenuA(popup, MF_STRING, ID_PERSON_EJECT_FROM_COMMUNITY, Text(438));
    }
    typedef int(__cdecl * SwitchFn)();
    SwitchFn sendFile = (SwitchFn)(void*)::GetProcAddress(AfxGetResourceHandle(), "GetSendFile");
    // The item is removed only if the export exists and returns 0; without the export it stays,
    // grayed.
    if (sendFile && !sendFile()) ::DeleteMenu(popup, ID_PERSON_SEND_FILE, MF_BYCOMMAND);
    // After a successful call the target is kept, since the chosen command's handler still needs
    // it.
    if (!AfxTrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, m_hWnd, nullptr)) m_target = nullptr;
    ::DestroyMenu(menu);
}

void CLocateDlg::OnIgnore() {
    if (!m_target) return;
    CPersonTable& table = ZuPeopleHost()->GetPersonTable();
    const ZuMemberRef member = table.Member(m_target->GetId(), m_target->GetName());
    // A toggle between 0 and 1: flags of 3 become 0, and the next use sets 1, not 3.
    const unsigned flags = table.GetFlags(member) ? 0u : 1u;
    table.SetFlags(member, flags);
    UpdateIdentityCardIgnore(m_target->GetId(), m_target->GetName(), (int)flags);
}

void CLocateDlg::Moderate(int kind) {
    if (!m_target) return;
    // Copied before the modal dialog, whose message loop can let a search reply or a close delete
    // the record behind m_target.
    const std::uint32_t id = m_target->GetId();
    const std::string name = m_target->GetName();
    const std::uint8_t community = m_target->GetCommunity();
    const bool communityOne = community == 1;
    CDurationDlg dialog(kind, communityOne ? TRUE : FALSE, this);
    if (dialog.DoModal() != IDOK || IsClosing()) return;
    // Fetched only after the dialog, as the user may have left the place while it was open.
    ZuClientPlace* place = ZuPeopleHost()->GetClientPlace();
    if (!place) return;
    const std::uint32_t value =
        ZuModerationValue(kind, dialog.GetDuration(), communityOne, ZuObject::TypeMask100(LocalType()));
    const ZuObjectAddress address(name, community, false);
    if (kind == 0)
        place->SendModeration0(id, address, value, std::string());
    else if (kind == 1)
        place->SendModeration1(id, address, value, std::string());
    else
        place->SendModeration2(id, address, value, std::string());
}

void CLocateDlg::OnWarn() {
    if (!m_target) return;
    const std::uint32_t id = m_target->GetId();
    // Built before the dialog for the same reason as the copies in Moderate: the record may be
    // gone when it returns.
    const ZuObjectAddress address(m_target->GetName(), m_target->GetCommunity(), false);
    CHostWarningDlg dialog((LPCSTR)Text(IDS_YOUR_ACTIONS_ARE_INAPPROPRIATE_FOR), FALSE, id, this);
    if (dialog.DoModal() != IDOK || IsClosing()) return;
    if (ZuClientPlace* place = ZuPeopleHost()->GetClientPlace()) place->SendWarning(id, address, dialog.GetText(), std::string());
}

void CLocateDlg::OnAddToPingwell() {
    if (!m_target) return;
    if (!ZuSendNameToTracker(RecordDisplayName(*m_target))) ZuShowTextMessage(0, kZuTrackerMissing);
}

// Replaces the base handler, which would only hide a modeless dialog. The main window is activated
// while this one still exists; afterwards the system would choose the next active window itself.
void CLocateDlg::OnCancel() {
    s_open = FALSE;
    m_target = nullptr;
    m_pending = 0;
    m_results.DeleteAll(FALSE);
    ZuPeopleHost()->ActivateMainWindow();
    DestroyWindow();
}

// Skips OnCancel, so the main window is not activated; the records are left to the list's
// destructor.
void CLocateDlg::CloseOpen() {
    if (s_dialog && s_dialog->m_hWnd) s_dialog->DestroyWindow();
}

// The statics are released at once although the object lives a little longer, so a new dialog can
// be opened in between.
void CLocateDlg::PostNcDestroy() {
    if (s_dialog == this) s_dialog = nullptr;
    s_open = FALSE;
    AfxDeleteLater(this);
}
