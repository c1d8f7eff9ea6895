/*
 * Sends the local user's moves and group requests, and brings windows, tabs, the people list and
 * the automation interface into line with the answers. A command sets the indicator to Waiting and
 * goes out through RequestMove() or CreateGroup(); the callbacks further down report what came of
 * it. OnMoved() is the centre: OnAppeared() and OnLeftGroup() also go through it, and it calls
 * LeftGroup() to undo what belonged to the group left. The invitation to speak is shared state,
 * changed through SetInvitedToSpeak(), where inviter 0 stands for the auditorium's row list.
 */
#include "ClientMyself.h"

#include <cstring>

#include "AppShortcuts.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "MemberWindows.h"
#include "PeopleFrame.h"
#include "PlaceRules.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuNamedAttribute.h"

namespace {

const UINT kBlankId = 199;
const UINT kInternalErrorId = 161;
const UINT kCannotJoinId = 191;       // "Can not join %s"
const UINT kIsFullId = 150;           // "%s is full."
const UINT kGuestsNotAllowedId = 575;
const UINT kGuestNoRoomId = 576;
const UINT kNoStageId = 310;
const UINT kNoEntryId = 325;
const UINT kSeatTakenId = 318;
const UINT kAuditoriumWelcomeId = 317;
const UINT kAvatarBlockedId = 217;
const UINT kRemovedFromGroupId = 248;
const UINT kLeftAuditoriumId = 322;
const UINT kRemovedFromRoomId = 247;
const UINT kInvitedToSpeakId = 297;
const UINT kAlertedMeId = 461;
const UINT kFileCorruptId = 198;
const UINT kWordRow = 463, kWordRowTitle = 1319;
const UINT kWordGame = 446, kWordGameTitle = 339;
const UINT kWordTour = 444, kWordTourTitle = 338;
const UINT kWordGroup = 464;
const UINT kPartnerLeftId = 166, kPartnerLeadsId = 168, kLeadingTourId = 169;
const std::uint16_t kAttributeGame = 1;
const std::uint16_t kAttributeSpeakerRows = 22;
const int kPaneKindIm = 4;
const char kGroupCreationFailed[] =
    "Unable to create this group!\nYou are either moving too fast or the client suffered an internal error.";

// Answers false for null, so OnMoved() can pass an old parent without testing it.
bool IsSeatRow(const ZuObject* object) {
    return object && object->GetType() == (std::uint32_t)kGroupTypeSeatRow;
}

// Null for no object, for an object that is not a group, and for a group of another class; callers
// use that one test for all three.
CClientGroup* AsClientGroup(ZuObject* object) {
    return object && object->IsGroup() ? dynamic_cast<CClientGroup*>(object) : nullptr;
}

}  // namespace

CClientMyself::CClientMyself(ZuPersonAttributeSet* attributes) : CClientPerson(attributes) {
    CMyselfWnd* wnd = new CMyselfWnd(this);
    SetObjectWnd(this, wnd);
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    wnd->CreateWnd(GetZuChatApp()->GetChatWnd(), 0, 0, width, height);
}

CClientMyself::~CClientMyself() = default;

// The unchecked cast relies on the constructor having registered a CMyselfWnd for this object;
// registering another window class would break it.
CMyselfWnd* CClientMyself::GetMyselfWnd() const { return static_cast<CMyselfWnd*>(GetObjectWnd(this)); }

CMyselfWnd* CClientMyself::GetDisplayWnd() const { return static_cast<CMyselfWnd*>(CClientPerson::GetDisplayWnd()); }

void CClientMyself::CreateSecondWnd(CWnd* parent) {
    // Any earlier second window goes first, since m_secondWnd holds just one and overwriting it
    // would lose the old window.
    DestroySecondWnd();
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    CMyselfWnd* wnd = new CMyselfWnd(this);
    m_secondWnd = wnd;
    wnd->CreateWnd(parent, 0, 0, width, height);
    wnd->SetDraggable(0);
    wnd->SetPresent(1);
}

// -- moves -------------------------------------------------------------------------------

int CClientMyself::EnterChatRoom(const ZuKey& key) {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    // 7 is the answer for "no place" in LeaveChatRoom() and RequestGroupAtEntry() too; no request
    // is sent then.
    if (!place) return 7;
    return RequestMove(place->GetOpenArea()->GetId(), key, 1);
}

int CClientMyself::LeaveChatRoom() {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    if (!place) return 7;
    return RequestMove(place->GetOutsideArea()->GetId(), GetKey(), 1);
}

int CClientMyself::JoinGroup(ZuObject* group) {
    SetState(CStateIndicator::Waiting);
    if (!group) return 1;
    return RequestMove(group->GetId(), ZuKey(), 1);
}

int CClientMyself::JoinGroupSlot(ZuObject* group, int slot) {
    SetState(CStateIndicator::Waiting);
    if (!group) return 1;
    // The group's game attribute holds the text that the game automation connects with. A group
    // without it gives 0, and neither the connection nor the move is tried.
    ZuNamedAttribute* game = group->GetBody()->FindAttribute(kAttributeGame);
    if (!game) return 0;
    GetZuChatApp()->GetGameAutomation().Connect(game->GetText());
    // The slot travels as the key of the move, cut to 16 bits, where JoinGroup() sends a default
    // key.
    return RequestMove(group->GetId(), ZuKey((std::uint16_t)slot), 1);
}

int CClientMyself::LeaveGroup() {
    // Inside the chat room, leaving a group means moving back to the open area at the position the
    // user's window holds; anywhere else it means going to the outside area.
    if (IsInChatRoom()) {
        CMyselfWnd* wnd = GetMyselfWnd();
        return EnterChatRoom(wnd ? wnd->GetPlacePosition() : GetKey());
    }
    return LeaveChatRoom();
}

int CClientMyself::QuitGroup() {
    SetState(CStateIndicator::Waiting);
    return LeaveGroup();
}

ZuKey CClientMyself::GetEntryPosition() {
    // The settings' position serves only when the user has no window to ask.
    if (CMyselfWnd* wnd = GetMyselfWnd()) return wnd->TakeSavedPosition();
    const CClientSettings& settings = GetZuChatApp()->GetSettings();
    return ZuKey((std::uint16_t)settings.m_myselfXPos, (std::uint16_t)settings.m_myselfYPos);
}

int CClientMyself::RequestGroupAtEntry(std::uint32_t type, const ZuGroupAttributeSet& body) {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    if (!place) return 7;
    // A pair is a position in the room and can be used for the new group as it is. A single
    // number, such as a seat in a row, is not one, so the entry position takes its place.
    ZuKey key = GetKey().IsPair() ? GetKey() : GetEntryPosition();
    return CreateGroup(body, type, place->GetOpenArea(), key, 1);
}

int CClientMyself::StartTour(int sizeKind, const std::string& name, CImageBlob* picture) {
    CZuChatApp* app = GetZuChatApp();
    ZuGroupAttributeSet body((std::uint16_t)sizeKind);
    body.SetName(name);
    // A picture given by the caller wins; the settings' file is looked up only without one.
    if (!picture) {
        const CClientSettings& settings = app->GetSettings();
        // Size kind 2 takes the first picture, and any other kind takes the second.
        const std::string& file = sizeKind == 2 ? settings.m_tour2Picture : settings.m_tour11Picture;
        // No configured file is not an error: the tour is requested without a picture. A file that
        // fails to load brings a message, but the request still goes out.
        if (!file.empty()) {
            picture = LoadImageBlob(file.c_str());
            if (picture)
                picture->Decode();
            else
                app->PostMessageBox(kBlankId, kFileCorruptId, (LPCSTR)LoadText(kWordTour), file.c_str());
        }
    }
    if (picture) body.SetSharedData(picture);
    // The tour ends with its guide.
    body.SetFlag4();
    return RequestGroupAtEntry(kGroupTypeTour, body);
}

int CClientMyself::StartGame() {
    ZuGroupAttributeSet body(0);
    // When no game is chosen this ends before RequestGroupAtEntry(), so the indicator never turns
    // to Waiting and no request is sent.
    if (!GetZuChatApp()->GetGameAutomation().ChooseGame(this)) return 0;
    return RequestGroupAtEntry(kGroupTypeGame, body);
}

// -- speaking in an auditorium --------------------------------------------------------------

void CClientMyself::SetInvitedToSpeak(int flag, std::uint32_t inviter) {
    // Flag and inviter are set together because their combination decides who may withdraw the
    // invitation: with inviter 0 the row list may, with any other id the list leaves it alone.
    m_invitedToSpeak = flag;
    m_inviterId = inviter;
    ZuUiTrace("place InvitedToSpeak %d %u", flag, (unsigned)inviter);
    // Only the giving of an invitation is announced; withdrawing one leaves just the trace record.
    if (flag) GetZuChatApp()->PostInfoMessage(kBlankId, kInvitedToSpeakId);
}

void CClientMyself::ApplySpeakerRowList(const std::string* list) {
    if (!IsInAuditorium()) return;
    // A null list counts as "not listed". For a user in row 12, a list naming 12 changes (0, 0) to
    // (1, 0), and a later list without 12 changes it back. An invitation from host 77, held as (1,
    // 77), meets neither condition below and stays.
    bool listed = list && RowListNamesRow(*list, GetParent()->GetId());
    if (m_invitedToSpeak && m_inviterId == 0 && !listed)
        SetInvitedToSpeak(0, 0);
    else if (!m_invitedToSpeak && listed)
        SetInvitedToSpeak(1, 0);
}

// -- the library's events -----------------------------------------------------------------

void CClientMyself::OnAppeared() {
    CPlace* place = Place();
    // Passes the open area as the old parent. A user who appears there takes the branch for a move
    // inside one container; one who appears in a group is handled as coming from the open area, so
    // LeftGroup() is not run for a group never joined.
    if (place) OnMoved(place->GetOpenArea(), GetKey(), 1);
    if (CMyselfWnd* wnd = GetMyselfWnd()) wnd->SetCovered(GetOptions().MaySend() ? 0 : 1);
}

// Undoes what belonging to the group set up: its tab, the game connection, a typing mark, a shown
// row. Anything that is not a client group is ignored, so callers may pass whatever container was
// left.
void CClientMyself::LeftGroup(ZuObject* object) {
    CClientGroup* group = AsClientGroup(object);
    if (!group) return;
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    if (main) main->RemoveGroupTab(group->GetId());
    if (group->IsTour()) app->GetInterfaceManager().NotifyLeaveGroup(this, group);
    if (group->IsGame()) {
        // The group's game window is cleared before the automation that serves the game is closed.
        group->ClearGameWindow();
        app->GetGameAutomation().Close();
    }
    if (group->IsOneOnOne()) app->GetInterfaceManager().NotifyBreak1on1(group);
    CMyselfWnd* wnd = GetMyselfWnd();
    if (wnd && wnd->HasTypingMark()) {
        // A typing mark must not outlive the group. Activity is reported first unless an instant
        // message pane is selected, and the mark is cleared in both cases.
        CChatTabRow* tabs = main ? main->GetChatTabRow() : nullptr;
        if (!tabs || tabs->GetSelectedPaneKind() != kPaneKindIm) ReportActivity();
        wnd->SetTypingMark(0);
    }
    // A guided tour may have led elsewhere: back to the page the browser shows.
    if (group->IsTour() && !group->IsGame())
        if (CPlace* place = Place()) place->ReenterCurrentPage();
    if (group->IsSeatRow() && app->GetSettings().m_showMyRow)
        if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(group->GetWnd())) row->ShowRow(0);
}

// Chooses by the old container: the same as the new one, the open area or a group in it, or
// anything else, which is treated as the outside. The steps after the branches, for the new tab,
// the people list and the right to speak, run for all three and rely on the window changes made
// before.
void CClientMyself::OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CPlace* place = Place();
    if (!place) return;
    CChatWnd* main = app->GetChatWnd();
    ZuObject* open = place->GetOpenArea();
    ZuObject* outside = place->GetOutsideArea();
    ZuObject* now = GetParent();
    CMyselfWnd* wnd = GetMyselfWnd();
    // Looks one level down only: the area itself or a direct child, such as a tour in the open
    // area or a seat row outside. Null is in neither.
    auto inOrUnder = [](ZuObject* object, ZuObject* area) {
        return object && (object == area || object->GetParent() == area);
    };

    if (now == oldParent) {
        // A move inside the same container.
        if (IsSeatRow(now)) {
            // The seat left has to be given back to the row: after a move from seat 3 to seat 5,
            // oldKey still carries 3, while GetKey() already gives 5.
            if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetObjectWnd(now))) row->AddEmptySeat(oldKey.GetNumber());
            if (wnd) wnd->ShowInPlace(1);
        }
        if (inOrUnder(now, open) && wnd) wnd->ShowInPlace(1);
        SetState(CStateIndicator::Participating);
        // The two coordinates are read only from a pair, so a slot or seat number is never
        // reported as a position.
        if (now == open && GetKey().IsPair())
            app->GetInterfaceManager().NotifyMove(GetKey().GetPair(), GetKey().GetPairSecond());
        CClientGroup* group = AsClientGroup(now);
        // Covers a change of slot within one game. The tab section further down skips an unchanged
        // container, so the automation would not hear of it there.
        if (group && group->IsGame()) app->GetInterfaceManager().NotifyJoinGroup(this, group);
        if (main && main->m_hWnd) main->SetFocus();
    } else if (inOrUnder(oldParent, open)) {
        // Out of the room or one of its groups.
        if (oldParent != open) LeftGroup(oldParent);
        // Only the outside area itself counts as leaving the room. A move into a group, or
        // straight into a seat row, keeps the user's window in place.
        if (now == outside) {
            if (wnd) wnd->SetPresent(0);
            app->GetInterfaceManager().NotifyLeaveRoom(this);
        } else {
            if (wnd) wnd->ShowInPlace(1);
            SetState(CStateIndicator::Participating);
        }
        // Wider than the test above on purpose of the tab: a move from the stage to a seat row
        // also ends the stage tab, which is known by the open area's id.
        if (place->IsAuditorium() && inOrUnder(now, outside) && main) main->RemoveGroupTab(open->GetId());
    } else {
        if (oldParent != outside) LeftGroup(oldParent);
        if (inOrUnder(now, open)) {
            // Someone who enters straight into a group is shown by the group's window when it has
            // one; otherwise by the user's own. In the first case the user's window is then shown
            // in its place as well.
            CClientGroup* group = GetClientGroup();
            CMemberWnd* shown = group && group->GetWnd() ? group->GetWnd() : static_cast<CMemberWnd*>(wnd);
            if (shown) {
                shown->SetPresent(1);
                shown->MoveToObjectPosition();
            }
            if (wnd && shown != wnd) wnd->ShowInPlace(1);
            app->GetInterfaceManager().NotifyEnterRoom(this, 1);
            if (place->IsAuditorium() && main) main->AddStageTab(open->GetId());
        } else {
            SetState(CStateIndicator::Participating);
        }
    }

    // The new container's tab.
    if (CClientGroup* group = AsClientGroup(now)) {
        // A move within one container keeps its tab, so no second one is asked for.
        if (now != oldParent) {
            // Tested before IsTour(), so a group that answers yes to both is treated as a game, as
            // it is in OnRemovedFromGroup().
            if (group->IsGame()) {
                if (main) main->AddGameTab(group->GetId());
                app->GetInterfaceManager().NotifyJoinGroup(this, group);
            } else if (group->IsTour()) {
                if (main) main->AddTourTab(group->GetId());
                app->GetTipManager().Show(2, 0);
                app->GetInterfaceManager().NotifyJoinGroup(this, group);
            } else if (group->IsSeatRow()) {
                if (main) main->AddRowTab(group->GetId());
                // The row's window is made before the user's own is shown in its place there.
                group->CreateWnd();
                if (wnd) wnd->ShowInPlace(1);
            }
        }
    }
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);

    // Speaking in the auditorium: the row list decides, unless a host invited.
    if ((IsSeatRow(oldParent) || IsInAuditorium()) && !(m_invitedToSpeak && m_inviterId != 0)) {
        // Reached either in the auditorium or just after leaving a seat row. In the second case
        // the list that gave the invitation no longer applies, so the invitation ends; one from a
        // host was already ruled out by the condition above.
        if (IsInAuditorium()) {
            ZuNamedAttribute* rows = open->GetBody()->FindAttribute(kAttributeSpeakerRows);
            std::string list = rows ? rows->GetText() : std::string();
            // A null pointer tells ApplySpeakerRowList() that the attribute is missing, which
            // withdraws an invitation the list had given.
            ApplySpeakerRowList(rows ? &list : nullptr);
        } else if (m_invitedToSpeak) {
            SetInvitedToSpeak(0, 0);
        }
    }
    if (now == open && GetKey().IsPair()) app->SetSavedLandingPosition(GetKey());
}

void CClientMyself::OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CPlace* place = Place();
    SetState(CStateIndicator::Participating);
    // The tour words are the fallback for every target that is neither a row nor a game, the room
    // itself included. A refusal without a target is worded as one for a row.
    UINT word = kWordTour, title = kWordTourTitle;
    if (!target || IsSeatRow(target)) {
        word = kWordRow;
        title = kWordRowTitle;
    } else if (CClientGroup* group = AsClientGroup(target)) {
        if (group->IsGame()) {
            word = kWordGame;
            title = kWordGameTitle;
        }
    }
    CString wordText = LoadText(word), titleText = LoadText(title);
    switch (code) {
    case 107:
        app->PostMessageBox(kBlankId, kGuestNoRoomId);
        break;
    // Ends the waiting state like the others but tells the user nothing.
    case 301:
        break;
    case 302:
        if (!target || IsSeatRow(target)) ZuUiTrace("dialog AuditoriumMap SeatRequestFailed");
        app->GetInterfaceManager().NotifyMoveError(kIsFullId);
        app->PostMessageBox(kCannotJoinId, kIsFullId, (LPCSTR)wordText, (LPCSTR)titleText);
        break;
    case 307:
        // The room-full dialog tells the user; no move-error text exists for it.
        if (CChatWnd* main = app->GetChatWnd())
            if (main->m_hWnd) main->PostMessage(WM_ZU_ROOM_FULL, 0, 0);
        break;
    case 308:
        // The same code has two meanings: for an auditorium's open area it is the stage that is
        // closed to the user, and for other targets it is entry in general.
        app->PostMessageBox(kBlankId,
                            place && place->IsAuditorium() && target == place->GetOpenArea() ? kNoStageId : kNoEntryId);
        break;
    case 310:
        app->PostMessageBox(kBlankId, kSeatTakenId);
        ZuUiTrace("dialog AuditoriumMap SeatRequestFailed");
        break;
    case 311:
        app->PostMessageBox(kBlankId, kAuditoriumWelcomeId);
        break;
    // Any code not listed above is reported as an internal error, to the automation interface and
    // to the user.
    default:
        app->GetInterfaceManager().NotifyMoveError(kInternalErrorId);
        app->PostMessageBox(kCannotJoinId, kInternalErrorId, (LPCSTR)wordText, (LPCSTR)titleText);
        break;
    }
}

// The request number chooses the route: 5 is speech, shown as a chat line and reported as said; 0
// is only reported as sent. Other numbers are dropped. A missing sender is passed on with id 0.
void CClientMyself::OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                           const TmyOctets& data) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    std::uint32_t senderId = sender ? sender->GetId() : 0;
    std::string name = app->GetMemberDisplayName(sender);
    if (requestNumber == 5) {
        if (CChatWnd* main = app->GetChatWnd())
            main->AddChatLine(senderId, name.c_str(), sender ? sender->GetType() : 0, sender == this, text.c_str());
        app->GetInterfaceManager().NotifySay(senderId, name, text, data, 4);
    } else if (requestNumber == 0) {
        app->GetInterfaceManager().NotifySend(senderId, name, text, data, 4, 0);
    }
}

void CClientMyself::OnAttention(ZuPerson* sender) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    // A sender with any flag set in the person table is ignored before the beep, so neither the
    // sound, the status line nor the automation reports the alert.
    if (!sender || app->GetPersonTable().GetFlags(sender->GetId()) != 0) return;
    ::MessageBeep(MB_ICONEXCLAMATION);
    std::string name = app->GetMemberDisplayName(sender);
    if (CChatWnd* main = app->GetChatWnd()) {
        CString text = name.c_str();
        text += LoadText(kAlertedMeId);
        main->SetStatusText(text, FALSE);
    }
    app->GetInterfaceManager().NotifyAlert(sender->GetId(), name);
}

void CClientMyself::OnGroupCreated(std::uint16_t requestNumber) {
    CClientPerson::OnGroupCreated(requestNumber);
    CZuChatApp* app = GetZuChatApp();
    CClientGroup* group = GetClientGroup();
    if (!group) return;
    if (CChatWnd* main = app->GetChatWnd()) {
        // Everything that is not a game gets a tour tab here, and further down the tour's tip too.
        if (group->IsGame())
            main->AddGameTab(group->GetId());
        else
            main->AddTourTab(group->GetId());
    }
    if (CMemberWnd* wnd = group->GetWnd()) wnd->SetDraggable(1);
    SetState(CStateIndicator::Participating);
    if (!group->IsGame()) app->GetTipManager().Show(2, 0);
}

void CClientMyself::OnCreateGroupRefused(int code, std::uint32_t type, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    SetState(CStateIndicator::Participating);
    // Code 402 ends quietly, but only after the indicator has left the waiting state.
    if (code == 402) return;
    unsigned reason = kInternalErrorId;
    switch (code) {
    case 107: reason = kGuestsNotAllowedId; break;
    case 401: reason = kPartnerLeftId; break;
    case 403: reason = kPartnerLeadsId; break;
    case 404: reason = kLeadingTourId; break;
    default: break;
    }
    // The specific reason goes to the automation interface only; the message box shows the same
    // fixed text for each code.
    app->GetInterfaceManager().NotifyGroupError(reason);
    // The message is posted, so it gets a heap copy that outlives this call; it is handed over and
    // not freed here. sizeof on the array counts the final zero, so the copy is terminated.
    char* text = new char[sizeof kGroupCreationFailed];
    std::memcpy(text, kGroupCreationFailed, sizeof kGroupCreationFailed);
    app->PostTaskModalMessage(1, text);
}

void CClientMyself::OnSetDataRefused(int code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (code == 8)
        app->PostMessageBox(kBlankId, kAvatarBlockedId);
    else
        app->PostMessageBox(kInternalErrorId, kBlankId);
}

void CClientMyself::OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CClientGroup* group = AsClientGroup(oldParent);
    UINT word = kWordGroup;
    if (group && group->IsGame())
        word = kWordGame;
    else if (group && group->IsTour())
        word = kWordTour;
    // This path does not go through OnMoved(), so the group's clean-up and the people list have to
    // be done here. A user still in the chat room then asks to move back to the open area.
    LeftGroup(oldParent);
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);
    if (IsInChatRoom()) LeaveGroup();
    CString wordText = LoadText(word);
    app->PostMessageBox(kBlankId, kRemovedFromGroupId, (LPCSTR)wordText, (LPCSTR)wordText);
}

void CClientMyself::OnLeftGroup(ZuObject* oldParent, const ZuKey& oldKey) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (ZuGroup* group = oldParent && oldParent->IsGroup() ? oldParent->AsGroup() : nullptr) {
        if (CPplManager* people = PeopleFrame()) people->OnObjectLeft(this);
        // A group left without a leader has its window taken out of place before OnMoved() handles
        // the user's own windows.
        if (!group->GetLeader())
            if (CMemberWnd* wnd = GetObjectWnd(group)) wnd->ShowInPlace(0);
    }
    OnMoved(oldParent, oldKey, 1);
    CPlace* place = Place();
    if (place && place->IsAuditorium()) {
        app->PostInfoMessage(kBlankId, kLeftAuditoriumId);
        // In an auditorium the user is sent on to the outside area after the message; in other
        // places the message is all that follows.
        RequestMovePlain(place->GetOutsideArea()->GetId(), 1);
    } else {
        app->PostInfoMessage(kBlankId, kRemovedFromRoomId);
    }
}
