// The client place's factories and the operations the rest of the client
// calls: signing on, going to the place of a page, the browser coupling and
// the place view.
#include "ClientPlace.h"

#include <ctime>

#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPerson.h"
#include "ImageBlob.h"
#include "MemberWnd.h"
#include "PlaceDialogs.h"
#include "PplManager.h"
#include "PlaceRules.h"
#include "SpyWnd.h"
#include "ZuAttributeSet.h"
#include "ZuBroadcast.h"
#include "ZuChatApp.h"
#include "ZuRequest.h"
#include "ZuResExports.h"
#include "ZuResourceIds.h"

namespace {

// The browser frame among the main window's panes.
BOOL CALLBACK FindSpyWnd(HWND wnd, LPARAM found) {
    CWnd* object = CWnd::FromHandlePermanent(wnd);
    if (CSpyWnd* spy = DYNAMIC_DOWNCAST(CSpyWnd, object)) {
        *reinterpret_cast<CSpyWnd**>(found) = spy;
        return FALSE;
    }
    return TRUE;
}

// A page of the program folder as the browser names it.
std::string FileUrl(const std::string& path) {
    std::string url = "file:///" + path;
    for (char& c : url)
        if (c == '\\') c = '/';
    return url;
}

}  // namespace

int CPlace::s_firstInaccessible = 1;
std::uint32_t CPlace::s_queryCounter = 0;

bool CPlace::HasInPlace(const ZuMemberRef& member) {
    ZuObject* person = member.IsPresent() ? FindById(member.Id()) : nullptr;
    return person && person->IsPerson() && member.IsMember(person->GetId(), person->GetBodyName());
}

bool CPlace::IsAuditoriumType(std::uint32_t type) { return IsAuditoriumPlaceType(type); }
bool CPlace::IsPrivateRoomType(std::uint32_t type) { return IsPrivateRoomPlaceType(type); }
bool CPlace::IsPagePlaceType(std::uint32_t type) { return ::IsPagePlaceType(type); }
bool CPlace::IsStaffType(std::uint32_t type) { return IsStaffPersonType(type); }

CPlace::CPlace(CClientMyself* myself, CClientGroup* openArea, ZuGroup* outsideArea)
    : ZuClientPlace(myself, openArea, outsideArea) {
    m_imRegistry.SetSender(&m_imSender);
}

CPlace::~CPlace() {
    if (CPlaceDialog* dialog = m_placeDialog) {
        m_placeDialog = nullptr;
        dialog->DetachHost();
        if (dialog->m_hWnd)
            dialog->DestroyWindow();  // the dialog deletes itself
        else
            AfxDeleteLater(dialog);
    }
    delete m_placeDialogHost;
    m_placeDialogHost = nullptr;
    delete m_browserInfo;
    m_browserInfo = nullptr;
}

CClientMyself* CPlace::GetMyselfPerson() const { return static_cast<CClientMyself*>(GetMyself()); }

CClientGroup* CPlace::GetOpenArea() const { return static_cast<CClientGroup*>(ZuClientPlace::GetOpenArea()); }

ZuGroup* CPlace::GetOutsideArea() const { return ZuClientPlace::GetOutsideArea(); }

// -- factories -----------------------------------------------------------------------

ZuPerson* CPlace::CreatePerson() { return new CClientPerson; }

ZuGroup* CPlace::CreateGroup(std::uint32_t type) {
    switch (type) {
    case kGroupTypeTour: return new CClientTour;
    case kGroupTypeOneOnOne: return new CClientOneOnOne;
    case kGroupTypeGame: return new CClientGame;
    case kGroupTypeSeatRow: return new CClientSeatRow;
    default: return new CClientGroup;
    }
}

// Every shared data block of the place can be decoded as a picture.
std::unique_ptr<TmyOctets> CPlace::CreateOctets() { return std::make_unique<CImageBlob>(0, nullptr); }

// -- signing on and going to places ---------------------------------------------------

int CPlace::SignOn(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& password,
                   std::uint32_t personType) {
    CZuChatApp* app = GetZuChatApp();
    // A sign-on that fails is a loss of its own.
    m_lossReported = false;
    // A new sign-on replaces any place request on its way.
    m_followUp.Drop();
    EndSession();
    CClientSettings& settings = app->GetSettings();
    settings.LoadAll(1);
    if (GetZuChatApp()->ResourceSwitch("IsUseAvatarService")) settings.ClearMoodPictures();
    CClientMyself* myself = GetMyselfPerson();
    myself->SetTexts(settings.m_name.c_str(), settings.m_address.c_str(), settings.m_email.c_str());
    if (!settings.m_normal.empty()) {
        // The current mood's picture, else the identity's own picture.
        const std::string normal = settings.m_normal;
        std::string file = settings.GetMoodPicture();
        std::unique_ptr<CImageBlob> picture = LoadImageBlob(file.c_str());
        if (!picture) {
            settings.ClearMoodPicture();
            file = normal;
            picture = LoadImageBlob(file.c_str());
        }
        if (picture) {
            picture->Decode();
            myself->SetData(std::move(picture));
        } else {
            app->PostInfoMessage(IDS_BLANK, IDS_CAN_NOT_LOAD_AVATAR_FILE, file.c_str());
            app->ForgetMoodPictures();
        }
    }
    return ZuClientPlace::SignOn(connection, address, password, personType);
}

void CPlace::GoToPlace(const std::string& url, const std::string& title) {
    CZuChatApp* app = GetZuChatApp();
    // Every place request goes out here: the one a follow-up was asked
    // for, or one that replaces it.
    m_followUp.OnPlaceRequest(url);
    CChatWnd* main = app->GetChatWnd();
    if (main)
        if (CPplManager* people = DYNAMIC_DOWNCAST(CPplManager, main->GetPeopleFrame())) people->ResetList(0);
    if (main) main->ShowPlaceSeparator(0, "");
    if (IsAuditorium()) CloseEventWindows();

    CClientMyself* myself = GetMyselfPerson();
    CClientSettings& settings = app->GetSettings();
    const bool autoLanding = settings.m_autoLanding != 0;
    CMyselfWnd* myselfWnd = myself->GetMyselfWnd();
    if (myselfWnd && myselfWnd->GetUseSavedPosition()) {
        ZuKey position = myself->GetEntryPosition();
        if (position.IsPair()) {
            int x = position.GetPair(), y = position.GetPairSecond();
            std::time_t now = std::time(nullptr);
            std::tm* local = std::localtime(&now);
            SpreadLandingPosition(local ? local->tm_sec : 0, &x, &y);
            position = ZuKey((std::uint16_t)x, (std::uint16_t)y);
            app->SetSavedLandingPosition(position);
        }
        if (autoLanding)
            RequestPlace(url, title, &position, m_communityRef);
        else
            RequestPlace(url, title, nullptr, ZuCommunityRef(1));
        return;
    }
    ZuKey position;
    bool givePosition = false;
    if (autoLanding) {
        CClientGroup* group = myself->GetClientGroup();
        position = myself->IsTourLeader() && myself->IsInChatRoom() && group ? group->GetKey()
                                                                              : myself->GetEntryPosition();
        givePosition = position.IsPair() && position.GetPair() != 0xffff;
    }
    if (myself->IsTourLeader())
        MoveGroupToPlace(url, title, givePosition ? &position : nullptr, m_communityRef);
    else
        RequestPlace(url, title, givePosition ? &position : nullptr, m_communityRef);
}

void CPlace::OnConnecting() {
    m_lossReported = false;
    CZuChatApp* app = GetZuChatApp();
    // A place asked for is the page to start from, with the limits of
    // whoever chose it; otherwise the built-in welcome page, the program's
    // own, waits for the community.
    CTaggedUrl page = app->GetStartUrl();
    if (page.empty()) page = CTaggedUrl(FileUrl((LPCSTR)app->GetWelcomePagePath()), CUrlOrigin::Own);
    NavigateBrowser(page, 1, 1);
}

void CPlace::NavigateBrowser(const CTaggedUrl& url, int remember, int recordHistory) {
    // Whatever the program sends the page view to now (a relayed room, a
    // member's link, a page the server chose) is no page of the sign-on
    // flow, though a redirect could still lead it to the sign-on page's
    // host: the flow ends here, and its sign-on page, when the program
    // opens it, starts it again.
    GetZuChatApp()->EndSignOnFlow();
    HWND focus = ::GetFocus();
    if (CSpyWnd* frame = BrowserFrame()) {
        frame->NavigateTo(url, remember);
        frame->SetRecordHistory(recordHistory);
    }
    if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

void CPlace::FollowBrowserTo(const CTaggedUrl& url) {
    SetNamedRoom(0, GetRoomName());
    SetFollow(1);
    NavigateBrowser(url, 0, 1);
}

void CPlace::OpenMemberLink(const std::string& url) { NavigateBrowser(CTaggedUrl(url, CUrlOrigin::Offered), 1, 1); }

std::string CPlace::GetBrowserUrl() const {
    CSpyWnd* frame = BrowserFrame();
    return frame ? frame->GetPlaceUrl() : std::string();
}

void CPlace::AttachBrowserFrame() {
    if (!m_browserInfo) m_browserInfo = new CBrowserInfoClient;
    CSpyWnd* spy = nullptr;
    if (CChatWnd* main = GetZuChatApp()->GetChatWnd())
        if (main->m_hWnd) ::EnumChildWindows(main->m_hWnd, FindSpyWnd, reinterpret_cast<LPARAM>(&spy));
    m_browserFrame = spy ? spy->m_hWnd : nullptr;
    if (spy) spy->InitBrowser();
}

void CPlace::ReleaseBrowserInfo() {
    delete m_browserInfo;
    m_browserInfo = nullptr;
}

CSpyWnd* CPlace::BrowserFrame() const {
    return m_browserFrame ? DYNAMIC_DOWNCAST(CSpyWnd, CWnd::FromHandlePermanent(m_browserFrame)) : nullptr;
}

CWnd* CPlace::GetViewWnd() const { return BrowserFrame(); }

HWND CPlace::GetViewHwnd() const { return BrowserFrame() ? m_browserFrame : nullptr; }

// The avatars stand in the spy frame's avatar area, below the state
// indicator and the location bar and clear of the scroll bars.
void CPlace::GetAvatarAreaSize(int* width, int* height) const {
    *width = *height = 0;
    if (CSpyWnd* frame = BrowserFrame()) frame->GetAvatarAreaSize(width, height);
}

void CPlace::GetAvatarAreaOrigin(int* x, int* y) const {
    *x = *y = 0;
    if (CSpyWnd* frame = BrowserFrame()) frame->GetAvatarAreaOrigin(x, y);
}

// -- requests for the rest of the client ----------------------------------------------

std::uint32_t CPlace::SendNumbered(const std::string& text, bool first, bool second, std::uint32_t value,
                                   bool* sent) {
    std::uint32_t number = ++s_queryCounter;
    // The caller matches the answer by this number; a query that could not
    // be sent is never answered.
    const int result = SendQuery(number, text, first, second, value);
    if (sent) *sent = result == ZuRequestSent;
    return number;
}

int CPlace::SendBroadcast(const ZuBroadcast& broadcast, const bool* flag) {
    return ZuClientPlace::SendBroadcast(broadcast, flag);
}

void CPlace::ShowAvatars(int show) {
    m_showAvatars = show;
    for (ZuObject* member : MembersOf(GetOpenArea()))
        if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->ShowInPlace(show);
}

void CPlace::RelayoutAvatars() {
    // The state indicator keeps the top left corner above the avatars.
    CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator();
    if (indicator && indicator->m_hWnd && GetViewHwnd()) {
        int x = 0, y = 0;
        GetAvatarAreaOrigin(&x, &y);
        indicator->Reposition(x, y);
    }
    for (ZuObject* member : MembersOf(GetOpenArea()))
        if (CMemberWnd* wnd = GetObjectWnd(member)) wnd->MoveToObjectPosition();
    if (IsAuditorium()) {
        CClientGroup* row = GetMyselfPerson()->GetClientGroup();
        if (row && row->IsSeatRow())
            if (CMemberWnd* wnd = row->GetWnd()) wnd->MoveToObjectPosition();
    }
}

bool CPlace::CanNavigateFreely() const { return !GetMyselfPerson()->IsTourFollower(); }

bool CPlace::IsCommunityMismatch() const {
    std::uint8_t community = GetCommunity();
    return (MergeCommunityNumber(community, m_communityRef) & 0xff) != community;
}

void CPlace::ReenterCurrentPage() {
    m_communityRef.SetNumber(GetCommunity());
    // The browser frame reports the page it shows as newly navigated: the
    // place of that page is entered again.
    CSpyWnd* frame = BrowserFrame();
    if (!frame) return;
    std::string url;
    frame->GetCurrentUrl(&url);
    if (url.empty()) url = frame->GetPlaceUrl();
    if (!url.empty()) GoToPlace(url, "");
}

void CPlace::ShowRoomFullDialog() {
    ZuGroup* open = GetOpenArea();
    if (IsAuditorium() || !open || open->GetCapacity() == 0) return;
    if (m_placeDialog) {
        m_placeDialog->BringToTop();
        return;
    }
    CRoomFullDlg* dialog = new CRoomFullDlg(PlaceDialogHost());
    m_placeDialog = dialog;
    if (!dialog->Open(nullptr)) {
        m_placeDialog = nullptr;
        AfxDeleteLater(dialog);
    }
}

void CPlace::ShowPrivateRoomDialog() {
    if (m_placeDialog) {
        m_placeDialog->BringToTop();
        return;
    }
    CPrivateRoomDlg* dialog = new CPrivateRoomDlg(PlaceDialogHost());
    m_placeDialog = dialog;
    if (!dialog->Open(nullptr)) {
        m_placeDialog = nullptr;
        AfxDeleteLater(dialog);
    }
}

void CPlace::ForgetPlaceDialog(CPlaceDialog* dialog) {
    if (m_placeDialog == dialog) m_placeDialog = nullptr;
}

void CPlace::FetchNextBodyData() { GetZuChatApp()->SetBodyDataIdle(m_pictureQueue.RequestNext(this) ? 0 : 1); }

bool CPlace::IsWordFilterActive() const { return GetZuChatApp()->IsWordFilterActive() != FALSE; }

bool CPlace::IsWordFilterEnabled() const { return GetZuChatApp()->IsWordFilterEnabled() != FALSE; }
