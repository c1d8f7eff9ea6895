/*
 * Runs a conference room's window and the two invitation windows around it, on MFC dialogs. The
 * room window passes typed lines and invitations to its conference manager, and takes people's
 * names from its participant list. That list and the room window call each other: the list reports
 * double clicks and right clicks to the room, while the room receives the list's owner-draw
 * messages from Windows and hands them back. Every listed line carries its own heap copy of the
 * text, which is freed when Windows reports the line deleted. The two invitation windows are
 * modeless, report to the hub as they go, and delete themselves once their window is destroyed.
 */
#include "ConferenceWnd.h"

#include <ctime>
#include <vector>

#include "BuddyFrameHost.h"
#include "ConferenceHub.h"
#include "FrameBuddyList.h"
#include "ImManager.h"
#include "PeoplePanel.h"
#include "PwMessageBox.h"
#include "PwStrings.h"
#include "PwUiTrace.h"
#include "Settings.h"
#include "TranscriptLayout.h"
#include "ZuMemberName.h"

namespace {

// COLORREF holds its bytes as 0x00BBGGRR, so 0xC60000 is blue 198 with no red, not a red.
const COLORREF kLineBlue = 0xC60000;
const COLORREF kLineGreen = 0x00CC00;

std::string WindowText(HWND window) {
    int length = ::GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    // One more char than the reported length, because GetWindowText also writes the terminating
    // zero.
    std::vector<char> text(std::size_t(length) + 1);
    ::GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data());
}

// Null when there is no frame or when its list is of another type, so callers must test the
// result.
CBuddyList* PeopleList() {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    return frame ? dynamic_cast<CFrameBuddyList*>(frame->GetPeopleList()) : nullptr;
}

CBuddyPanel* PeoplePanel() {
    CBuddyList* list = PeopleList();
    return list ? dynamic_cast<CBuddyPanel*>(list->GetPanel()) : nullptr;
}

int ClientHeight(HWND window) {
    RECT r;
    ::GetClientRect(window, &r);
    // A client rectangle starts at 0,0, so its bottom is the height.
    return r.bottom;
}

// The negative height asks for a character height of 15 units instead of a cell height, which
// would include the internal leading. The caller owns the font and must delete it after the
// controls using it are gone.
HFONT MakeArial(int bold) {
    return ::CreateFontA(-15, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

}  // namespace

// -- the participant list ------------------------------------------------------

int CParticipantList::AddEntry(const std::string& text) {
    // Returns 1 when the line was added and 0 when there is no window, no text or no room in the
    // list. The new line becomes the selected one.
    if (!m_hWnd || text.empty()) return 0;
    int index = int(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, LPARAM(text.c_str())));
    // Both list box failures are negative: LB_ERR is -1 and LB_ERRSPACE is -2. No copy has been
    // allocated yet, so nothing leaks here.
    if (index < 0) return 0;
    ::SendMessageA(m_hWnd, LB_SETITEMDATA, index, LPARAM(new std::string(text)));
    ::SendMessageA(m_hWnd, LB_SETCURSEL, index, 0);
    return 1;
}

void CParticipantList::RemoveEntry(int index, const std::string& text) {
    if (!m_hWnd) return;
    // The table keeps the lines' order, so the line is at its index; a
    // line the list could not take leaves the others one place up, and
    // then the line is searched for by its copy of the table's text. The
    // list's own search would fold letters by the locale and could take
    // the line of another person (an accented capital for its small form).
    auto shows = [this, &text](int at) {
        // An index past the end gives LB_ERR, which must be ruled out before the value is used as
        // a pointer. Zero means the line has no copy.
        LRESULT data = ::SendMessageA(m_hWnd, LB_GETITEMDATA, WPARAM(at), 0);
        return data != LB_ERR && data && *reinterpret_cast<const std::string*>(data) == text;
    };
    if (!shows(index)) {
        const int count = int(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
        index = LB_ERR;
        for (int i = 0; i < count && index == LB_ERR; ++i)
            if (shows(i)) index = i;
    }
    if (index != LB_ERR) ::SendMessageA(m_hWnd, LB_DELETESTRING, WPARAM(index), 0);
}

void CParticipantList::RemoveAll() {
    // The copies are freed one by one through WM_DELETEITEM, so they must not be deleted here as
    // well.
    if (m_hWnd) ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

// Reads the line's own copy of the text and returns it by value, so the result stays usable after
// the line is deleted. Empty means no selection.
std::string CParticipantList::GetSelectedText() const {
    if (!m_hWnd) return std::string();
    LRESULT index = ::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return std::string();
    const std::string* copy = reinterpret_cast<const std::string*>(::SendMessageA(m_hWnd, LB_GETITEMDATA, index, 0));
    return copy && LRESULT(copy) != LB_ERR ? *copy : std::string();
}

void CParticipantList::DrawItem(const DRAWITEMSTRUCT* item) {
    // Windows sends item -1 to draw the focus of an empty list; there is no line to paint then.
    if (int(item->itemID) < 0) return;
    const std::string* text = reinterpret_cast<const std::string*>(item->itemData);
    int selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH back = ::CreateSolidBrush(selected ? RGB(0, 0, 0) : RGB(255, 255, 255));
    ::FillRect(item->hDC, &item->rcItem, back);
    ::DeleteObject(back);
    // A line can be drawn before AddEntry has attached its copy; then just the background is
    // filled.
    if (text) {
        ::SetBkMode(item->hDC, TRANSPARENT);
        ::SetTextColor(item->hDC, selected ? kLineGreen : kLineBlue);
        RECT r = item->rcItem;
        r.left += 2;
        ::DrawTextA(item->hDC, text->c_str(), int(text->size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// The counterpart of the allocation in AddEntry. It runs for single deletions, for a reset and
// when the list window is destroyed.
void CParticipantList::DeleteItem(const DELETEITEMSTRUCT* item) {
    delete reinterpret_cast<std::string*>(item->itemData);
}

LRESULT CParticipantList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_RBUTTONDOWN: {
        // The casts to short keep the sign, since mouse coordinates can be negative.
        POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        int count = int(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
        int top = int(::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0));
        for (int i = top; i < count; ++i) {
            RECT r;
            if (::SendMessageA(m_hWnd, LB_GETITEMRECT, i, LPARAM(&r)) == LB_ERR) break;
            if (r.bottom > point.y) {
                ::SendMessageA(m_hWnd, LB_SETCURSEL, i, 0);
                ::ClientToScreen(m_hWnd, &point);
                // The line is selected before the menu opens, because the menu's commands act on
                // the selection.
                owner_->ShowParticipantMenu(point);
                return 0;
            }
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // The list box handles the click first, so that the selection is up to date when the owner
        // reads it.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        owner_->SendMessageToSelected();
        return result;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// -- the room window -------------------------------------------------------------

CConferenceWnd::CConferenceWnd() : CMessageWnd(ConferenceTemplate), list_(this) {}

CConferenceWnd::~CConferenceWnd() {
    // The window has to go while this class's WindowProc is still in force and list_ still exists:
    // destroying the list sends WM_DELETEITEM here, and that frees the text copies. The font
    // follows after its last user.
    if (GetSafeHwnd()) DestroyWindow();
    if (font_) ::DeleteObject(font_);
}

int CConferenceWnd::Create(std::uint32_t roomId, const std::string& displayName, CImManager* im,
                           CConferenceManager* manager, void* parent) {
    // The fields are set before the dialog is created, because OnInitDialog runs inside
    // CDialog::Create and already reads displayName_. Returns nonzero when the window exists.
    roomId_ = roomId;
    displayName_ = displayName;
    memberName_ = displayName;
    im_ = im;
    manager_ = manager;
    conference_ = manager;
    CDialog::Create(ConferenceTemplate, CWnd::FromHandle(static_cast<HWND>(parent)));
    return GetSafeHwnd() != nullptr;
}

int CConferenceWnd::Create(std::uint32_t roomId, const std::string& displayName, CImManager* im, void* manager,
                           void* parent) {
    // The cast restores the type without any adjustment, so the void pointer must have been made
    // from a CConferenceManager pointer and not directly from a derived one. It also selects the
    // typed overload, which keeps this one from calling itself.
    return Create(roomId, displayName, im, static_cast<CConferenceManager*>(manager), parent);
}

CImageButton& CConferenceWnd::Button(UINT id) {
    switch (id) {
    case IDCANCEL: return close_;
    case IdcConfSend: return send_;
    case IdcConfInvite: return invite_;
    // Any id not named above gets the banner button.
    default: return banner_;
    }
}

BOOL CConferenceWnd::OnInitDialog() {
    CMessageWnd::OnInitDialog();
    RemoveSizing(m_hWnd);
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(160));
    if (icon) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    // The buttons start at 0,0, since Layout gives them their places below.
    PlaceButton(this, close_, IDCANCEL, 0, 0, 53, 24, 180, 171, 174);
    PlaceButton(this, send_, IdcConfSend, 0, 0, 57, 24, 170, 172, 175, 176);
    PlaceButton(this, invite_, IdcConfInvite, 0, 0, 104, 21, 209, 208, 210);
    MakeBannerArea(IdcConfBanner);
    // The default id is what a CEnterEdit asks its parent for with DM_GETDEFID when Enter is
    // pressed.
    SetDefID(IdcConfSend);
    list_.SubclassDlgItem(IdcConfParticipants, this);
    font_ = MakeArial(0);
    background_ = TileBrush();
    SetWindowText(displayName_.c_str());
    // Layout and PaintLabel do nothing before this is set, so size and paint messages arriving
    // earlier cannot work on half-made controls. It must stay before the Layout call.
    layoutReady_ = 1;
    Layout();
    return TRUE;
}

// The manager's room table is searched for this window at each call, so the name is the table's
// current one. Empty when there is no manager or it does not hold this window.
std::string CConferenceWnd::FullName() const {
    int i = manager_ ? manager_->FindRoomByWindow(this) : -1;
    return i < 0 ? std::string() : manager_->GetRoomEntry(std::size_t(i))->room.GetName();
}

// Works upwards from the bottom: the button row first, then the input above it, then the
// transcript in what is left below the banner strip. The list and the input both end one Margin
// above the buttons, so their lower edges line up.
void CConferenceWnd::Layout() {
    if (!layoutReady_ || !m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right, h = client.bottom;
    const int banner = 45, label = 18;
    const int buttonsTop = h - 24 - Margin;
    const int listLeft = w - Margin - ListWidth;
    auto place = [](HWND c, int x, int y, int cx, int cy) {
        // Sizes that come out negative in a small window are cut to zero. A control that does not
        // exist is skipped.
        if (c) ::MoveWindow(c, x, y, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy, TRUE);
    };
    if (banner_.m_hWnd) {
        // At the top left at its own size (a banner's, when it holds one).
        ::SetWindowPos(banner_.m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        promoBanner_.Move();
    }
    // "People here:" is painted in the strip above the list.
    place(list_.m_hWnd, listLeft, Margin + label, ListWidth, buttonsTop - 2 * Margin - label);
    const int inputTop = buttonsTop - Margin - InputHeight;
    place(transcript_.m_hWnd, Margin, banner + Margin, listLeft - 2 * Margin, inputTop - banner - 2 * Margin);
    place(input_.m_hWnd, Margin, inputTop, listLeft - 2 * Margin, InputHeight);
    place(close_.m_hWnd, Margin, buttonsTop, 53, 24);
    place(send_.m_hWnd, 58, buttonsTop, 57, 24);
    // The right edge lies one Margin left of the list, in line with the input's right edge.
    place(::GetDlgItem(m_hWnd, IdcConfAdd), listLeft - Margin - 55, buttonsTop, 55, 24);
    place(invite_.m_hWnd, listLeft, buttonsTop + 1, 104 < ListWidth ? 104 : ListWidth, 21);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CConferenceWnd::PaintLabel() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is nothing to draw: they mark the window as
    // painted, and without them Windows would send WM_PAINT again and again.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (layoutReady_ && list_.m_hWnd) {
        RECT r;
        ::GetWindowRect(list_.m_hWnd, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // The strip runs from the top margin down to the list's real upper edge, so the label
        // follows wherever Layout put the list.
        RECT text = {r.left, Margin, r.right, r.top};
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        HGDIOBJ old = ::SelectObject(dc, font_);
        ::DrawTextA(dc, "People here:", -1, &text, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    ::EndPaint(m_hWnd, &ps);
}

// An empty speaker marks a notice, for which the attribute is ignored; otherwise the attribute is
// the line's colour as a COLORREF.
void CConferenceWnd::ReplayLine(const std::string& speaker, const std::string& text, int attribute) {
    if (speaker.empty())
        AddNotice(text);
    else
        AddColouredLine(speaker, text, COLORREF(attribute));
}

void CConferenceWnd::OnParticipantsFull() {
    // Said once for the room; the people listed stay, and lines from those
    // it could not list are not shown (they have no name here).
    PwUiTrace("conference RoomFull %lu %d", static_cast<unsigned long>(roomId_), int(MaxParticipants));
    if (m_hWnd) AddNotice("* More people are in this room than its list can show.");
}

void CConferenceWnd::Show() {
    // Shown without being activated, so the window does not take the keyboard from what the user
    // is doing.
    if (m_hWnd) ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

void CConferenceWnd::CloseWindow() {
    if (!m_hWnd) return;
    ::ShowWindow(m_hWnd, SW_HIDE);
    DestroyWindow();
}

void CConferenceWnd::Move(int x, int y, int width, int height) {
    if (!m_hWnd) return;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // A positive width gets 100 pixels more, while the height is taken as given; zero or less
    // keeps the present size. A width of 300 becomes 400, and is then raised to MinWidth if that
    // is larger.
    int w = width > 0 ? width + 100 : r.right - r.left;
    int h = height > 0 ? height : r.bottom - r.top;
    if (w < MinWidth) w = MinWidth;
    if (h < MinHeight) h = MinHeight;
    ::MoveWindow(m_hWnd, x, y, w, h, TRUE);
}

// Takes screen coordinates. A list covered by another window at that point does not count as hit.
int CConferenceWnd::HitTest(int x, int y) {
    POINT point = {x, y};
    return list_.m_hWnd && ::WindowFromPoint(point) == list_.m_hWnd;
}

void CConferenceWnd::InviteByName(const std::string& name) {
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    // Must come before the dialog opens, because the frame collects nothing while it is open.
    if (frame) frame->CollectSelectedOnline();
    CConferenceHub* hub = dynamic_cast<CConferenceHub*>(manager_);
    // The cast gives null when there is no manager or when it is not a hub; no dialog is opened
    // then.
    if (!hub) return;
    hub->OpenInviteDialog(FullName(), roomId_, 0);
    // The dropped person is listed even when the panel's selection is
    // another one.
    if (CInviteToConferenceDlg* dialog = hub->GetInviteToConference()) dialog->AddName(name);
}

int CConferenceWnd::ServiceAvailable() { return manager_ && manager_->IsAvailable(); }

int CConferenceWnd::PeopleListReady() {
    CBuddyList* list = PeopleList();
    return list && list->IsReady();
}

void CConferenceWnd::ShowText(const std::string& text) { PwMessageBox(text); }

// The checks run in a fixed order, people list first and then the service and room, so one message
// at most is shown. A refused line stays in the input for another try. Returning to active and
// resetting the idle time happen even when the line is refused.
void CConferenceWnd::SendLine() {
    if (im_) im_->ReturnToActive();
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->ResetIdle();
    if (!PeopleListReady()) {
        ShowText(PwLoadString(582));
        return;
    }
    if (!ServiceAvailable() || roomId_ == 0) {
        ShowText(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return;
    }
    std::string text = ZuNormalizeChatText(InputText());
    // A line of blanks only says nothing.
    if (!text.empty()) manager_->SendText(text, roomId_);
    ::SetWindowTextA(input_.m_hWnd, "");
    ::SetFocus(input_.m_hWnd);
}

// Makes the same checks as SendLine, but brings a minimised frame window back before the second
// one, so that its people can be seen and picked.
void CConferenceWnd::Invite() {
    if (im_) im_->ReturnToActive();
    if (!PeopleListReady()) {
        ShowText(PwLoadString(582));
        return;
    }
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    HWND frameWindow = frame ? static_cast<HWND>(frame->GetFrameWindow()) : nullptr;
    if (frameWindow && ::IsIconic(frameWindow)) {
        ::ShowWindow(frameWindow, SW_RESTORE);
        ::SetForegroundWindow(frameWindow);
    }
    if (!ServiceAvailable() || roomId_ == 0) {
        ShowText(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return;
    }
    manager_->OpenInviteDialog(FullName(), roomId_, 1);
}

void CConferenceWnd::OnCancelWindow() {
    // The manager leaves the room and deletes this window; one it does not
    // hold only goes from the screen.
    if (manager_ && manager_->FindRoomByWindow(this) >= 0)
        manager_->LeaveRoomOfWindow(this, 0);
    else
        Close();
}

// The shown text is looked up as a nick first, which gives both id and real name. Failing that it
// is looked up as a list line, which gives the id while the name stays the shown text. If neither
// matches, the id passed on is 0.
void CConferenceWnd::SendMessageToSelected() {
    std::string text = list_.GetSelectedText();
    if (text.empty()) return;
    std::uint32_t memberId = 0;
    std::string memberName = text;
    if (const CParticipant* p = FindParticipantByNick(text)) {
        memberId = p->member.GetId();
        memberName = p->member.GetName();
    } else if (const CParticipant* shown = FindParticipantByLine(text)) {
        memberId = shown->member.GetId();
    }
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->NotifyPeopleList(memberId, text, memberName);
}

void CConferenceWnd::AddSelected() {
    std::string text = list_.GetSelectedText();
    if (text.empty()) return;
    const CParticipant* p = FindParticipantByNick(text);
    // Someone the room does not know by that nick is passed on under the shown text.
    lastPicked_ = p ? p->member.GetName() : text;
    if (CBuddyPanel* panel = PeoplePanel()) panel->OpenAddWizard(lastPicked_);
}

void CConferenceWnd::ShowParticipantMenu(POINT screen) {
    HMENU bar = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ParticipantMenu));
    if (!bar) return;
    HMENU menu = ::GetSubMenu(bar, 0);
    ::SetForegroundWindow(m_hWnd);
    // The window is brought to the foreground first; otherwise the menu would not close on a click
    // outside it. Its commands arrive in OnCommand of this window. Destroying the bar afterwards
    // also destroys the submenu taken from it.
    AfxTrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_hWnd, nullptr);
    ::DestroyMenu(bar);
}

BOOL CConferenceWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IdcConfInvite:
        Invite();
        return TRUE;
    // The button and the menu entry have separate ids but share one action.
    case IdcConfAdd:
    case IdmConfAdd:
        AddSelected();
        return TRUE;
    case IdmConfSendMessage:
        SendMessageToSelected();
        return TRUE;
    // Counted as handled, so clicks on the banner do not reach the base class.
    case IdcConfBanner:
        return TRUE;
    default:
        break;
    }
    return CMessageWnd::OnCommand(wParam, lParam);
}

// Windows sends a list's owner-draw messages to the parent, so they come here and are passed on by
// control id. Those of other controls go to the base class.
LRESULT CConferenceWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == IdcConfParticipants) {
            list_.DrawItem(item);
            return TRUE;
        }
        break;
    }
    case WM_DELETEITEM: {
        const DELETEITEMSTRUCT* item = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        if (item->CtlID == IdcConfParticipants) {
            list_.DeleteItem(item);
            return TRUE;
        }
        break;
    }
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlID == IdcConfParticipants) {
            // A list with fixed line height asks for this while the dialog is creating it, before
            // OnInitDialog has subclassed list_, so the answer is given here.
            item->itemHeight = 16;
            return TRUE;
        }
        break;
    }
    case WM_PAINT:
        if (!::IsIconic(m_hWnd)) {
            PaintLabel();
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The same limits as in Move, applied here to sizing by the user.
        info->ptMinTrackSize.x = MinWidth;
        info->ptMinTrackSize.y = MinHeight;
        return 0;
    }
    default:
        break;
    }
    return CMessageWnd::WindowProc(message, wParam, lParam);
}

// -- the invitation window -----------------------------------------------------------

CInviteFromBuddyDlg::CInviteFromBuddyDlg(CConferenceHub* hub, const std::string& fullName,
                                         const std::string& message, std::uint32_t inviterId,
                                         const std::string& inviterName, std::uint32_t roomId)
    : hub_(hub), fullName_(fullName), message_(message), inviterId_(inviterId), inviterName_(inviterName),
      roomId_(roomId) {}

// Modeless, so this returns while the window is open. The object must come from new, because
// PostNcDestroy has it deleted.
BOOL CInviteFromBuddyDlg::Create() { return CDialog::Create(InviteFromBuddyTemplate, nullptr); }

BOOL CInviteFromBuddyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::time_t now = std::time(nullptr);
    // The time takes 8 characters and a zero, as in "14:05:09".
    char clock[16] = "";
    std::strftime(clock, sizeof clock, "%H:%M:%S", std::localtime(&now));
    SetWindowText(("Invitation from " + inviterName_ + " [" + clock + "]").c_str());
    bold_ = MakeArial(1);
    if (HWND label = ::GetDlgItem(m_hWnd, IdcInviteNameLabel)) ::SendMessageA(label, WM_SETFONT, WPARAM(bold_), TRUE);
    ::SetDlgItemTextA(m_hWnd, IdcInviteRoomName, CConferenceManager::DisplayRoomName(fullName_).c_str());
    ::SetDlgItemTextA(m_hWnd, IdcInviteMessageShown, message_.c_str());
    // Picture buttons in a row along the bottom.
    const int y = ClientHeight(m_hWnd) - 21 - 8;
    // Each button starts where the one before it ends: 10 + 44 = 54 and 54 + 103 = 157. In a
    // client area 200 high, y is 171 and the row ends 8 pixels above the border.
    CMessageWnd::PlaceButton(this, join_, IdcInviteJoin, 10, y, 44, 21, 217, 215, 216);
    CMessageWnd::PlaceButton(this, respond_, IdcInviteRespond, 54, y, 103, 21, 222, 223, 221);
    CMessageWnd::PlaceButton(this, cancel_, IDCANCEL, 157, y, 63, 21, 220, 218, 219);
    ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

CImageButton& CInviteFromBuddyDlg::Button(UINT id) {
    switch (id) {
    case IdcInviteJoin: return join_;
    case IdcInviteRespond: return respond_;
    default: return cancel_;
    }
}

void CInviteFromBuddyDlg::OnOK() {
    // Respond: a message to the inviter; the invitation stays.
    if (IBuddyFrameHost* frame = PwBuddyFrameHost()) frame->NotifyPeopleList(inviterId_, inviterName_, std::string());
}

void CInviteFromBuddyDlg::OnCancel() {
    // Drops the invitation from the hub before the window goes. Nothing is done after
    // DestroyWindow, which has already scheduled this object's deletion.
    if (hub_) hub_->RemoveInvitation(roomId_);
    DestroyWindow();
}

BOOL CInviteFromBuddyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdcInviteJoin) {
        // The window closes only if the hub reports success; after a failed join it stays and Join
        // can be pressed again.
        if (hub_ && hub_->JoinInvitation(fullName_, inviterId_, inviterName_, roomId_)) DestroyWindow();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CInviteFromBuddyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IdcInviteMessageShown && HIWORD(wParam) == EN_SETFOCUS) {
        // The message is only shown: the focus goes back to the buttons.
        ::SetFocus(::GetDlgItem(m_hWnd, IdcInviteJoin));
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC && ::GetDlgCtrlID(HWND(lParam)) == IdcInviteGrey) {
        // Made once and kept, because the control paints with the brush after this returns and
        // Windows does not free it.
        static HBRUSH grey = ::CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
        return LRESULT(grey);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Runs last, whichever way the window was closed. The label using the font is gone by now, and the
// hub is told while this object is still valid; the deletion therefore comes at the end.
void CInviteFromBuddyDlg::PostNcDestroy() {
    if (bold_) ::DeleteObject(bold_);
    if (hub_) hub_->InvitationWindowGone(this);
    if (hub_) hub_->InvitationClosed(inviterId_, fullName_);
    AfxDeleteLater(this);
}

// -- the Invite to Conference dialog -------------------------------------------------

int CInviteToConferenceDlg::open_ = 0;

CInviteToConferenceDlg::CInviteToConferenceDlg(const std::string& message, const std::string& name,
                                               std::uint32_t roomId, CConferenceHub* hub)
    : message_(message), fullName_(name), roomId_(roomId), hub_(hub) {}

BOOL CInviteToConferenceDlg::Create() { return CDialog::Create(InviteToConferenceTemplate, nullptr); }

BOOL CInviteToConferenceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Set first: the frame collects nothing while the dialog is open, so
    // the names are the ones it collected just before.
    open_ = 1;
    std::string name = fullName_;
    // A line break marks the full form of a room name, which is turned into its display form for
    // the field. fullName_ keeps the full form, which OnOK needs to find the room.
    if (name.find('\n') != std::string::npos) name = CConferenceManager::DisplayRoomName(name);
    ::SendDlgItemMessageA(m_hWnd, IdcInviteName, EM_LIMITTEXT, NameLimit, 0);
    ::SendDlgItemMessageA(m_hWnd, IdcInviteMessage, EM_LIMITTEXT, MessageLimit, 0);
    ::SetDlgItemTextA(m_hWnd, IdcInviteName, name.c_str());
    ::SetDlgItemTextA(m_hWnd, IdcInviteMessage, message_.c_str());
    ::SendDlgItemMessageA(m_hWnd, IdcInvitePeople, LB_RESETCONTENT, 0, 0);
    listed_.clear();
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    if (!noPrefill_ && frame) {
        frame->CollectSelectedOnline();
        CNameList names;
        frame->CopyNameList(&names);
        // The loop reads before it advances, so it may be entered only when Rewind finds a first
        // name.
        if (names.Rewind()) {
            do {
                std::string person;
                names.GetCurrent(&person);
                AddName(person);
            } while (names.Next());
        }
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IdcInviteName), roomId_ == 0);
    bold_ = MakeArial(1);
    for (int id : {int(IdcInviteNameLabel), int(IdcInviteMessageLabel)})
        if (HWND label = ::GetDlgItem(m_hWnd, id)) ::SendMessageA(label, WM_SETFONT, WPARAM(bold_), TRUE);
    // The hint above the people list is a picture; the label keeps its text.
    dragHint_ = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(211));
    if (HWND hint = ::GetDlgItem(m_hWnd, IdcInviteDragLabel); hint && dragHint_) {
        // The control must have the bitmap type before it is given the picture, so the old type
        // bits are cleared and SS_BITMAP is set; the other style bits are kept.
        LONG style = ::GetWindowLongA(hint, GWL_STYLE);
        ::SetWindowLongA(hint, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_BITMAP);
        ::SendMessageA(hint, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(dragHint_));
        ::SetWindowPos(hint, nullptr, 0, 0, 131, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // OK and Cancel at the bottom right: Cancel 65 pixels in from the right
    // border and OK right beside it, so both stay inside the dialog.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int y = client.bottom - 24 - 8;
    // In a client area 300 wide, Cancel starts at 235 and ends at 288, and OK fills 178 to 235.
    const int cancelX = client.right - 65;
    CMessageWnd::PlaceButton(this, ok_, IDOK, cancelX - 57, y, 57, 24, 170, 172, 175);
    CMessageWnd::PlaceButton(this, cancel_, IDCANCEL, cancelX, y, 53, 24, 180, 171, 174);
    background_ = CMessageWnd::TileBrush();
    ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

void CInviteToConferenceDlg::AddName(const std::string& name) {
    // Serves both the names collected at opening and a person dropped on the room window. Without
    // a window or a name nothing is recorded, so the same name can still be added later.
    HWND people = ::GetDlgItem(m_hWnd, IdcInvitePeople);
    if (!people || name.empty()) return;
    // Whole names ("ann" is not "annabel"), one when the server takes
    // them for one.
    if (!listed_.insert(ZuNameKey(name)).second) return;
    ::SendMessageA(people, LB_ADDSTRING, 0, LPARAM(name.c_str()));
}

int CInviteToConferenceDlg::IsOverPeople(int x, int y) const {
    POINT point = {x, y};
    HWND people = m_hWnd ? ::GetDlgItem(m_hWnd, IdcInvitePeople) : nullptr;
    return people && ::WindowFromPoint(point) == people;
}

// Without a service, or with a text over its limit, the dialog stays open and keeps what was
// typed. Otherwise the flag and the drop target are cleared before the frame is called, so that it
// no longer finds the dialog marked as open.
void CInviteToConferenceDlg::OnOK() {
    if (!hub_ || !hub_->IsAvailable()) {
        PwMessageBox(PwLoadString(IDS_PW_CONFERENCE_UNAVAILABLE));
        return;
    }
    std::string name = WindowText(::GetDlgItem(m_hWnd, IdcInviteName));
    std::string message = WindowText(::GetDlgItem(m_hWnd, IdcInviteMessage));
    // Checked again because EM_LIMITTEXT restrains typing but not text set by the program.
    if (message.size() > MessageLimit || name.size() > NameLimit) return;
    open_ = 0;
    hub_->ClearDropTarget();
    IBuddyFrameHost* frame = PwBuddyFrameHost();
    if (frame) {
        // Room id 0 means a new conference under the typed name. For an existing room the id is
        // looked up again by its full name.
        if (roomId_ == 0)
            frame->StartConference(name, message);
        else
            frame->InviteCandidates(hub_->FindRoomIdByName(fullName_), message);
    }
    DestroyWindow();
}

void CInviteToConferenceDlg::OnCancel() {
    if (hub_) {
        // Cancelling also discards the people collected for the invitation, which OnOK leaves in
        // place for the frame to use.
        hub_->ClearCandidates();
        hub_->ClearDropTarget();
    }
    DestroyWindow();
    // open_ is static, so setting it after DestroyWindow does not touch this object.
    open_ = 0;
}

LRESULT CInviteToConferenceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // When the tile is not drawn, the message goes on to the default handling, which erases in the
    // usual way.
    if (message == WM_ERASEBKGND && CMessageWnd::EraseWithTile(m_hWnd, HDC(wParam), background_)) return 1;
    if (message == WM_CTLCOLORSTATIC) {
        int id = ::GetDlgCtrlID(HWND(lParam));
        if (id == IdcInviteGrey) {
            static HBRUSH grey = ::CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
            return LRESULT(grey);
        }
        // The labels are written on the tiled background.
        if (background_ && (id == IdcInviteNameLabel || id == IdcInviteMessageLabel)) {
            ::SetBkMode(HDC(wParam), TRANSPARENT);
            // An empty brush leaves the tile visible behind the text; a solid one would paint a
            // box around each label.
            return LRESULT(::GetStockObject(NULL_BRUSH));
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CInviteToConferenceDlg::PostNcDestroy() {
    // Cleared here too, so that the flag cannot stay set when the window is destroyed without OK
    // or Cancel. The font, picture and brush are released after the controls that used them are
    // gone.
    open_ = 0;
    if (bold_) ::DeleteObject(bold_);
    if (dragHint_) ::DeleteObject(dragHint_);
    if (background_) ::DeleteObject(background_);
    if (hub_) hub_->InviteDialogGone(this);
    AfxDeleteLater(this);
}
