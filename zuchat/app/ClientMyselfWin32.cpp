/*
 * Carries out the local user's moves and keeps his window, tabs, state, game and invitation in
 * step with the library's answers. The request methods set the state to waiting and return at
 * once; the outcome comes back as OnMoved, OnGroupCreated or a refusal. OnMoved is the centre: it
 * compares the old container with the new one, undoes the old through LeftGroup and then sets up
 * the new. OnAppeared and OnLeftGroup feed into it, so a change there reaches them as well.
 */
#include "ClientMyself.h"

#include <cstring>

#include "AppShortcuts.h"
#include "AuditoriumMapDlg.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "MemberWnd.h"
#include "PplManager.h"
#include "PlaceRules.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuNamedAttribute.h"
#include "ZuResourceIds.h"

namespace {

const std::uint16_t kAttributeGame = 1;
const std::uint16_t kAttributeSpeakerRows = 22;
const int kPaneKindIm = 4;
const char kGroupCreationFailed[] =
    "Unable to create this group!\nYou are either moving too fast or the client suffered an internal error.";

// Goes by the type number, so it works on any object and gives false for null.
bool IsSeatRow(const ZuObject* object) {
    return object && object->GetType() == (std::uint32_t)kGroupTypeSeatRow;
}

// Gives null for null and for objects that are not groups, so the results of GetParent can be
// passed in unchecked.
CClientGroup* AsClientGroup(ZuObject* object) {
    return object && object->IsGroup() ? dynamic_cast<CClientGroup*>(object) : nullptr;
}

}  // namespace

CClientMyself::CClientMyself(ZuPersonAttributeSet* attributes) : CClientPerson(attributes) {
    // The window is registered before it is created, so GetMyselfWnd already finds it while
    // CreateWnd runs.
    CMyselfWnd* wnd = new CMyselfWnd(this);
    SetObjectWnd(this, wnd);
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    wnd->CreateWnd(GetZuChatApp()->GetChatWnd(), CRect(0, 0, width, height));
}

CClientMyself::~CClientMyself() = default;

// The unchecked cast holds because the constructor registers a CMyselfWnd for this object;
// registering another window class for it would break it.
CMyselfWnd* CClientMyself::GetMyselfWnd() const { return static_cast<CMyselfWnd*>(GetObjectWnd(this)); }

CMyselfWnd* CClientMyself::GetDisplayWnd() const { return static_cast<CMyselfWnd*>(CClientPerson::GetDisplayWnd()); }

// Replaces an earlier second window, so there is one at a time. It is made as a CMyselfWnd, which
// GetDisplayWnd's cast depends on, and it cannot be dragged.
void CClientMyself::CreateSecondWnd(CWnd* parent) {
    DestroySecondWnd();
    int width = 0, height = 0;
    GetAvatarSize(&width, &height);
    CMyselfWnd* wnd = new CMyselfWnd(this);
    m_secondWnd = wnd;
    wnd->CreateWnd(parent, CRect(0, 0, width, height));
    wnd->SetDraggable(0);
    wnd->SetPresent(1);
}

// -- moves -------------------------------------------------------------------------------

int CClientMyself::EnterChatRoom(const ZuKey& key) {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    // 7 is this code's own result for having no place; other results come from the library's
    // request.
    if (!place) return 7;
    return RequestMove(place->GetOpenArea()->GetId(), key, 1);
}

int CClientMyself::LeaveChatRoom() {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    if (!place) return 7;
    return RequestMove(place->GetOutsideArea()->GetId(), GetKey(), 1);
}

// Asks for no particular place in the group: the key is left empty, where JoinGroupSlot passes the
// slot number. A null group gives 1.
int CClientMyself::JoinGroup(ZuObject* group) {
    SetState(CStateIndicator::Waiting);
    if (!group) return 1;
    return RequestMove(group->GetId(), ZuKey(), 1);
}

int CClientMyself::JoinGroupSlot(ZuObject* group, int slot) {
    SetState(CStateIndicator::Waiting);
    if (!group) return 1;
    // A group whose body names no game has no slots to join; the result is 0 and no request is
    // sent.
    ZuNamedAttribute* game = group->GetBody()->FindAttribute(kAttributeGame);
    if (!game) return 0;
    // The class named by a peer is created only when it is an installed game:
    // any other class on this computer could otherwise be started.
    if (!CGameAutomation::IsRegisteredGame(game->GetText())) return 0;
    // The game is connected before the move is requested, so it is there when the answer arrives.
    // LeftGroup closes it again.
    GetZuChatApp()->GetGameAutomation().Connect(game->GetText());
    return RequestMove(group->GetId(), ZuKey((std::uint16_t)slot), 1);
}

// In the chat room, leaving a group means moving to the open area, to the spot where the user's
// window lies, or to his present key without a window. Elsewhere it means moving to the outside
// area.
int CClientMyself::LeaveGroup() {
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

// The window's saved position comes first; the one kept in the settings serves when there is no
// window.
ZuKey CClientMyself::GetEntryPosition() {
    if (CMyselfWnd* wnd = GetMyselfWnd()) return wnd->TakeSavedPosition();
    const CClientSettings& settings = GetZuChatApp()->GetSettings();
    return ZuKey((std::uint16_t)settings.m_myselfXPos, (std::uint16_t)settings.m_myselfYPos);
}

// Shared last step of starting a tour or a game: asks the library to create the group in the open
// area with the given body. Returns 0 when the request is under way; OnGroupCreated or
// OnCreateGroupRefused then ends the wait.
int CClientMyself::RequestGroupAtEntry(std::uint32_t type, const ZuGroupAttributeSet& body) {
    SetState(CStateIndicator::Waiting);
    CPlace* place = Place();
    if (!place) return 7;
    // A user who already has a pair position gets the group right there; otherwise it goes to his
    // entry position.
    ZuKey key = GetKey().IsPair() ? GetKey() : GetEntryPosition();
    const int result = CreateGroup(body, type, place->GetOpenArea(), key, 1);
    // Refused here (a tour of no seats a program asked for, for one): no
    // answer will come to end the wait, and the commands other programs
    // send would wait behind it for good.
    if (result != 0) SetState(CStateIndicator::Participating);
    return result;
}

int CClientMyself::StartTour(int sizeKind, const std::string& name, std::unique_ptr<CImageBlob> picture) {
    CZuChatApp* app = GetZuChatApp();
    ZuGroupAttributeSet body((std::uint16_t)sizeKind);
    body.SetName(name);
    if (!picture) {
        const CClientSettings& settings = app->GetSettings();
        // Size kind 2 takes the small tour's picture from the settings; 11 or another value takes
        // the large one's.
        const std::string& file = sizeKind == 2 ? settings.m_tour2Picture : settings.m_tour11Picture;
        if (!file.empty()) {
            // A picture that cannot be loaded is reported but does not stop the tour, which then
            // starts without one.
            picture = LoadImageBlob(file.c_str());
            if (picture)
                picture->Decode();
            else
                app->PostMessageBox(IDS_BLANK, IDS_UNABLE_TO_DISPLAY_THE_FILE, (LPCSTR)LoadText(IDS_WORD_TOUR),
                                    file.c_str());
        }
    }
    // The tour's body is the picture's one owner; the group made from it
    // shares the body's record.
    if (picture) body.SetSharedData(std::move(picture));
    // The tour ends with its guide.
    body.SetFlag4();
    return RequestGroupAtEntry(kGroupTypeTour, body);
}

int CClientMyself::StartGame() { return StartGameFrom(nullptr); }

int CClientMyself::StartNamedGame(const std::string& name) {
    // Returns 0 inside a group, so a named game cannot pull the user out of the group he is in.
    if (IsInGroup()) return 0;
    return StartGameFrom(&name);
}

// The game is the one named, else the one the user chooses from the list.
int CClientMyself::StartGameFrom(const std::string* name) {
    // Three steps, each needing the one before: connect a game, let it fill the group's body,
    // request the group. A result of 0 stands both for an accepted request and for giving up
    // before one was made.
    CZuChatApp* app = GetZuChatApp();
    CGameAutomation& game = app->GetGameAutomation();
    CWnd* main = app->GetChatWnd();
    ZuGroupAttributeSet body(0);
    // The modal flag covers both the choice and the preparation, and is taken back before the
    // result is looked at, so each way out leaves it cleared.
    app->SetModal(TRUE);
    BOOL chosen = name ? game.ConnectByName(*name) : game.ChooseGame(main);
    BOOL prepared = chosen && game.PrepareGameGroup(&body, GetBodyName(), main);
    app->SetModal(FALSE);
    if (!prepared) {
        // A game that was connected but could not be prepared has to be closed here, because no
        // group will come whose leaving would close it.
        if (chosen) game.Close();
        return 0;
    }
    return RequestGroupAtEntry(kGroupTypeGame, body);
}

// -- speaking in an auditorium --------------------------------------------------------------

void CClientMyself::SetInvitedToSpeak(int flag, const ZuMemberRef& inviter) {
    // Flag and inviter change together: clearing the flag drops the inviter too, so no inviter
    // outlasts his invitation. The user is told of an invitation but not of its end.
    m_invitedToSpeak = flag;
    m_inviter = flag ? inviter : ZuMemberRef();
    ZuUiTrace("place InvitedToSpeak %d %u", flag, (unsigned)m_inviter.Id());
    if (flag) GetZuChatApp()->PostInfoMessage(IDS_BLANK, IDS_THE_HOST_IS_INVITING_YOU);
}

void CClientMyself::EndInvitation() {
    // Does nothing when there is no invitation, so it can be called on each leaving of a place.
    if (m_invitedToSpeak || m_inviter.IsSet()) SetInvitedToSpeak(0, ZuMemberRef());
}

void CClientMyself::ApplySpeakerRowList(const std::string* list) {
    // Outside the auditorium the list has no say, and GetParent is used unchecked only after this
    // test.
    if (!IsInAuditorium()) return;
    bool listed = list && RowListNamesRow(*list, GetParent()->GetId());
    // The list grants and withdraws its own invitations only. If the user's row is listed and he
    // has no invitation, he gets one with no inviter; if the row is then dropped from the list, it
    // ends. An invitation with an inviter stays in both cases, and one already given is not
    // repeated.
    if (m_invitedToSpeak && !m_inviter.IsSet() && !listed)
        SetInvitedToSpeak(0, ZuMemberRef());
    else if (!m_invitedToSpeak && listed)
        SetInvitedToSpeak(1, ZuMemberRef());
}

// -- the library's events -----------------------------------------------------------------

void CClientMyself::OnAppeared() {
    CPlace* place = Place();
    // Arrival is treated as a move from the open area. If the user is in the open area, it counts
    // as a move within one container; if he is already in a group, that group's tab is set up.
    if (place) OnMoved(place->GetOpenArea(), GetKey(), 1);
    if (place) place->OfferPicture(this);
    // The window is covered while the user's options do not let him send.
    if (CMyselfWnd* wnd = GetMyselfWnd()) wnd->SetCovered(GetOptions().MaySend() ? 0 : 1);
}

// Undoes what belonging to the group had set up: tab, game, typing mark, docked row. OnMoved and
// OnRemovedFromGroup both come here. An object that is null or not a group is passed over.
void CClientMyself::LeftGroup(ZuObject* object) {
    CClientGroup* group = AsClientGroup(object);
    if (!group) return;
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    if (main) main->RemoveGroupTab(group->GetId());
    if (group->IsTour()) app->GetInterfaceManager().NotifyLeaveGroup(this, group);
    if (group->IsGame()) {
        // The game's window is taken out of the page pane before the game is closed, while the
        // window can still be detached.
        group->ClearGameWindow();
        app->GetGameAutomation().Close();
    }
    if (group->IsOneOnOne()) app->GetInterfaceManager().NotifyBreak1on1(group);
    CMyselfWnd* wnd = GetMyselfWnd();
    if (wnd && wnd->HasTypingMark()) {
        CChatTabRow* tabs = main ? main->GetChatTabRow() : nullptr;
        // With the pane of kind 4 selected the activity report is left out; the mark itself is
        // removed either way.
        if (!tabs || tabs->GetSelectedPaneKind() != kPaneKindIm) ReportActivity();
        wnd->SetTypingMark(0);
    }
    // A guided tour may have led elsewhere: back to the page the browser shows.
    if (group->IsTour() && !group->IsGame())
        if (CPlace* place = Place()) place->ReenterCurrentPage();
    if (group->IsSeatRow())
        if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(group->GetWnd())) {
            // The row's window is hidden and undocked but kept, so that CClientSeatRow::CreateWnd
            // can use it again.
            row->ShowRow(0);
            if (main) main->UndockTopWnd(row);
        }
}

// Handles the user's change of position or container. There are three cases: the same container,
// out of the room or one of its groups, and in from outside. After them come the new container's
// tab and the question of the invitation to speak. GetParent already gives the new container; the
// old one is known only from the argument.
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
    if (place->IsAuditorium())
        if (CAuditoriumMapDlg* map = CAuditoriumMapDlg::GetInstance()) map->CloseIfSeatChosen();
    // Looks one level up and no further: the open area and a tour standing in it both count as in
    // the room, while a group inside that tour does not. Null gives false.
    auto inOrUnder = [](ZuObject* object, ZuObject* area) {
        return object && (object == area || object->GetParent() == area);
    };
    // A group refused a window at the member windows' bound gets one once
    // it is the user's, before his own window goes into it.
    if (CClientGroup* group = AsClientGroup(now))
        if (now != oldParent && !group->GetWnd() && !group->IsSeatRow() && inOrUnder(now, open)) group->CreateWnd();

    if (now == oldParent) {
        // A move inside the same container.
        if (IsSeatRow(now)) {
            // The seat just left is given by the old key, and the row shows it as empty again.
            if (CSeatRowWnd* row = dynamic_cast<CSeatRowWnd*>(GetObjectWnd(now))) row->AddEmptySeat(oldKey.GetNumber());
            if (wnd) wnd->ShowInPlace(1);
        }
        if (inOrUnder(now, open) && wnd) wnd->ShowInPlace(1);
        SetState(CStateIndicator::Participating);
        // A position is reported to programs only in the open area, where the key is a pair; in a
        // group the key may be a seat or slot number.
        if (now == open && GetKey().IsPair())
            app->GetInterfaceManager().NotifyMove(GetKey().GetPair(), GetKey().GetPairSecond());
        // Inside a game a move means another slot, so the joining is reported again.
        CClientGroup* group = AsClientGroup(now);
        if (group && group->IsGame()) app->GetInterfaceManager().NotifyJoinGroup(this, group);
        if (main && main->m_hWnd) main->SetFocus();
    } else if (inOrUnder(oldParent, open)) {
        // Out of the room or one of its groups.
        if (oldParent != open) LeftGroup(oldParent);
        // Leaving the room marks the window absent and reports it; a change between the room and a
        // group inside it just places the window anew and ends the wait.
        if (now == outside) {
            if (wnd) wnd->SetPresent(0);
            app->GetInterfaceManager().NotifyLeaveRoom(this);
        } else {
            if (wnd) wnd->ShowInPlace(1);
            SetState(CStateIndicator::Participating);
        }
        if (place->IsAuditorium() && inOrUnder(now, outside) && main) main->RemoveGroupTab(open->GetId());
    } else {
        // The user was outside the room here, but perhaps in a group there, which has to be undone
        // in the same way.
        if (oldParent != outside) LeftGroup(oldParent);
        if (inOrUnder(now, open)) {
            CClientGroup* group = GetClientGroup();
            // In a group that has a window, that window is the one to mark present and move; the
            // user's own is shown in it afterwards. Without one, his own window takes the part.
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
        // Only a change of container brings a new tab; another seat or slot in the same group
        // keeps the one it has.
        if (now != oldParent) {
            // The game test comes before the tour test, so a group that answers to both is treated
            // as a game. LeftGroup tells the two apart in the same way.
            if (group->IsGame()) {
                if (main) main->AddGameTab(group->GetId());
                app->GetInterfaceManager().NotifyJoinGroup(this, group);
            } else if (group->IsTour()) {
                if (main) main->AddTourTab(group->GetId());
                app->GetTipManager().Show(2, 0);
                app->GetInterfaceManager().NotifyJoinGroup(this, group);
            } else if (group->IsSeatRow()) {
                if (main) main->AddRowTab(group->GetId(), group->GetBodyName().c_str());
                // The row makes a window only once it is the user's container, so this cannot be
                // done before the move. It must also come before the user's own window is shown,
                // which needs the row to sit in.
                group->CreateWnd();
                if (wnd) wnd->ShowInPlace(1);
            }
        }
    }
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);

    // Speaking in the auditorium: the row list decides, unless a host invited.
    if ((IsSeatRow(oldParent) || IsInAuditorium()) && !(m_invitedToSpeak && m_inviter.IsSet())) {
        if (IsInAuditorium()) {
            ZuNamedAttribute* rows = open->GetBody()->FindAttribute(kAttributeSpeakerRows);
            std::string list = rows ? rows->GetText() : std::string();
            // A missing attribute is passed as null, which counts as a list naming no row.
            ApplySpeakerRowList(rows ? &list : nullptr);
        } else if (m_invitedToSpeak) {
            // He has left the rows for somewhere outside the auditorium, so an invitation from the
            // list ends with that.
            SetInvitedToSpeak(0, ZuMemberRef());
        }
    }
    // Positions in the open area are remembered for a later landing; seats and slots are not.
    if (now == open && GetKey().IsPair()) app->SetSavedLandingPosition(GetKey());
}

void CClientMyself::OnRequestRefused(int code, ZuObject* target, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CPlace* place = Place();
    // The wait ends first, so the state is right for all codes, including those that return
    // nothing to the user.
    SetState(CStateIndicator::Participating);
    UINT word = IDS_WORD_TOUR, title = IDS_TOUR;
    // A refusal without a target is worded as one about a row, the same as for a seat row.
    if (!target || IsSeatRow(target)) {
        word = IDS_WORD_ROW;
        title = IDS_ROW;
    } else if (CClientGroup* group = AsClientGroup(target)) {
        if (group->IsGame()) {
            word = IDS_WORD_GAME;
            title = IDS_GAME;
        }
    }
    CString wordText = LoadText(word), titleText = LoadText(title);
    switch (code) {
    case 107:
        app->PostMessageBox(IDS_BLANK, IDS_AS_A_GUEST_YOU_ARE);
        break;
    case 301:
        break;
    case 302:
        if (!target || IsSeatRow(target)) {
            // A full row: the open map takes another choice, else a map opens.
            if (CAuditoriumMapDlg* map = CAuditoriumMapDlg::GetInstance())
                map->OnSeatRequestFailed();
            else if (place && place->IsAuditorium())
                CAuditoriumMapDlg::Open();
        }
        app->GetInterfaceManager().NotifyMoveError(IDS_IS_FULL);
        app->PostMessageBox(IDS_CAN_NOT_JOIN, IDS_IS_FULL, (LPCSTR)wordText, (LPCSTR)titleText);
        break;
    case 307:
        // The room-full dialog tells the user; no move-error text exists for it.
        if (CChatWnd* main = app->GetChatWnd())
            main->PostRoomFull();
        break;
    case 308: {
        // Both halves are needed: the target must be the open area, and the place an auditorium,
        // for the refusal to be about the stage.
        const bool stage = place && place->IsAuditorium() && target == place->GetOpenArea();
        app->PostMessageBox(IDS_BLANK, stage ? IDS_CAN_NOT_ENTER_THE_AUDITORIUM : IDS_SORRY_NO_ONE_IS_ALLOWED);
        break;
    }
    case 310:
        app->PostMessageBox(IDS_BLANK, IDS_THIS_SEAT_IS_ALREADY_OCCUPIED);
        if (CAuditoriumMapDlg* map = CAuditoriumMapDlg::GetInstance()) map->OnSeatRequestFailed();
        break;
    case 311:
        app->PostMessageBox(IDS_BLANK, IDS_WELCOME_TO_THE_AUDITORIUM_PLEASE);
        break;
    default:
        app->GetInterfaceManager().NotifyMoveError(IDS_INTERNAL_ERROR);
        app->PostMessageBox(IDS_CAN_NOT_JOIN, IDS_INTERNAL_ERROR, (LPCSTR)wordText, (LPCSTR)titleText);
        break;
    }
}

// Text sent to the user himself. The numbers work as in CClientGroup::OnData, 5 for a line that is
// shown and 0 for one passed to programs alone, but the channel is 4 and no balloon is raised.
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
    // An ignored person can neither sound the beep nor reach the status line or the listening
    // programs.
    if (!sender || app->IsIgnored(sender)) return;
    ::MessageBeep(MB_ICONEXCLAMATION);
    std::string name = app->GetMemberDisplayName(sender);
    if (CChatWnd* main = app->GetChatWnd()) {
        CString text = name.c_str();
        text += LoadText(IDS_ALERTED_ME);
        main->SetStatusText(text, FALSE);
    }
    app->GetInterfaceManager().NotifyAlert(sender->GetId(), name);
}

void CClientMyself::OnGroupCreated(std::uint16_t requestNumber) {
    CClientPerson::OnGroupCreated(requestNumber);
    CZuChatApp* app = GetZuChatApp();
    CClientGroup* group = GetClientGroup();
    // Without a client group there is nothing to give a tab to, and the method ends before it
    // touches the state.
    if (!group) return;
    if (CChatWnd* main = app->GetChatWnd()) {
        if (group->IsGame())
            main->AddGameTab(group->GetId());
        else
            main->AddTourTab(group->GetId());
    }
    // The user started the group, so he may drag its window.
    if (CMemberWnd* wnd = group->GetWnd()) wnd->SetDraggable(1);
    SetState(CStateIndicator::Participating);
    if (!group->IsGame()) app->GetTipManager().Show(2, 0);
}

void CClientMyself::OnCreateGroupRefused(int code, std::uint32_t type, std::uint16_t requestNumber) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    SetState(CStateIndicator::Participating);
    // 402 ends the wait silently: no report to programs and no message.
    if (code == 402) return;
    unsigned reason = IDS_INTERNAL_ERROR;
    switch (code) {
    case 107: reason = IDS_GUESTS_ARE_NOT_ALLOWED_TO; break;
    case 401: reason = IDS_PARTNER_LEFT; break;
    case 403: reason = IDS_PARTNER_IS_LEADING_A_TOUR; break;
    case 404: reason = IDS_YOU_ARE_LEADING_THE_TOUR; break;
    default: break;
    }
    // Programs receive the particular reason, while the user sees the same fixed text for all
    // codes that get this far.
    app->GetInterfaceManager().NotifyGroupError(reason);
    // sizeof counts the closing zero, so the copy is a complete string. The array is handed on
    // with the message and not freed here.
    char* text = new char[sizeof kGroupCreationFailed];
    std::memcpy(text, kGroupCreationFailed, sizeof kGroupCreationFailed);
    app->PostTaskModalMessage(1, text);
}

void CClientMyself::OnSetDataRefused(int code) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (code == 8)
        app->PostMessageBox(IDS_BLANK, IDS_YOUR_AVATAR_HAS_BEEN_BLOCKED);
    else
        app->PostMessageBox(IDS_INTERNAL_ERROR, IDS_BLANK);
}

void CClientMyself::OnRemovedFromGroup(ZuObject* oldParent, const ZuKey& oldKey) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    CClientGroup* group = AsClientGroup(oldParent);
    UINT word = IDS_WORD_GROUP;
    // The game test comes first, so a group that is both is called a game. Other groups keep the
    // neutral word.
    if (group && group->IsGame())
        word = IDS_WORD_GAME;
    else if (group && group->IsTour())
        word = IDS_WORD_TOUR;
    LeftGroup(oldParent);
    if (CPplManager* people = PeopleFrame()) people->OnObjectMoved(this);
    // Being removed from the group may leave the user in the room; he then asks for a place in the
    // open area of his own.
    if (IsInChatRoom()) LeaveGroup();
    CString wordText = LoadText(word);
    app->PostMessageBox(IDS_BLANK, IDS_REMOVED_FROM_GROUP, (LPCSTR)wordText, (LPCSTR)wordText);
}

void CClientMyself::OnLeftGroup(ZuObject* oldParent, const ZuKey& oldKey) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    if (ZuGroup* group = oldParent && oldParent->IsGroup() ? oldParent->AsGroup() : nullptr) {
        if (CPplManager* people = PeopleFrame()) people->OnObjectLeft(this);
        // A group left without a leader has its window hidden at once.
        if (!group->GetLeader())
            if (CMemberWnd* wnd = GetObjectWnd(group)) wnd->ShowInPlace(0);
    }
    // The rest of the leaving, tab and game included, is done by the ordinary move code, after the
    // people list has dropped the user.
    OnMoved(oldParent, oldKey, 1);
    CPlace* place = Place();
    if (place && place->IsAuditorium()) {
        app->PostInfoMessage(IDS_BLANK, IDS_THANK_YOU_FOR_JOINING_US);
        // An auditorium does not keep the user in its room after this: he is thanked and a request
        // takes him to the outside area.
        RequestMovePlain(place->GetOutsideArea()->GetId(), 1);
    } else {
        app->PostInfoMessage(IDS_BLANK, IDS_YOU_HAVE_BEEN_MOVED_OUT);
    }
}
