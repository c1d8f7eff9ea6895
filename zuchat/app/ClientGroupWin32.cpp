/*
 * Gives groups their windows and carries the library's events about them to the people list, the
 * tabs, the balloons, the transcript and the interface manager. The CreateWnd versions differ by
 * kind of group in size and window class, and one object-to-window registration, read through
 * GetWnd, is shared by the whole code. Arrival and removal walk the subtree through
 * ForGroupAndMembers, while moves, chat lines and attributes concern one group at a time. Leaving
 * hides a window; ReleaseWnd, run from the destructors, takes it down after the members' windows
 * have been moved out of it.
 */
#include "ClientGroup.h"

#include "AppShortcuts.h"
#include "BalloonManager.h"
#include "BrowserRules.h"
#include "ChatLineGesture.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "TypedData.h"
#include "SpyWnd.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuNamedAttribute.h"
#include "ZuResourceIds.h"

namespace {

// Attributes 1 and 3 are read from a game's body: the game's name and the text its slots are
// parsed from. Attributes 21 to 23 are acted on only when the group is an auditorium's open area.
const std::uint16_t kAttributeGame = 1;
const std::uint16_t kAttributeSlots = 3;
const std::uint16_t kAttributeEventPage = 21;
const std::uint16_t kAttributeSpeakerRows = 22;
const std::uint16_t kAttributeSlideShow = 23;
const int kTourCellWidth = 24;
const int kPaneKindGame = 5;
const COLORREF kBalloonColour = 0xffffff;
const int kBalloonPoints = 8;

// The chat frame, home of the seat rows: the lower pane of the left
// column's splitter, which is the first pane of the main splitter.
CWnd* ChatFrame() {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (!main || !main->m_hWnd) return nullptr;
    HWND mainSplitter = ::GetDlgItem(main->m_hWnd, AFX_IDW_PANE_FIRST);
    HWND leftSplitter = mainSplitter ? ::GetDlgItem(mainSplitter, AFX_IDW_PANE_FIRST) : nullptr;
    // MFC numbers a splitter's panes as AFX_IDW_PANE_FIRST + row * 16 + column, so + 16 is row 1,
    // column 0, the pane below the first one.
    HWND frame = leftSplitter ? ::GetDlgItem(leftSplitter, AFX_IDW_PANE_FIRST + 16) : nullptr;
    // FromHandle may hand back a temporary object that MFC deletes at idle time, so the pointer is
    // for immediate use and must not be stored.
    return frame ? CWnd::FromHandle(frame) : nullptr;
}

// The refusal message of a move of a whole group.
void ReportRefusedMove(int code, ZuObject* target, UINT word, UINT title) {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = Place();
    // The stage wording needs both an auditorium and its open area as the target; 308 for another
    // target gets the general refusal.
    if (code == 308) {
        const bool stage = place && place->IsAuditorium() && target == place->GetOpenArea();
        app->PostMessageBox(IDS_BLANK, stage ? IDS_CAN_NOT_ENTER_THE_AUDITORIUM : IDS_SORRY_NO_ONE_IS_ALLOWED);
        return;
    }
    // 107 and 302 have texts of their own. Other codes fall to the internal error, including the 0
    // that CClientGame passes in place of 307.
    UINT reason = code == 107 ? IDS_GUESTS_ARE_NOT_ALLOWED_TO : code == 302 ? IDS_IS_FULL : IDS_INTERNAL_ERROR;
    CString wordText = LoadText(word), titleText = LoadText(title);
    app->PostMessageBox(IDS_CAN_NOT_JOIN, reason, (LPCSTR)wordText, (LPCSTR)titleText);
}

}  // namespace

// -- windows ---------------------------------------------------------------------------------

CMemberWnd* CClientGroup::GetWnd() const { return GetObjectWnd(this); }

// Takes over a newly made window: registers it, creates it at its view position and shows it.
// Returns 1, or 0 when creation fails; then the registration is cleared before the window is
// disposed of, so that GetWnd cannot return a window that is gone. The caller must not use wnd
// after a 0.
int CClientGroup::PlaceNewWnd(CMemberWnd* wnd, int width, int height) {
    SetObjectWnd(this, wnd);
    CPlace* place = Place();
    CPoint at = wnd->GetViewPosition(width, height);
    if (!wnd->CreateWnd(place ? place->GetViewWnd() : nullptr, CRect(at.x, at.y, at.x + width, at.y + height))) {
        SetObjectWnd(this, nullptr);
        wnd->Dispose();
        return 0;
    }
    wnd->ShowInPlace(1);
    return 1;
}

// Leaves an existing window alone and reports success, so a repeated call does no harm. A new one
// is two avatars wide with 2 pixels over in both directions: an avatar of 40 by 50 gives a window
// of 82 by 52.
int CClientGroup::CreateWnd() {
    if (GetWnd()) return 1;
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    return PlaceNewWnd(new CGroupWnd(this), 2 * width + 2, height + 2);
}

int CClientOneOnOne::CreateWnd() {
    if (GetWnd()) return 1;
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    return PlaceNewWnd(new CGroupWnd(this), 2 * width + 2, height + 2);
}

int CClientTour::CreateWnd() {
    if (GetWnd()) return 1;
    // A tour for two gets 2 * 24 + 2 = 50 by 40 pixels; any other capacity gets 6 * 24 + 2 = 146
    // by 64.
    if (GetCapacity() == 2) return PlaceNewWnd(new CTourWnd(this, 1), 2 * kTourCellWidth + 2, 40);
    return PlaceNewWnd(new CTourWnd(this, 5), 6 * kTourCellWidth + 2, 64);
}

// Reads the slots and the frame-head flag from the body before the window is made. With a window
// already there it returns first, so attributes that change later are not read again here.
int CClientGame::CreateWnd() {
    if (GetWnd()) return 1;
    ZuAttributeSet* body = GetBody();
    if (ZuNamedAttribute* slots = body->FindAttribute(kAttributeSlots)) {
        m_hasSlots = true;
        m_slots = ParseGameSlots(slots->GetText(), GetCapacity());
    }
    ZuNamedAttribute* game = body->FindAttribute(kAttributeGame);
    m_frameHead = game && IsFrameHeadGame(game->GetText());
    // The size of a large tour, 146 by 64, stands unless the game has slots and its shared data is
    // an image that yields a bitmap.
    int width = 6 * kTourCellWidth + 2, height = 64;
    if (m_hasSlots)
        if (CImageBlob* picture = dynamic_cast<CImageBlob*>(body->GetSharedData())) {
            // Decoding comes first because the window's size is worked out from the bitmap's width
            // and height.
            picture->Decode();
            if (CDib* dib = picture->GetDib())
                GameWindowSizeForPicture(dib->GetWidth(), dib->GetHeight(),
                                         GetZuChatApp()->GetSettings().m_bigFaces != 0, &width, &height);
        }
    return PlaceNewWnd(new CGameWnd(this, 5), width, height);
}

int CClientSeatRow::CreateWnd() {
    // Only the row the local user sits in has a window: the auditorium's
    // other rows are seen on the map.
    CZuChatApp* app = GetZuChatApp();
    CClientMyself* myself = app->GetMyself();
    // Having no window counts as success here: AppearAlone goes on to ask for the body's picture
    // only after a result other than 0.
    if (!myself || myself->GetParent() != this) return 1;
    CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetWnd());
    // A row window kept from an earlier stay is used again; CClientMyself::LeftGroup hides and
    // undocks it without disposing of it.
    if (!row) {
        row = new CSeatRowWnd(this);
        SetObjectWnd(this, row);
        int width = 0, height = 0;
        GetAvatarSize(&width, &height);
        // Ten avatars wide is the fallback for a main window that is missing, not yet created or
        // without client width.
        width *= 10;
        // The row spans the main window, where it docks.
        if (CChatWnd* main = app->GetChatWnd())
            if (main->m_hWnd) {
                CRect client;
                main->GetClientRect(&client);
                if (client.Width() > 0) width = client.Width();
            }
        row->CreateWnd(ChatFrame(), CRect(0, 0, width, height + 2));
    }
    // This part also runs for a window that was there before, so calling CreateWnd again docks the
    // row, sets its seats and shows it once more. With the setting off, the window is made but not
    // docked.
    if (app->GetSettings().m_showMyRow) {
        if (CChatWnd* main = app->GetChatWnd()) main->DockTopWnd(row);
        row->RepositionSeats();
        row->ShowRow(TRUE);
    }
    return 1;
}

// -- game windows -------------------------------------------------------------------------------

namespace {

// The page pane the game windows take the place of the browser in.
CSpyWnd* PagePane() {
    // Yields null until the place has a browser frame whose window exists, so callers need this
    // one test before they attach or show a pane.
    CPlace* place = Place();
    CSpyWnd* spy = place ? place->GetBrowserFrame() : nullptr;
    return spy && spy->m_hWnd ? spy : nullptr;
}

// True when the number is a window's whole handle. The window manager also
// takes a handle's low half for the window, so a small code would otherwise
// name whichever window of the program happens to have that index.
bool IsWholeHandle(HWND wnd) {
    // Walks the children of the window's parent and compares full handle values, which a shortened
    // number cannot match. For a top-level window the parent is the desktop, so its siblings are
    // the other top-level windows.
    HWND parent = ::GetAncestor(wnd, GA_PARENT);
    for (HWND sibling = parent ? ::GetWindow(parent, GW_CHILD) : nullptr; sibling;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT))
        if (sibling == wnd) return true;
    return false;
}

// The handle comes from an outside component as a plain number: only a
// window of this program that is not the pane or one of its ancestors can
// be taken in without tearing the window tree apart.
bool CanBeGamePane(HWND wnd, CSpyWnd* spy) {
    // IsWindow is asked before the handle is used further, since the calls after it need an
    // existing window.
    if (!wnd || !::IsWindow(wnd) || !IsWholeHandle(wnd)) return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    if (process != ::GetCurrentProcessId()) return false;
    return wnd != spy->m_hWnd && !::IsChild(wnd, spy->m_hWnd);
}

}  // namespace

// Takes the game's window out of the pane and forgets it. The handle is forgotten even when the
// pane is already gone, and a second call does nothing, so LeftGroup and ReleaseWnd may both call
// it.
void CClientGroup::ClearGameWindow() {
    if (!m_gameWindow) return;
    // Window handles carry 32 significant bits even in a 64-bit program, so the narrowing loses
    // nothing.
    GetZuChatApp()->RemovePendingValue((std::uint32_t)(UINT_PTR)m_gameWindow);
    if (CSpyWnd* spy = PagePane()) spy->AttachPane(m_gameWindow, FALSE);
    m_gameWindow = nullptr;
}

// The new handle is checked before the old window is let go: a refused handle returns 0 and leaves
// the current game window in place.
int CClientGame::SetGameWindow(HWND wnd) {
    CSpyWnd* pane = PagePane();
    if (!pane || !CanBeGamePane(wnd, pane)) return 0;
    ClearGameWindow();
    pane->AttachPane(wnd, TRUE);
    m_gameWindow = wnd;
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    CChatTabRow* tabs = main ? main->GetChatTabRow() : nullptr;
    // The new window is shown at once only if the game tab is the selected one; otherwise it stays
    // attached until ShowGameWindow is called.
    if (tabs && tabs->GetSelectedPaneKind() == kPaneKindGame) ShowGameWindow(1);
    return 1;
}

void CClientGame::ShowGameWindow(int show) {
    // The wish is recorded even while there is no window to show or hide.
    m_gameWindowShown = show;
    if (!m_gameWindow) return;
    if (CSpyWnd* spy = PagePane()) spy->ShowPane(m_gameWindow, show);
}

// Slot numbers start at 1: slot 1 is m_slots[0], and with four slots 0, -1 and 5 all give null.
// The pointer leads into m_slots and is good until that list is next changed.
const CSlotAttr* CClientGame::Slot(int slot) const {
    if (slot < 1 || (std::size_t)slot > m_slots.size()) return nullptr;
    return &m_slots[slot - 1];
}

// Returns the number of the slot under the point, counted from 1 as Slot expects, or 0 for none.
// Right and lower edges are outside: x = 10 with width 20 covers 10 to 29. Where slots overlap,
// the first in the list wins.
int CClientGame::HitTestSlot(int x, int y) const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const CSlotAttr& s = m_slots[i];
        if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height) return (int)i + 1;
    }
    return 0;
}

// An unknown slot number gives position 1, 1, and GetSlotSize gives 10 by 10, so callers receive
// usable values without a failure result.
void CClientGame::GetSlotPos(int slot, int* x, int* y) const {
    const CSlotAttr* s = Slot(slot);
    *x = s ? s->x : 1;
    *y = s ? s->y : 1;
}

void CClientGame::GetSlotSize(int slot, int* width, int* height) const {
    const CSlotAttr* s = Slot(slot);
    *width = s ? s->width : 10;
    *height = s ? s->height : 10;
}

std::string CClientGame::GetSlotName(int slot) const {
    const CSlotAttr* s = Slot(slot);
    return s ? s->label : std::string();
}

// -- destruction ---------------------------------------------------------------------------------

void CClientGroup::ReleaseWnd() {
    // Runs once per group. The seat row's destructor calls it directly and the base destructor
    // calls it again; the flag turns the second call away.
    if (m_released) return;
    m_released = true;
    CZuChatApp* app = GetZuChatApp();
    FetchNextPictureAfter(this);
    CChatWnd* main = app->GetChatWnd();
    if (main && main->m_hWnd) main->RemoveGroupTab(GetId());
    // Fetched before the members are parked; the steps below work on this pointer after the
    // registration has been cleared.
    CMemberWnd* wnd = GetWnd();
    for (ZuObject* member : MembersOf(this))
        if (CMemberWnd* memberWnd = GetObjectWnd(member)) memberWnd->ParkForMenu();
    if (wnd) {
        // The members' windows would go with the group's: back to the view,
        // hidden, until their people are placed again.
        for (ZuObject* member : MembersOf(this))
            if (CMemberWnd* memberWnd = GetObjectWnd(member))
                if (memberWnd->IsChildOf(wnd)) memberWnd->ReturnToView(TRUE);
        // The user's own window is looked up by itself, so it is brought back to the view whenever
        // it lies in this window, whatever the member list says.
        CClientMyself* myself = app->GetMyself();
        CMemberWnd* mine = myself ? GetObjectWnd(myself) : nullptr;
        if (mine && mine->IsChildOf(wnd)) mine->ReturnToView(1);
        // Unregistered before it is disposed of, so nothing reached from Dispose finds it through
        // GetWnd.
        SetObjectWnd(this, nullptr);
        wnd->Dispose();
    }
    ClearGameWindow();
}

CClientGroup::~CClientGroup() { ReleaseWnd(); }

// A row's window may be docked in the main window, which ReleaseWnd knows nothing of. The row is
// therefore taken down here first, and ReleaseWnd then finds no window and does the rest.
CClientSeatRow::~CClientSeatRow() {
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    if (main && main->m_hWnd) main->RemoveGroupTab(GetId());
    if (CMemberWnd* row = GetWnd()) {
        CClientMyself* myself = app->GetMyself();
        CMemberWnd* mine = myself ? GetObjectWnd(myself) : nullptr;
        // The user's own window is left out of the parking because it goes back to the view below.
        for (ZuObject* member : MembersOf(this))
            if (CMemberWnd* memberWnd = GetObjectWnd(member))
                if (memberWnd != mine) memberWnd->ParkForMenu();
        if (mine && mine->IsChildOf(row)) mine->ReturnToView(1);
        SetObjectWnd(this, nullptr);
        // Undocked before it is disposed of, while the main window can still be handed a live row.
        if (main) main->UndockTopWnd(row);
        row->Dispose();
    }
    ReleaseWnd();
}

// -- the library's events ---------------------------------------------------------------------------

// Groups inside groups hear of their arrival and their leaving in one loop
// over the subtree, parents before their members, rather than each group
// calling its members in turn: a tree many levels deep costs no stack.
namespace {

// Visits top and what is under it. own is called for a group and decides by its result whether the
// members follow; leaf is called for anything else. The list holds plain pointers, so neither may
// destroy an object still waiting in it.
template <typename Own, typename Leaf>
void ForGroupAndMembers(CClientGroup* top, Own own, Leaf leaf) {
    std::vector<ZuObject*> pending{top};
    while (!pending.empty()) {
        ZuObject* object = pending.back();
        pending.pop_back();
        CClientGroup* group = dynamic_cast<CClientGroup*>(object);
        if (!group) {
            leaf(object);
            continue;
        }
        // A false result leaves out the group's whole subtree.
        if (!own(group)) continue;
        // The members are read after own has run, so a change it made to them counts. They are
        // pushed in reverse because the last one is taken first: A with members B and D, and C
        // inside B, is visited as A, B, C, D.
        const std::vector<ZuObject*> members = MembersOf(group);
        pending.insert(pending.end(), members.rbegin(), members.rend());
    }
}

}  // namespace

void CClientGroup::OnAppeared() {
    ForGroupAndMembers(this, [](CClientGroup* group) { return group->AppearAlone(); },
                       [](ZuObject* member) { member->OnAppeared(); });
}

// Handles one group's arrival without its members. Returns false when the local user is directly
// in the group, and ForGroupAndMembers then does not pass the arrival on to the members.
bool CClientGroup::AppearAlone() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPplManager* people = PeopleFrame()) people->OnObjectEntered(this);
    app->GetInterfaceManager().NotifyEnterRoom(this, 0);
    CPlace* place = Place();
    CClientMyself* myself = app->GetMyself();
    if (place && myself && myself->GetParent() == this) {
        // The user's own group is treated as one that has moved out of the open area, so the move
        // code places its window.
        OnMoved(place->GetOpenArea(), GetKey(), 1);
        if (m_arrived && GetParent() == place->GetOpenArea())
            if (CMemberWnd* wnd = GetWnd()) wnd->ShowInPlace(1);
        // m_arrived is read above and cleared here, so the extra showing happens at most once for
        // a setting of the flag.
        m_arrived = false;
        return false;
    }
    // A group refused a window (the member windows are at their bound) is
    // listed without one, and its members still appear.
    if (CreateWnd() && app->IsBodyDataIdle() && GetBody()->HasSharedData() && app->GetSettings().m_imagesAutoLoad)
        if (RequestBodyData(1) == 0) app->SetBodyDataIdle(0);
    if (place) place->OfferPicture(this);
    return true;
}

void CClientGroup::OnRemoving(const std::string& reason) {
    ForGroupAndMembers(this, [&reason](CClientGroup* group) { return group->RemovingAlone(reason); },
                       [&reason](ZuObject* member) { member->OnRemoving(reason); });
}

// Takes one group off the people list and hides its window; the window itself stays until
// ReleaseWnd. The result is always true, so the removal reaches the members too.
bool CClientGroup::RemovingAlone(const std::string& reason) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPplManager* people = PeopleFrame()) people->OnObjectLeft(this);
    app->GetInterfaceManager().NotifyLeaveRoom(this);
    if (IsSeatRow()) {
        // A row is docked and shown by CreateWnd under this same setting, so there is nothing to
        // hide when it is off.
        if (app->GetSettings().m_showMyRow)
            if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetWnd())) row->ShowRow(0);
    } else if (CMemberWnd* wnd = GetWnd()) {
        wnd->ShowInPlace(0);
    }
    return true;
}

// Sorts a move by where it leads: to the outside area, in from the outside area, or within the
// room. The people list hears of it first, even when there is no place and the rest is skipped.
void CClientGroup::OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);
    CPlace* place = Place();
    if (!place) return;
    CClientMyself* myself = app->GetMyself();
    // True when the user is somewhere inside the group; he need not be its leader.
    const bool mine = myself && IsAncestorOf(this, myself);
    CMemberWnd* wnd = GetWnd();
    if (GetParent() == place->GetOutsideArea()) {
        // For a group without the local user the work ends here: its window is not touched, and no
        // leaving is reported from this method.
        if (!mine) return;
        if (wnd) {
            wnd->SetPresent(0);
            wnd->HideToIndicator();
        }
        app->GetInterfaceManager().NotifyLeaveRoom(this);
        return;
    }
    if (wnd) wnd->MoveToObjectPosition();
    if (oldParent == place->GetOutsideArea()) {
        if (wnd) wnd->SetPresent(1);
        app->GetInterfaceManager().NotifyEnterRoom(this, 1);
    } else {
        // A move within the room takes down the members' balloons and ends the waiting state that
        // a request had set.
        if (CGroupWnd* group = dynamic_cast<CGroupWnd*>(wnd)) group->RemoveMemberBalloons();
        SetState(CStateIndicator::Participating);
    }
    // The group's position is saved as the user's landing position only when he leads it; as a
    // mere member he did not choose it.
    if (myself && GetLeader() == myself && GetKey().IsPair()) app->SetSavedLandingPosition(GetKey());
}

void CClientGroup::OnDissolving() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (IsTour()) app->GetInterfaceManager().NotifyBreakGroup(this);
    if (CPplManager* people = PeopleFrame()) people->OnObjectLeft(this);
    if (IsSeatRow()) {
        if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetWnd())) row->ShowRow(0);
    } else if (CMemberWnd* wnd = GetWnd()) {
        wnd->ShowInPlace(0);
    }
    // This has to come before LeaveGroup below, which sets the state to waiting for a new request;
    // afterwards it would cancel that wait.
    SetState(CStateIndicator::Participating);
    CClientMyself* myself = app->GetMyself();
    CPlace* place = Place();
    if (myself && myself->GetParent() == this) {
        myself->LeaveGroup();
        // In an auditorium the user does not stay in the open area after a tour: a second request
        // takes him on to the outside area.
        if (IsTour() && place && place->IsAuditorium()) myself->RequestMovePlain(place->GetOutsideArea()->GetId(), 1);
    }
}

// Request number 5 is a chat line, shown and then reported; 0 is reported without being shown;
// other numbers are dropped. The channel is 2 for the open area itself and 3 for another group.
// Without a sender the id is 0 and the name empty.
void CClientGroup::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                          const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CPlace* place = Place();
    const int channel = place && this == place->GetOpenArea() ? 2 : 3;
    std::uint32_t senderId = sender ? sender->GetId() : 0;
    std::string name = sender ? sender->GetBodyName() : std::string();
    if (requestNumber == 5) {
        OnChatLine(sender, text, data);
        app->GetInterfaceManager().NotifySay(senderId, name, text, data, channel);
    } else if (requestNumber == 0) {
        app->GetInterfaceManager().NotifySend(senderId, name, text, data, channel, 0);
    }
}

// Shows a line as a balloon, where one is possible, and adds it to the transcript. Lines without a
// speaker, from an ignored one, over the length limit or carrying a command go to neither.
void CClientGroup::OnChatLine(ZuObject* speaker, const std::string& text, const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    if (!speaker || app->IsIgnored(speaker)) return;
    // A line over the limit is dropped whole, not shortened.
    if (text.size() > kChatLineLimit) return;
    CTypedData typed;
    typed.Borrow(data.Length(), data.Data());
    if (typed.GetKind() == CTypedData::KindCommand) return;
    // A gesture that cannot be found or loaded leaves the line without one.
    CChatLineGesture gesture;
    if (typed.GetKind() == CTypedData::KindText) gesture.Load(data);
    CClientPerson* person = dynamic_cast<CClientPerson*>(speaker);
    // A speaker without a window (past the member windows' bound) has no
    // balloon, but his line is in the transcript as anyone's.
    CPresenceWnd* wnd = person ? person->GetDisplayWnd() : nullptr;
    CChatWnd* main = app->GetChatWnd();
    CPlace* place = Place();
    // A balloon needs a visible window to come from. One-on-one groups get none, but their lines
    // still reach the transcript below.
    if (wnd && wnd->IsShown() && main && !IsOneOnOne()) {
        CWnd* parent = nullptr;
        bool show = true;
        if (IsSeatRow()) {
            // In a seat row the balloon belongs to the main window, and is shown only if the row
            // has a window; for other groups it belongs to the place's view.
            show = GetWnd() != nullptr;
            parent = main;
        } else {
            parent = place ? place->GetViewWnd() : nullptr;
        }
        if (show)
            if (CBalloonManager* balloons = main->GetBalloonManager())
                balloons->Show(wnd, parent, CBalloonManager::GetDurationTicks(app->GetSettings().m_balloonTime),
                               kBalloonColour, kBalloonPoints, text, gesture.Get());
    }
    if (main)
        main->AddChatLine(GetId(), app->GetMemberDisplayName(speaker).c_str(), speaker->GetType(),
                          speaker == app->GetMyself(), (text + gesture.GetCaptionSuffix()).c_str());
}

// A picture is decoded before the repaint so that the window can draw it. Data that is not an
// image skips the decoding but still causes the repaint.
void CClientGroup::OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CImageBlob* picture = dynamic_cast<CImageBlob*>(newData)) picture->Decode();
    if (CMemberWnd* wnd = GetWnd()) wnd->Repaint();
    CPlace* place = Place();
    // Pictures are loaded one after another: AppearAlone clears the idle flag when its request is
    // accepted, and each arrival here asks for the next while it stays cleared.
    if (place && !app->IsBodyDataIdle() && app->GetSettings().m_imagesAutoLoad) place->FetchNextBodyData();
}

bool CClientGroup::IsAuditoriumOpenArea() const {
    CPlace* place = Place();
    return place && place->IsAuditorium() && this == place->GetOpenArea();
}

void CClientGroup::OnAttributeSet(const ZuNamedAttribute& attribute) {
    // The attributes below steer the auditorium's stage, so the same numbers on another group have
    // no effect. The test also proves that Place() is not null, which the uses below rely on.
    if (!IsAuditoriumOpenArea()) return;
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    switch (attribute.GetId()) {
    case kAttributeEventPage: {
        // The stage background is the host's choice, sent by the server: it
        // neither signs the audience on nor takes it to another community.
        Place()->NavigateBrowser(CTaggedUrl(attribute.GetText(), CUrlOrigin::Server), 1, 1);
        break;
    }
    case kAttributeSpeakerRows:
        if (CClientMyself* myself = app->GetMyself()) myself->ApplySpeakerRowList(&attribute.GetText());
        break;
    case kAttributeSlideShow:
        // Sent from a thread of its own, after the lists before it.
        CSlideShowLink::Queue(attribute.GetText());
        break;
    default:
        break;
    }
}

// Undoes what OnAttributeSet did for the event page and the speaker rows. A null row list
// withdraws an invitation that came from the list, not one a host gave; other attributes need
// nothing.
void CClientGroup::OnAttributeRemoved(const ZuNamedAttribute& attribute) {
    if (!IsAuditoriumOpenArea()) return;
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (attribute.GetId() == kAttributeEventPage) {
        CPlace* place = Place();
        // Back to the place's own page, whose name is the server's.
        place->NavigateBrowser(CTaggedUrl(place->GetBodyName(), CUrlOrigin::Server), 1, 1);
    } else if (attribute.GetId() == kAttributeSpeakerRows) {
        if (CClientMyself* myself = app->GetMyself()) myself->ApplySpeakerRowList(nullptr);
    }
}

// -- tours and games ---------------------------------------------------------------------------------

int CClientTour::EnterChatRoom(const ZuKey& key) {
    // The waiting state shows that an answer is due; a refusal ends it in OnRequestRefused. The
    // result is the library's, or 7 when there is no place.
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    return place ? RequestMove(place->GetOpenArea()->GetId(), key, 1) : 7;
}

int CClientTour::LeaveChatRoom() {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    return place ? RequestMove(place->GetOutsideArea()->GetId(), GetKey(), 1) : 7;
}

// 301 ends the wait without a word to the user and 307 brings up the room-full dialog; the
// remaining codes go to the common refusal message.
void CClientTour::OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    SetState(CStateIndicator::Participating);
    if (code == 301) return;
    if (code == 307) {
        if (CChatWnd* main = app->GetChatWnd())
            main->PostRoomFull();
        return;
    }
    ReportRefusedMove(code, target, IDS_WORD_TOUR, IDS_TOUR);
}

void CClientGame::OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    SetState(CStateIndicator::Participating);
    if (code == 301) return;
    CPlace* place = Place();
    // The lower-case word goes into the sentence, the capitalised one into the title.
    UINT word = IDS_WORD_TOUR, title = IDS_TOUR;
    // Stays null for a missing target or one that is not a group, and the wording then remains
    // that of a tour unless the target is the open area.
    CClientGroup* group = target && target->IsGroup() ? dynamic_cast<CClientGroup*>(target) : nullptr;
    if (place && target == place->GetOpenArea()) {
        word = IDS_WORD_ROOM;
        title = IDS_ROOM;
    } else if (group && group->IsGame()) {
        word = IDS_WORD_GAME;
        title = IDS_GAME;
    }
    // A full room is no reason of its own for a game.
    ReportRefusedMove(code == 307 ? 0 : code, target, word, title);
}
