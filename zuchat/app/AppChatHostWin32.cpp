// The application's answers to the chat panes: its modal state and
// messages, the word filter, the gesture gallery, and what the place
// allows and sends for a line typed in a pane.
#include "AppChatHost.h"

#include <shellapi.h>

#include "AppShortcuts.h"
#include "BalloonManager.h"
#include "ChatLineGesture.h"
#include "ChatTabRow.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "GestureGallery.h"
#include "MemberWnd.h"
#include "BroadcastPaneRules.h"
#include "TmyShellAddress.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuPersonRecord.h"
#include "ZuObjectType.h"
#include "ZuResourceIds.h"

namespace {

const COLORREF kBalloonColour = 0xffffff;
// The announced service that counts clicks on broadcasts, and the kind of
// its report.
const std::uint32_t kBroadcastClickServiceType = 329;
const std::uint16_t kBroadcastClickKind = 101;
const int kBalloonPoints = 8;
const unsigned kHostTypes[] = {0x111, 0x112};

CClientMyself* Myself() { return GetZuChatApp()->GetMyself(); }

ZuObject* GroupById(std::uint32_t id) {
    CPlace* place = Place();
    return place && id ? place->FindById(id) : nullptr;
}

// The object a pane's line goes to: the place, the open area (the stage),
// or the group of that id, looked up now: a group may have dissolved.
ZuObject* TargetOf(int kind, std::uint32_t owner) {
    CPlace* place = Place();
    if (!place) return nullptr;
    switch (kind) {
    case CDetachedChatDlg::KindRoom: return place;
    case CDetachedChatDlg::KindStage: return place->GetOpenArea();
    case CDetachedChatDlg::KindGroup:
    case CDetachedChatDlg::KindGame: return GroupById(owner);
    default: return nullptr;
    }
}

// The id under which a pane's own lines reach the tab row.
std::uint32_t LineOwnerOf(int kind, std::uint32_t owner) {
    CPlace* place = Place();
    if (kind == CDetachedChatDlg::KindRoom || kind == CDetachedChatDlg::KindStage) {
        ZuObject* area = place ? place->GetOpenArea() : nullptr;
        return area ? area->GetId() : 0;
    }
    return owner;
}

}  // namespace

BOOL CAppChatHost::IsModal() { return GetZuChatApp()->IsModal(); }

BOOL CAppChatHost::IsStarted() { return GetZuChatApp()->IsStarted(); }

void CAppChatHost::ShowMessage(UINT firstId, UINT secondId) { GetZuChatApp()->ShowMessage(firstId, secondId); }

void CAppChatHost::ShowInfoMessage(UINT firstId, UINT secondId, UINT thirdId, int argument) {
    GetZuChatApp()->ShowInfoMessage(firstId, secondId, thirdId, argument);
}

void CAppChatHost::PostInfoMessage(UINT firstId, UINT secondId) { GetZuChatApp()->PostInfoMessage(firstId, secondId); }

void CAppChatHost::OpenEmptyIm() { GetZuChatApp()->GetPersonTable().OpenEmptyIm(); }

void CAppChatHost::ResetIdleCount() {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->ResetIdleCount();
}

void CAppChatHost::RunCommand(UINT id) {
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    if (id == ID_GO_ENTER_LEAVE_ROOM) {
        app->OnEnterLeaveRoom();
    } else if (main && main->m_hWnd) {
        main->PostMessage(WM_COMMAND, id, 0);
    }
}

BOOL CAppChatHost::IsWordFilterEnabled() { return GetZuChatApp()->IsWordFilterEnabled(); }

BOOL CAppChatHost::IsWordFilterActive() { return GetZuChatApp()->IsWordFilterActive(); }

const CWordFilter* CAppChatHost::GetWordFilter() { return &GetZuChatApp()->GetWordFilter(); }

CGestureGallery* CAppChatHost::GetGestureGallery() {
    CPplManager* people = PeopleFrame();
    return people ? people->GetGestureGallery() : nullptr;
}

std::string CAppChatHost::GetGestureFolder() { return GetZuChatApp()->GetSettings().m_gestureDirectory; }

std::uint32_t CAppChatHost::GetPlaceId() {
    CPlace* place = Place();
    return place ? place->GetId() : 0;
}

std::uint32_t CAppChatHost::GetOpenAreaId() {
    CPlace* place = Place();
    ZuObject* area = place ? place->GetOpenArea() : nullptr;
    return area ? area->GetId() : 0;
}

BOOL CAppChatHost::IsAuditoriumPlace() {
    CPlace* place = Place();
    return place && place->IsAuditorium();
}

BOOL CAppChatHost::IsPrivateRoomPlace() {
    CPlace* place = Place();
    return place && CPlace::IsPrivateRoomType(place->GetType());
}

std::string CAppChatHost::GetRoomName() {
    CPlace* place = Place();
    return place ? place->GetRoomName() : std::string();
}

BOOL CAppChatHost::IsInChatRoom() { return GetZuChatApp()->IsInChatRoom(); }

BOOL CAppChatHost::AreAvatarsShown() {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    return !place || place->GetShowAvatars() != 0;
}

BOOL CAppChatHost::IsInvitedToSpeak() { return GetZuChatApp()->IsInvitedToSpeak(); }

BOOL CAppChatHost::MaySend() {
    CClientMyself* myself = Myself();
    return !myself || myself->GetOptions().MaySend();
}

BOOL CAppChatHost::CanLeaveTour(std::uint32_t owner) {
    CClientGroup* group = dynamic_cast<CClientGroup*>(GroupById(owner));
    CClientMyself* myself = Myself();
    return group && myself && group->IsTour() && !group->IsGame() && myself->GetParent() == group &&
           !myself->IsLeader();
}

BOOL CAppChatHost::CanLeaveGame(std::uint32_t owner) {
    CClientGroup* group = dynamic_cast<CClientGroup*>(GroupById(owner));
    CClientMyself* myself = Myself();
    return group && myself && group->IsGame() && myself->GetParent() == group && !myself->IsLeader();
}

// Carried out here and now, not as the main menu's Guide a Tour or Start a
// Game: posted, those would run after the events already waiting, and once
// the group has ended (or its lead has passed to the user) they start a
// group or end the tour for everyone.
void CAppChatHost::LeaveGroup(std::uint32_t owner) {
    if (CanLeaveTour(owner) || CanLeaveGame(owner)) Myself()->LeaveGroup();
}

void CAppChatHost::SendChatLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) {
    if (ZuObject* target = TargetOf(kind, owner)) target->SendData(5, text, payload);
}

BOOL CAppChatHost::WhisperToHost(const std::string& text, const TmyOctets& payload) {
    CPlace* place = Place();
    CClientMyself* myself = Myself();
    if (!place || !myself) return FALSE;
    // The host who invited, while he still stands in the place as the
    // member who invited: once he left, his id may be anyone's, and the
    // line goes as if no host had invited.
    ZuMemberRef host = myself->GetInviter();
    if (host.IsSet() && !place->HasInPlace(host)) host = ZuMemberRef();
    if (!host.IsSet()) {
        if (CClientGroup* area = place->GetOpenArea()) {
            for (ZuObject* member : MembersOf(area)) {
                const std::uint32_t type = ZuObject::TypeMask100(member->GetType());
                if (member->IsPerson() && (type == kHostTypes[0] || type == kHostTypes[1])) {
                    host = place->MemberRef(member->GetId(), member->GetBodyName());
                    break;
                }
            }
        }
    }
    if (!host.IsSet()) return FALSE;
    // Kind 4, sub-kind 20: a line for the host to put on the stage.
    const CTypedData command(CTypedData::KindCommand, 20, 0, nullptr);
    place->Whisper(host, text, command);
    return TRUE;
}

int CAppChatHost::SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    CPlace* place = Place();
    return place ? place->GetImRegistry().SendImFromChatTab(member, text, payload) : ImGone;
}

void CAppChatHost::ShowOwnImLine(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->ShowOwnImLine(member, text, payload);
}

void CAppChatHost::ShowLocalLine(int kind, std::uint32_t owner, const std::string& text, const TmyOctets& payload) {
    CZuChatApp* app = GetZuChatApp();
    CChatWnd* main = app->GetChatWnd();
    CClientMyself* myself = Myself();
    if (!main || !myself) return;
    CChatLineGesture gesture;
    gesture.Load(payload);
    CMyselfWnd* wnd = myself->GetMyselfWnd();
    if (kind != CDetachedChatDlg::KindIm && wnd && wnd->IsShown()) {
        CPlace* place = Place();
        CWnd* scene = myself->IsInAuditorium() ? (CWnd*)main : (place ? place->GetViewWnd() : nullptr);
        if (CBalloonManager* balloons = main->GetBalloonManager())
            balloons->Show(wnd, scene, CBalloonManager::GetDurationTicks(app->GetSettings().m_balloonTime),
                           kBalloonColour, kBalloonPoints, text, gesture.Get());
    }
    main->AddChatLine(LineOwnerOf(kind, owner), app->GetMemberDisplayName(myself).c_str(),
                      ZuObject::TypeMask100(myself->GetType()), TRUE, (text + gesture.GetCaptionSuffix()).c_str());
}

void CAppChatHost::ReportTyping(int kind, std::uint32_t owner, BOOL typing) {
    CClientMyself* myself = Myself();
    if (!myself) return;
    CMyselfWnd* wnd = myself->GetMyselfWnd();
    if (!typing) {
        myself->ReportActivity();
        if (wnd) wnd->SetTypingMark(0);
        return;
    }
    ZuObject* target = TargetOf(kind, owner);
    if (!target) return;
    // Two people alone in a one-on-one group see each other type anyway.
    CClientGroup* group = dynamic_cast<CClientGroup*>(target);
    if (group && myself->GetParent() == group && group->IsOneOnOne()) return;
    if (wnd) wnd->SetTypingMark(1);
    myself->ReportActivityTo(target);
}

HFONT CAppChatHost::GetAppFont() { return GetZuChatApp()->GetAppFont(); }

void CAppChatHost::SetChatMode(int mode) {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->SetRoomMode(mode);
}

// The game's window shows in the page pane while its tab is the active one.
void CAppChatHost::OnGameTabActivated(std::uint32_t owner, BOOL active) {
    CClientGroup* group = dynamic_cast<CClientGroup*>(GroupById(owner));
    if (group && group->IsGame()) group->ShowGameWindow(active ? 1 : 0);
}

void CAppChatHost::SetActivePane(CDetachedChatDlg* pane) { GetZuChatApp()->SetActiveChatPane(pane); }

void CAppChatHost::UpdateChatTabHeight() {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->UpdateChatTabHeight();
}

void CAppChatHost::RecalcMainLayout() {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (main && main->m_hWnd) main->RecalcLayout();
}

BOOL CAppChatHost::IsImInternal() { return GetZuChatApp()->GetSettings().m_imInternal != 0; }

void CAppChatHost::OnImTabClosed(const ZuMemberRef& member) {
    if (CPlace* place = Place()) place->GetImRegistry().RemoveConversation(member);
}

// -- the broadcast pane ----------------------------------------------------------

void CAppChatHost::OpenBroadcastLink(const std::string& link) {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    if (!place) return;
    // Only a web address, as the news lines': the server chose the link,
    // which the user clicked; it shows a page and enters its place, never
    // signs on, switches community or sets the nickname.
    if (!TmyIsWebAddress(link)) {
        ZuUiTrace("broadcast LinkRefused %.200s", link.c_str());
        return;
    }
    place->FollowBrowserTo(CTaggedUrl(link, CUrlOrigin::Offered));
}

void CAppChatHost::ReportBroadcastClick(std::uint32_t number) {
    CPlace* place = GetZuChatApp()->GetClientPlace();
    ZuServiceRecord* service = place ? place->FindMember(kBroadcastClickServiceType) : nullptr;
    if (!service) return;
    std::uint8_t bytes[4];
    ClickReportPayload(number, bytes);
    TmyOctets payload;
    payload.Assign(4, bytes);
    place->SendToMember(0, service->GetId(), kBroadcastClickKind, std::string(), payload);
}

void CAppChatHost::OpenNewsLink(const std::string& link) {
    // Opened as the partner links are: only a web address, by the shell.
    GetZuChatApp()->RunInstallHelper(link);
}

void CAppChatHost::GetNewsLines(std::vector<NewsLine>* lines) { GetZuChatApp()->GetNewsLines(lines); }

void CAppChatHost::SetStatusText(const std::string& text) {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->SetStatusText(text.c_str(), TRUE);
}

