/*
 * Keeps a person's windows, the people list and the registered interfaces in step with the
 * library's person events. The avatar window hangs on the object as user data, while a second
 * window is held in a member for the time a game shows the person. Handlers look windows up afresh
 * and test for null, since a window can be refused at creation. Where a person stands is worked
 * out from the parent object on each call, and notifications depend on how that parent compares
 * with the local user's. Pictures form a chain: while the application's body data is not idle, one
 * arrival asks for the next.
 */
#include "ClientPerson.h"

#include "AppShortcuts.h"
#include "BalloonManager.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "PlaceRules.h"
#include "RoomDialogs.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuPlace.h"
#include "ZuResourceIds.h"

namespace {

CClientMyself* Myself() { return GetZuChatApp()->GetMyself(); }

}  // namespace

CClientPerson::CClientPerson() : ZuPerson(nullptr) {}

CClientPerson::CClientPerson(ZuPersonAttributeSet* body) : ZuPerson(body) {}

// The window is detached from the object before it is disposed of, so a lookup through
// GetObjectWnd no longer finds it. The base part still exists while this body runs, which is why
// the person's body can still be read here.
CClientPerson::~CClientPerson() {
    // A person who goes while its picture is pending gets no OnBodyData to carry the chain on, so
    // the next picture is asked for from here.
    FetchNextPictureAfter(this);
    if (CMemberWnd* wnd = GetObjectWnd(this)) {
        SetObjectWnd(this, nullptr);
        wnd->Dispose();
    }
    DestroySecondWnd();
    CPlace* place = GetZuChatApp()->GetClientPlace();
    CClientMyself* myself = Myself();
    // The row is redrawn only when the user sits in one; the test against this leaves out the case
    // where the user's own object is being destroyed.
    if (place && place->IsAuditorium() && myself && myself != this && myself->IsInAuditorium())
        if (CPplManager* people = PeopleFrame()) people->RedrawMyRow();
}

void FetchNextPictureAfter(const ZuObject* object) {
    CZuChatApp* app = GetZuChatApp();
    CPlace* place = app->GetClientPlace();
    ZuAttributeSet* body = object->GetBody();
    // An object without a pending fetch does not hold up the chain, so its end asks for nothing.
    if (place && body && body->GetFetchPending() && !app->IsBodyDataIdle() && app->GetSettings().m_imagesAutoLoad)
        place->FetchNextBodyData();
}

// -- where the person stands ----------------------------------------------------------

bool CClientPerson::IsInChatRoom() const {
    ZuPlaceObject* place = GetPlace();
    return place && GetParent() && IsAncestorOf(place->GetOpenArea(), GetParent());
}

bool CClientPerson::IsInAuditorium() const {
    return GetParent() && GetParent()->GetType() == (std::uint32_t)kGroupTypeSeatRow;
}

// Null both outside a group and when the group is of some other class, so callers test the result
// before use.
CClientGroup* CClientPerson::GetClientGroup() const {
    return IsInGroup() ? dynamic_cast<CClientGroup*>(GetParent()) : nullptr;
}

CRoomGroup* CClientPerson::GetRoomGroup() const { return GetClientGroup(); }

bool CClientPerson::IsTourLeader() const {
    CClientGroup* group = GetClientGroup();
    return group && group->IsTour() && IsLeader();
}

// Not the plain opposite of IsTourLeader: for a person outside a tour both are false.
bool CClientPerson::IsTourFollower() const {
    CClientGroup* group = GetClientGroup();
    return group && group->IsTour() && !IsLeader();
}

// -- windows ------------------------------------------------------------------------------

CPresenceWnd* CClientPerson::GetAvatarWnd() const { return static_cast<CPresenceWnd*>(GetObjectWnd(this)); }

// Can still be null. If the second window was refused, the avatar window is the answer even while
// the game window is up.
CPresenceWnd* CClientPerson::GetDisplayWnd() const {
    CClientGroup* group = GetClientGroup();
    if (group && group->IsGameWindowShown() && m_secondWnd) return m_secondWnd;
    return GetAvatarWnd();
}

// Replaces an earlier second window. The member is set only after creation succeeded, so a
// non-null m_secondWnd means a window that was really made.
void CClientPerson::CreateSecondWnd(CWnd* parent) {
    DestroySecondWnd();
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    CPresenceWnd* wnd = new CPresenceWnd(this);
    if (!wnd->CreateWnd(parent, CRect(0, 0, width, height))) {
        wnd->Dispose();  // the member windows' bound: the game shows him without one
        return;
    }
    m_secondWnd = wnd;
    m_secondWnd->SetPresent(1);
}

// The member is cleared before Dispose, so GetDisplayWnd already falls back to the avatar window
// while the old one is going away.
void CClientPerson::DestroySecondWnd() {
    if (!m_secondWnd) return;
    CPresenceWnd* wnd = m_secondWnd;
    m_secondWnd = nullptr;
    wnd->Dispose();
}

void CClientPerson::MoveSecondWnd(int x, int y, int width, int height) {
    if (!m_secondWnd) return;
    // Balloons on the window are removed on every call, even when both pairs keep their values.
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd())
        if (CBalloonManager* balloons = main->GetBalloonManager()) balloons->Remove(m_secondWnd);
    if (!m_secondWnd->m_hWnd) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // One -1 is enough to keep the whole pair: (-1, 20, 80, 60) ignores the 20, leaves the
    // position alone and resizes to 80 by 60.
    if (x == -1 || y == -1) flags |= SWP_NOMOVE;
    if (width == -1 || height == -1) flags |= SWP_NOSIZE;
    m_secondWnd->SetWindowPos(nullptr, x, y, width, height, flags);
}

void CClientPerson::MakeAvatarWnd() {
    // A person announced twice keeps the window it has.
    if (GetObjectWnd(this)) return;
    CPresenceWnd* wnd = new CPresenceWnd(this);
    // Attached before creation, so code that runs while the window is being made can already find
    // it; a failed creation has to take it back below.
    SetObjectWnd(this, wnd);
    CWnd* parent = nullptr;
    if (CClientGroup* group = GetClientGroup()) parent = group->GetWnd();
    // A group whose window was refused or does not exist yet falls back to the place's view.
    if (!parent || !parent->m_hWnd)
        if (CPlace* place = GetZuChatApp()->GetClientPlace()) parent = place->GetViewWnd();
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    if (wnd->CreateInPlace(parent, CRect(0, 0, width, height))) return;
    // No window to be had (the member windows' bound): the person is shown
    // in the people list only, as one without an avatar window.
    SetObjectWnd(this, nullptr);
    wnd->Dispose();
}

// Returns 1 when there is no local user, otherwise whatever Invite returns. No window is made
// here; that is left to the group events.
int CClientPerson::StartOneOnOne() {
    CZuChatApp* app = GetZuChatApp();
    CClientMyself* myself = Myself();
    if (!myself) return 1;
    ZuGroupAttributeSet body(2);
    body.SetName(app->GetMemberDisplayName(this) + ", " + app->GetMemberDisplayName(myself));
    body.SetFlag1();
    body.SetFlag2();
    body.SetFlag4();
    return myself->Invite(body, kGroupTypeOneOnOne, this, 1);
}

// -- events ----------------------------------------------------------------------------------

void CClientPerson::OnAppeared() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (IsInChatRoom()) app->GetInterfaceManager().NotifyEnterRoom(this, 1);
    if (CPplManager* people = PeopleFrame()) people->OnObjectEntered(this);
    MakeAvatarWnd();
    CPlace* place = app->GetClientPlace();
    if (place) place->GetMembers().Seen(GetId(), GetBodyName());
    ZuObject* container = GetParent();
    CClientMyself* myself = Myself();
    // The open area is left out because standing there together is not sharing a group; arrival
    // there is told as entering the room.
    if (place && container && container != place->GetOpenArea() && myself && container == myself->GetParent())
        app->GetInterfaceManager().NotifyJoinGroup(this, container);
    // Starts the picture chain only when none is running. The idle flag is dropped only if the
    // request returned 0 and the fetch is really pending, since otherwise no arrival would follow
    // to carry the chain on.
    if (app->IsBodyDataIdle() && GetBody()->HasSharedData() && app->GetSettings().m_imagesAutoLoad)
        if (RequestBodyData(1) == 0 && GetBody()->GetFetchPending()) app->SetBodyDataIdle(0);
    if (place) place->OfferPicture(this);
    // Has to follow MakeAvatarWnd, as the cover is put on the window made there.
    if (!GetOptions().MaySend())
        if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->SetCovered(1);
}

void CClientPerson::OnRemoving(const std::string& reason) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->ShowInPlace(0);
    ZuObject* container = GetParent();
    const bool inSeatRow = IsInAuditorium();
    // The key number is the person's seat in the row, so the row window can show that seat as
    // empty.
    if (inSeatRow)
        if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetObjectWnd(container))) row->AddEmptySeat(GetKeyNumber());
    if (CPplManager* people = PeopleFrame()) people->OnObjectLeft(this);
    CPlace* place = app->GetClientPlace();
    CClientMyself* myself = Myself();
    // At most one notification goes out: someone leaving the user's group is reported as leaving
    // the group, not the room as well. From a seat row the user does not share, neither is sent.
    if (place && container && container != place->GetOpenArea() && myself && container == myself->GetParent())
        app->GetInterfaceManager().NotifyLeaveGroup(this, container);
    else if (!inSeatRow)
        app->GetInterfaceManager().NotifyLeaveRoom(this);
}

void CClientPerson::OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);
    CClientMyself* myself = Myself();
    ZuObject* myContainer = myself ? myself->GetParent() : nullptr;
    if (IsInChatRoom() || IsInAuditorium()) {
        // The person already has its new key, so the freed seat comes from oldKey. Only the row
        // the user is in is updated.
        if (oldParent && oldParent->GetType() == (std::uint32_t)kGroupTypeSeatRow && oldParent == myContainer)
            if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetObjectWnd(oldParent)))
                row->AddEmptySeat(oldKey.GetNumber());
        // Someone who waited outside when the user entered the place has no
        // window yet.
        if (CPresenceWnd* wnd = GetAvatarWnd())
            wnd->ShowInPlace(1);
        else
            MakeAvatarWnd();
    } else if (CPresenceWnd* wnd = GetAvatarWnd()) {
        // The window stays attached, so a later return takes the ShowInPlace path instead of
        // making a new one.
        wnd->HideToIndicator();
    }
    CPlace* place = app->GetClientPlace();
    // A move inside one container, such as a change of seat, is neither a leave nor a join.
    if (!place || !myContainer || myContainer == place->GetOutsideArea() || myContainer == place->GetOpenArea() ||
        oldParent == GetParent())
        return;
    // With the user in group A, a person going from A to B is reported as leaving, from B to A as
    // joining, and from B to C not at all. When the user moves, myContainer is already the new
    // parent, so the user's own move counts as a join.
    if (oldParent == myContainer)
        app->GetInterfaceManager().NotifyLeaveGroup(this, myContainer);
    else if (GetParent() == myContainer)
        app->GetInterfaceManager().NotifyJoinGroup(this, myContainer);
}

void CClientPerson::OnBodyData(TmyOctets* newData, TmyOctets* oldData, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    // Decoded before the repaint, so the window can draw the new picture.
    if (CImageBlob* picture = dynamic_cast<CImageBlob*>(newData)) picture->Decode();
    if (CPresenceWnd* wnd = GetDisplayWnd()) wnd->Repaint();
    if (newData) app->GetInterfaceManager().NotifySetPresenceFace(this);
    if (newData) UpdateIdentityCardFromMember(this);
    CPlace* place = app->GetClientPlace();
    // Runs even when newData is null, so a picture that brought nothing does not stop the chain.
    if (place && !app->IsBodyDataIdle() && app->GetSettings().m_imagesAutoLoad) place->FetchNextBodyData();
}

void CClientPerson::OnAttributeSet(const ZuNamedAttribute& attribute) {
    if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->Repaint();
}

void CClientPerson::OnAttributeRemoved(const ZuNamedAttribute& attribute) {
    if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->Repaint();
}

void CClientPerson::OnActivity(ZuObject* object) {
    if (CPresenceWnd* wnd = GetDisplayWnd()) wnd->SetTypingMark(1);
}

void CClientPerson::OnActivityEnd() {
    if (CPresenceWnd* wnd = GetDisplayWnd()) wnd->SetTypingMark(0);
}

// True means the person is in a group, not that a window exists; callers go on without one.
bool CClientPerson::MakeGroupWnd() {
    // A group refused a window (the member windows are at their bound) is
    // still a group: its people are listed in it, without its window.
    CClientGroup* group = GetClientGroup();
    if (!group) return false;
    group->CreateWnd();
    return true;
}

void CClientPerson::OnInvitedGroupCreated(ZuPerson* other, const ZuKey& oldKey, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (!MakeGroupWnd()) return;
    CClientGroup* group = GetClientGroup();
    if (CMemberWnd* wnd = GetObjectWnd(this)) wnd->ShowInPlace(1);
    if (CMemberWnd* wnd = GetObjectWnd(other)) wnd->ShowInPlace(1);
    if (CPplManager* people = PeopleFrame()) {
        people->OnJoinedGroup(this);
        people->OnObjectMoved(other);
    }
    CClientMyself* myself = Myself();
    // Applies only when the ignored person did the inviting. Leaving comes before the tab and the
    // notification, so neither is made.
    if (other == myself && app->IsIgnored(this)) {
        // Nothing of a conversation with an ignored person is shown.
        myself->LeaveGroup();
        return;
    }
    CChatWnd* main = app->GetChatWnd();
    // The partner is whichever of the two is not the user. If neither is, it stays null and the
    // group gets no tab and no notification, though windows and people list were updated above.
    ZuObject* partner = other == myself ? static_cast<ZuObject*>(this) : this == myself ? other : nullptr;
    if (!partner || !group) return;
    std::string name = app->GetMemberDisplayName(partner);
    if (main) main->AddPrivateChatTab(group->GetId(), name.c_str());
    app->GetInterfaceManager().NotifyStart1on1(group, name);
}

void CClientPerson::OnGroupCreated(std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (!MakeGroupWnd()) return;
    CClientGroup* group = GetClientGroup();
    if (CMemberWnd* wnd = GetObjectWnd(this)) wnd->ShowInPlace(1);
    if (group->GetBody()->HasSharedData() && app->GetSettings().m_imagesAutoLoad) group->RequestBodyData(1);
    app->GetInterfaceManager().NotifyStartGroup(group);
    if (CPplManager* people = PeopleFrame()) people->OnJoinedGroup(this);
}

void CClientPerson::OnDataChanged(TmyOctets* oldData) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (app->GetSettings().m_imagesAutoLoad) RequestBodyData(1);
    if (CPresenceWnd* wnd = GetDisplayWnd()) wnd->Repaint();
}

void CClientPerson::OnTextsChanged() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->Repaint();
    if (CPplManager* people = PeopleFrame()) people->RedrawList();
    app->GetInterfaceManager().NotifySetPresenceIdentity(this);
}

void CClientPerson::OnOptionsChanged(const ZuOptions& oldOptions) {
    // The cover follows the current right to send, as in OnAppeared; the old options are not
    // compared, so an unrelated change just sets the same state again.
    if (CPresenceWnd* wnd = GetAvatarWnd()) wnd->SetCovered(GetOptions().MaySend() ? 0 : 1);
}

void CClientPerson::OnValue27(std::uint16_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    // Only 4 has a message of its own; every other value, 0 included, is shown as an internal
    // error.
    if (value == 4)
        app->PostMessageBox(IDS_SUPER_USER_ERROR, IDS_YOU_ARE_NOT_AUTHORIZED_TO);
    else
        app->PostMessageBox(IDS_INTERNAL_ERROR, IDS_BLANK);
}
