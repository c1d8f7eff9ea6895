// Signing on and entering places: what the client does when the server
// admits the local user to the community and to a chat place.
#include "ClientPlace.h"

#include "AppShortcuts.h"
#include "BrowserRules.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "MemberWnd.h"
#include "PlaceDialogs.h"
#include "PplManager.h"
#include "PlaceRules.h"
#include "SpyWnd.h"
#include "TypedData.h"
#include "UiTrace.h"
#include "ZuAttributeSet.h"
#include "ZuChatApp.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectType.h"
#include "ZuPersonRecord.h"
#include "ZuResourceIds.h"

namespace {

const std::uint32_t kEventServiceType = 321;
const std::uint16_t kEventStaffHello = 6;
const std::uint16_t kAttributeEventPage = 21;
const std::uint16_t kAttributeSlideShow = 23;
// Statuses of an entry that leave the user outside the chat room on purpose.
const std::uint16_t kStatusGuest = 107;
const std::uint16_t kStatusRoomFull = 307;
const std::uint16_t kStatusNoEntry = 308;
const int kPaneKindGame = 5;

void FocusMainWindow() {
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd())
        if (main->m_hWnd) main->SetFocus();
}

}  // namespace

void CPlace::OnEnteringPlace(ZuObject* object, const std::string& placeName, const ZuCommunityRef& community) {
    CZuChatApp::CallbackScope scope(GetZuChatApp());
    CClientMyself* myself = GetMyselfPerson();
    // A move the server makes for the user, not one the user's tour makes.
    if (!myself->IsLeader()) {
        m_serverMoved = 1;
        m_serverMovedPlace = placeName;
    }
    if (CClientGroup* group = object && object->IsGroup() ? dynamic_cast<CClientGroup*>(object) : nullptr)
        if (IsAncestorOf(group, myself) && group->GetParent() == GetOutsideArea()) group->SetArrived(true);
    FocusMainWindow();
}

void CPlace::OnSignedOn() {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    ZuUiTrace("place SignedOn");
    m_lossReported = false;
    CClientSettings& settings = app->GetSettings();
    settings.SaveAll(1);
    settings.LoadAll(1);
    app->SetReconnectCounter(0);
    app->SetSwitching(0);
    app->DropReconnectPassword();

    CChatWnd* main = app->GetChatWnd();
    if (main && main->m_hWnd) {
        CString title = LoadText(IDS_PROGRAM_TITLE);
        title += " - [";
        title += app->GetCommunityName().c_str();
        title += "]";
        main->SetWindowText(title);
        if (CWnd* people = main->GetPeopleFrame()) people->SetWindowText(title);
        main->SetStatusTextId(IDS_CONNECTED, TRUE);
    }
    app->GetPersonTable().Clear();
    if (main && main->GetChatTabRow()) main->GetChatTabRow()->ResetTabs();
    // Member ids are the connection's: a conversation kept from the last
    // one (another program may have started it without a tab) would reach
    // whoever holds its id now.
    m_imRegistry.Clear();
    // Whatever was made on the connection before is with members of that
    // sign-on (another account's, perhaps, on the same connection): the
    // references retire, and the file offers and requests go.
    m_members.NewConnection();
    m_whisperPurposes.Clear();
    app->GetFileTransfer().OnConnectionLost();

    CClientMyself* myself = GetMyselfPerson();
    if (!GetBrowserUrl().empty()) {
        if (CMyselfWnd* wnd = myself->GetMyselfWnd()) wnd->SetUseSavedPosition(1);
        GoToPlace(GetBrowserUrl(), "");
    }
    app->GetInterfaceManager().NotifyConnectCommunity();
    app->SetIdleLimit(GetSignOnValue());
    if (main && main->m_hWnd) main->StartIdleTimer();
    if (CMyselfWnd* wnd = myself->GetMyselfWnd()) wnd->SetCovered(myself->GetOptions().MaySend() ? 0 : 1);
    if (app->IsGoHome()) app->GoToStartPage(1);

    const CCommunityConfig& community = app->GetCommunityConfig();
    for (const std::string* text : {&community.directoryPage1, &community.directoryPage2, &community.directoryPage3})
        if (!text->empty()) {
            // The community's page: the server's, however often it is shown.
            if (CSpyWnd* frame = BrowserFrame()) frame->SetLocationText(CTaggedUrl(*text, CUrlOrigin::Server), 1);
            break;
        }

    if (IsStaffType(myself->GetType()))
        if (ZuServiceRecord* service = FindMember(kEventServiceType))
            SendToMember(0, service->GetId(), kEventStaffHello, "", CTypedData());
}

void CPlace::OnEnteredPlace(const ZuKey* key, std::uint16_t status, const std::string& placeName) {
    CZuChatApp* app = GetZuChatApp();
    CZuChatApp::CallbackScope scope(app);
    ZuUiTrace("place EnteredPlace %s %u", placeName.c_str(), (unsigned)status);
    CChatWnd* main = app->GetChatWnd();
    // What the request this entry answers asked for, taken before anything
    // here (the browser following the place) can make a new request.
    const CPlaceFollowUpAction followUp = m_followUp.OnEntered(placeName);
    // The place left took its event along, whether the user or the server
    // moved him: its windows and services; this place's are looked up
    // after the entry.
    EndPlaceEvent();

    // 1, 2. A fresh community reference; the page report.
    m_communityRef = ZuCommunityRef(1);
    if (main) main->ClearPromoSuppress();
    // A place entered is activity: the idle count starts over.
    if (main) main->ResetIdleCount();
    if (m_pageReportState == 2) {
        std::string url, title;
        if (m_browserInfo && m_browserInfo->GetActiveUrlAndTitle(&url, &title)) SendMessage23(url, title);
    } else if (m_pageReportState == 1) {
        m_pageReportState = 2;
    }

    // 3. The people list starts over; a room-full dialog has had its say.
    if (CPplManager* people = PeopleFrame()) people->ResetList(1);
    if (m_placeDialog && m_placeDialog->IsRoomFull()) m_placeDialog->Close();

    // 4, 5. The browser follows a server move; the room pane's separator.
    CoupleBrowserOnEntry();
    PlaceSeparatorOnEntry(placeName);

    // 6. Room mode.
    if (main) {
        int mode = 0;
        if (IsAuditorium())
            mode = 1;
        else if (main->GetChatTabRow() && main->GetChatTabRow()->GetSelectedPaneKind() == kPaneKindGame)
            mode = 3;
        else if (IsPrivateRoomType(GetType()))
            mode = 2;
        main->SetRoomMode(mode);
    }
    if (CSpyWnd* frame = BrowserFrame()) frame->PlaceParticipateIndicator();

    // 7. An auditorium; a room or group the user asked for with the
    // request this entry answers.
    CClientMyself* myself = GetMyselfPerson();
    if (IsAuditorium()) {
        EnterAuditoriumPlace(placeName, followUp);
    } else if (followUp.enterChatRoom) {
        myself->EnterChatRoom(myself->GetEntryPosition());
    } else if (m_pendingGroupTarget) {
        // An ordinary place has already placed the user where the entry
        // asked; only a group waiting for the user moves the user on.
        SetState(CStateIndicator::Waiting);
        std::uint32_t target = m_pendingGroupTarget;
        m_pendingGroupTarget = 0;
        myself->RequestMove(target, ZuKey(), 1);
    }
    // 8. Everyone already in the room arrives at once.
    app->GetInterfaceManager().NotifyNavigate();
    app->SetBodyDataIdle(1);
    m_pictureQueue.Clear();
    app->SetBatch(1);
    for (ZuObject* member : MembersOf(GetOpenArea())) member->OnAppeared();
    app->SetBatch(0);

    // 9.
    SetState(CStateIndicator::Participating);
    if (CPplManager* people = PeopleFrame()) people->RedrawList();

    // 10. Landing.
    if (!myself->IsInChatRoom()) LandOutsideChatRoom(key, status);

    // 11.
    m_serverMoved = 0;
    if (CSpyWnd* frame = BrowserFrame()) frame->UpdateCaption();
    FocusMainWindow();
    if (app->IsGoHome()) app->GoToStartPage(1);
}

// The place's name is the server's: a place it moved the user into, a tour
// leader's, a private room entered through an invitation. Loaded as the
// server's, it neither signs the user on nor leads to another community.
void CPlace::CoupleBrowserOnEntry() {
    const std::string name = GetBodyName();
    if (m_serverMoved) {
        if (IsPagePlaceType(GetType()))
            NavigateBrowser(CTaggedUrl(m_serverMovedPlace, CUrlOrigin::Server), 1, 1);
        else if (IsPrivateRoomType(GetType()) && !m_namedRoom)
            m_roomName = m_serverMovedPlace;
    } else if (IsPrivateRoomType(GetType()) && name != GetBrowserUrl()) {
        NavigateBrowser(CTaggedUrl(name, CUrlOrigin::Server), 1, 1);
    }
}

void CPlace::PlaceSeparatorOnEntry(const std::string& placeName) {
    CChatWnd* main = GetZuChatApp()->GetChatWnd();
    if (!main) return;
    std::string text;
    if (IsPrivateRoomType(GetType())) {
        text = std::string((LPCSTR)LoadText(IDS_YOU_HAVE_NOW_ENTERED_PRIVATE)) + m_roomName;
    } else {
        std::string name = placeName.empty() ? GetBrowserUrl() : placeName;
        text = PlaceSeparatorText((LPCSTR)LoadText(IDS_YOU_HAVE_ENTERED), name, GetType(), GetCommunity());
    }
    main->ShowPlaceSeparator(0, text.c_str());
}

void CPlace::EnterAuditoriumPlace(const std::string& placeName, const CPlaceFollowUpAction& followUp) {
    CZuChatApp* app = GetZuChatApp();
    CClientMyself* myself = GetMyselfPerson();
    m_follow = 0;
    if (myself->IsTourLeader()) myself->QuitGroup();
    ZuGroup* open = GetOpenArea();
    // The stage page and the place's name are the server's.
    if (ZuNamedAttribute* page = open->GetBody()->FindAttribute(kAttributeEventPage))
        NavigateBrowser(CTaggedUrl(page->GetText(), CUrlOrigin::Server), 1, 1);
    else if (placeName != GetBrowserUrl())
        NavigateBrowser(CTaggedUrl(placeName, CUrlOrigin::Server), 1, 1);
    if (ZuNamedAttribute* slides = open->GetBody()->FindAttribute(kAttributeSlideShow))
        CSlideShowLink::Queue(slides->GetText());
    LookUpEventServices();
    app->GetTipManager().Show(3, 0);
    if (followUp.enterChatRoom) {
        myself->EnterChatRoom(myself->GetEntryPosition());
        return;
    }
    SetState(CStateIndicator::Waiting);
    if (!followUp.seatRow.empty())
        if (ZuObject* row = FindSeatRow(followUp.seatRow)) m_pendingGroupTarget = row->GetId();
    if (m_pendingGroupTarget) {
        std::uint32_t target = m_pendingGroupTarget;
        m_pendingGroupTarget = 0;
        myself->RequestMove(target, ZuKey(), 1);
    } else if (!m_serverMoved) {
        myself->RequestMovePlain(GetOutsideArea()->GetId(), 1);
    }
}

void CPlace::LandOutsideChatRoom(const ZuKey* key, std::uint16_t status) {
    CZuChatApp* app = GetZuChatApp();
    CClientMyself* myself = GetMyselfPerson();
    if (status == kStatusRoomFull && key && !IsAuditorium() && !m_serverMoved)
        if (CChatWnd* main = app->GetChatWnd())
            main->PostRoomFull();
    const bool autoLanding = app->GetSettings().m_autoLanding != 0;
    CClientGroup* group = myself->GetClientGroup();
    if (group && group->IsTour()) {
        if (myself->IsTourFollower() || !autoLanding) {
            if (CMemberWnd* wnd = group->GetWnd()) wnd->HideToIndicator();
            if (myself->IsTourFollower()) return;
        }
    }
    if (autoLanding && !IsAuditorium() && status != kStatusGuest && status != kStatusRoomFull &&
        status != kStatusNoEntry) {
        app->OnEnterLeaveRoom();
        return;
    }
    CMemberWnd* wnd = myself->IsTourLeader() && group ? group->GetWnd() : myself->GetAvatarWnd();
    if (wnd) wnd->HideToIndicator();
}

namespace {

ZuObject* FindSeatRowIn(ZuObject* object, const std::string& name, int depth) {
    if (!object || depth > 4 || !object->IsContainer()) return nullptr;
    for (ZuObject* member : MembersOf(object->AsGroup())) {
        if (member->IsContainer() && ClearOwnBit(member->GetType()) == kGroupTypeSeatRow && member->GetBodyName() == name)
            return member;
        if (ZuObject* found = FindSeatRowIn(member, name, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

ZuObject* CPlace::FindSeatRow(const std::string& name) { return FindSeatRowIn(this, name, 0); }
