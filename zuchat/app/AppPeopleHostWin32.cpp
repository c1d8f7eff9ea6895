// The chat client's side of the people frame: its main window, settings,
// status bar, community name and resource library, and the place's
// invitations to the stage.
#include "AppShortcuts.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "ImageBlob.h"
#include "InstalledHost.h"
#include "MemberWnd.h"
#include "PeopleHost.h"
#include "TypedData.h"
#include "ZuChatApp.h"
#include "ZuObjectAddress.h"
#include "ZuRequest.h"

namespace {

const std::uint32_t kAuditoriumPlaceSubtype = 0x801;
// Inviting and uninviting both build their address with this value, so the two must stay alike for
// one to undo the other.
const std::uint8_t kInvitedCommunity = 2;
const std::uint8_t kTypedCommand = 4, kInviteToStage = 3;
// The attribute that keeps the picture's flip setting: a new picture
// starts unflipped.
const std::uint16_t kFlipAttribute = 30;

// Answers the people frame from the application, the client place and the local user, fetched anew
// on each call. Most methods accept that one of these is missing and return null, false or 0, or
// do nothing. SetMyPicture, SetMyTexts, InviteToStage and UninviteFromStage do not test for it, so
// their callers must know that the local user, or the place with its open area, exists.
class CAppPeopleHost : public CPeopleHost {
public:
    CWnd* GetMainWindow() override { return GetZuChatApp()->GetChatWnd(); }
    CClientSettings& GetSettings() override { return GetZuChatApp()->GetSettings(); }
    CZuStatusBar* GetStatusBar() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetStatusBar() : nullptr;
    }
    std::string GetCommunityName() override { return GetZuChatApp()->GetCommunityName(); }
    HINSTANCE GetResourceLibrary() override { return GetZuChatApp()->GetResourceLibrary(); }
    BOOL IsStarted() override { return GetZuChatApp()->IsStarted(); }
    ZuClientPlace* GetClientPlace() override { return GetZuChatApp()->GetClientPlace(); }
    BOOL IsBulkReplay() override { return GetZuChatApp()->IsBatch() != 0; }
    std::string GetObjectDisplayName(const ZuObject* object) override {
        return GetZuChatApp()->GetAnyObjectDisplayName(object);
    }
    std::string GetRecordDisplayName(const ZuObjectRecord& record) override {
        return GetZuChatApp()->GetRecordDisplayName(record);
    }
    CPersonTable& GetPersonTable() override { return GetZuChatApp()->GetPersonTable(); }
    ZuObject* GetMyAuditoriumRow() override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        // The parent counts as a row only while the place is an auditorium and the local user is
        // in it; elsewhere the parent may be another kind of object, so null is returned.
        if (!place || !place->IsAuditorium() || !myself || !myself->IsInAuditorium()) return nullptr;
        return myself->GetParent();
    }
    ZuObject* GetMyselfObject() override { return GetZuChatApp()->GetMyself(); }
    bool IsMyselfInChatRoom() override {
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        return myself && myself->IsInChatRoom();
    }
    std::uint32_t GetPersonType() override { return GetZuChatApp()->GetPersonType(); }
    const CCommunityConfig& GetCommunityConfig() override { return GetZuChatApp()->GetCommunityConfig(); }
    std::uint32_t SendLookup(const std::string& text, bool caseSensitive, bool exact) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        // 0 stands for a look-up that was not sent because there is no place.
        return place ? place->SendNumbered(text, caseSensitive, exact, 0) : 0;
    }
    // A located member's place is the server's answer, which the user
    // chose to go to: it never signs on or leads to another community.
    void FollowBrowserTo(const std::string& url) override {
        if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->FollowBrowserTo(CTaggedUrl(url, CUrlOrigin::Offered));
    }
    void FollowBrowserToInstance(const std::string& url, std::uint8_t instance) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        if (!place) return;
        // The number is set before the browser is sent off, so that the place already holds it
        // when it follows the address.
        place->GetCommunityRef().SetNumber(instance);
        place->FollowBrowserTo(CTaggedUrl(url, CUrlOrigin::Offered));
    }
    ZuObject* FindSeatRow(const std::string& name) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        return place ? place->FindSeatRow(name) : nullptr;
    }
    void JoinSeatRowOnEntry(const std::string& name) override {
        // Only the row's name is filled in; the rest of the action keeps its defaults. The wish is
        // left with the current place for the next one, so it must be recorded before the move,
        // and it is lost when there is no place.
        CPlaceFollowUpAction join;
        join.seatRow = name;
        if (CPlace* place = GetZuChatApp()->GetClientPlace()) place->FollowUpNextPlace(join);
    }
    void ActivateMainWindow() override { GetZuChatApp()->ActivateMainWindow(); }
    bool IsMyselfConnected() override {
        CZuChatApp* app = GetZuChatApp();
        // Here the application itself is tested too, so the question can be asked when there is
        // none; the answer is then false.
        CClientMyself* myself = app ? app->GetMyself() : nullptr;
        return myself && myself->IsConnected();
    }
    void SetMyPicture(std::unique_ptr<CImageBlob> blob) override {
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        // The blob's ownership passes to the local user, and the caller's pointer is empty
        // afterwards.
        myself->SetData(std::move(blob));
        myself->RemoveAttribute(kFlipAttribute);
        // The picture and the flip setting have already changed by now; the option decides only
        // whether the window is repainted and the interface manager told.
        if (myself->GetOptions().MayChangeData()) {
            if (CMyselfWnd* window = myself->GetMyselfWnd()) window->Repaint();
            GetZuChatApp()->GetInterfaceManager().NotifySetPresenceFace(myself);
        }
    }
    void SetMyTexts(const char* name, const char* location, const char* email) override {
        // Redraws the list but does not itself tell the interface manager; NotifyMyIdentityChanged
        // does that in a separate call.
        GetZuChatApp()->GetMyself()->SetTexts(name, location, email);
        if (CPplManager* people = PeopleFrame()) people->RedrawList();
    }
    void NotifyMyIdentityChanged() override {
        GetZuChatApp()->GetInterfaceManager().NotifySetPresenceIdentity(GetZuChatApp()->GetMyself());
    }
    void OpenLocate() override { GetZuChatApp()->OnLocate(); }
    void LaunchTracker() override { GetZuChatApp()->LaunchTracker(); }
    void OpenInstantMessageDialog() override { GetZuChatApp()->OnInstantMessage(); }
    void EditMyIdentity() override { GetZuChatApp()->OnEditIdentity(); }
    // The gate for InviteToStage and UninviteFromStage: a true answer means that the place and its
    // open area, which those two use untested, were there at the time of asking.
    bool MayInviteToStage() override {
        CZuChatApp* app = GetZuChatApp();
        CPlace* place = app->GetClientPlace();
        CClientMyself* myself = app->GetMyself();
        if (!place || !myself || !place->GetOpenArea()) return false;
        const std::uint32_t subtype = ZuObject::TypeMask100(myself->GetType());
        // Both masked types must fit: 273 or 274 for the local user together with 0x801 for the
        // place gives true, while 275 in the same place gives false.
        return (subtype == 273 || subtype == 274) && ZuObject::TypeMask100(place->GetType()) == kAuditoriumPlaceSubtype;
    }
    std::uint32_t InviteToStage(const std::string& name) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        // Two requests go out in this order. The first names the person to the open area by his
        // name alone; the second is the numbered request that SendLookup(name, false, true) would
        // make, so case is ignored and the match is exact. The number returned belongs to the
        // second, and the first one's result is not passed on.
        place->RequestAddressed(1, place->GetOpenArea()->GetId(), ZuObjectAddress(name, kInvitedCommunity, false));
        return place->SendNumbered(name, false, true, 0);
    }
    void UninviteFromStage(const std::string& name) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        // The same place, open area and address as in the invitation, sent through the other
        // request.
        place->RequestAddressed2(1, place->GetOpenArea()->GetId(), ZuObjectAddress(name, kInvitedCommunity, false));
    }
    void WhisperStageInvitation(const ZuMemberRef& member) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        // The typed data carries just its two codes, with length 0 and no bytes; the place's name
        // travels as the text.
        if (place) place->Whisper(member, place->GetBodyName(), CTypedData(kTypedCommand, kInviteToStage, 0, nullptr));
    }
    int Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override {
        CPlace* place = GetZuChatApp()->GetClientPlace();
        // A request code, not 0, reports the missing place here, because the result is a status
        // and not a request number.
        return place ? place->Whisper(member, text, payload) : (int)ZuRequestNotInPlace;
    }
};

// Installed with the program: the people frame finds it from the start.
CInstalledHost<CPeopleHost, CAppPeopleHost, ZuSetPeopleHost, ZuPeopleHost> g_peopleHost;

}  // namespace
