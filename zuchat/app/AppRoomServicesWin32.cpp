// The chat client's side of the room view's services: its main window,
// name bubble, balloons, client place, local user and state indicator; the
// room's host: message boxes, the place's interaction links and
// transcript, the local user's seat, the idle count and the settings; and
// the member windows' host: settings, ignored people, names, the state
// indicator and the main window's commands.
#include "AppShortcuts.h"
#include "AvatarGalleryDlg.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "InstalledHost.h"
#include "MemberHost.h"
#include "MemberMenuRules.h"
#include "PlaceInteractionHost.h"
#include "RoomHost.h"
#include "RoomServices.h"
#include "TypedData.h"
#include "ZuResourceIds.h"

namespace {

// Serves the room view from the application's current window, place and local user, with no fields
// of its own. Pointers may be null and are fetched afresh, so a caller should test them and not
// keep them. Room code reaches this object only after InstallAppRoomServices has run.
class CAppRoomServices : public CRoomServices {
public:
    CWnd* GetMainWindow() override { return GetZuChatApp()->GetChatWnd(); }
    CNameBubble* GetNameBubble() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetNameBubble() : nullptr;
    }
    CBalloonManager* GetBalloonManager() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        return main ? main->GetBalloonManager() : nullptr;
    }
    CRoomPlace* GetPlace() override { return Place(); }
    CRoomMyself* GetMyself() override { return GetZuChatApp()->GetMyself(); }
    int GetConnectionState() override {
        CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator();
        // A missing indicator reads as state 0, the same value that BeginSeatRequest sets, so a
        // caller can't tell the two apart.
        return indicator ? indicator->GetState() : 0;
    }
    CWnd* GetPlaceView() override {
        CPlace* place = Place();
        return place ? place->GetViewWnd() : nullptr;
    }
    RoomArea GetAvatarArea() override {
        RoomArea area;
        // Without a place the area is returned as RoomArea's own construction leaves it.
        if (CPlace* place = Place()) {
            place->GetAvatarAreaSize(&area.width, &area.height);
            place->GetAvatarAreaOrigin(&area.originX, &area.originY);
        }
        return area;
    }
    // Balloons hide the words the transcript hides, by the same switches:
    // the WordFiltering setting, the sign-on's forced filter or the filter flag.
    void FilterBalloonText(std::string& text) override {
        CZuChatApp* app = GetZuChatApp();
        // Filters the caller's string in place, and leaves it as it is while no filter is active.
        if (app->IsWordFilterActive()) app->GetWordFilter().Filter(text);
    }
    bool IsConferenceConnected() override { return GetZuChatApp()->GetConferenceLink().IsConnected(); }
    void CallMember(ZuObject* person) override { GetZuChatApp()->CallMember(person); }
    bool IsParticipationOpen() override { return CChatWnd::CanParticipate() != FALSE; }
    void Participate() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        // SendMessage returns after the command has been handled, so its effects are there when
        // Participate returns. The handle is tested because the window object may exist without
        // one.
        if (main && main->m_hWnd) main->SendMessage(WM_COMMAND, ID_AUDITORIUM_PARTICIPATE);
    }
    bool ViewerIsStaff() override {
        CClientMyself* myself = GetZuChatApp()->GetMyself();
        // Only the low seven bits of the type are compared: 0x112 becomes 0x12, which is 18.
        return myself && IsStaffSubtype((int)(myself->GetType() & 0x7f));
    }
};

CAppRoomServices g_appRoomServices;

}  // namespace

namespace {

const int kTranscriptKind = 2;

class CAppRoomHost : public CRoomHost {
public:
    CEventInteractionHost& PlaceInteractions() override {
        // The member is overwritten on each call, so the host is tied to the place of that moment.
        // A reference kept from before still points to the same object and changes with it; ask
        // again after a change of place.
        m_interactions = CPlaceInteractionHost(Place());
        return m_interactions;
    }
    void RequestEventTranscript() override {
        CPlace* place = Place();
        // An id of 0 means that the place has no transcript service, and nothing is sent.
        // Otherwise the text is the place's name with a fixed ending: for a place called Hall it
        // is "Hall 100".
        if (place && place->GetTranscriptServiceId())
            place->SendToMember(0, place->GetTranscriptServiceId(), kTranscriptKind, place->GetBodyName() + " 100",
                                CTypedData());
    }
    ZuObject* GetMyselfObject() override { return GetZuChatApp()->GetMyself(); }
    void LeaveMyGroup() override {
        if (CClientMyself* myself = GetZuChatApp()->GetMyself()) myself->LeaveGroup();
    }
    void ResetIdleCount() override {
        if (CChatWnd* chat = GetZuChatApp()->GetChatWnd()) chat->ResetIdleCount();
    }
    bool ShowsMyRow() override { return GetZuChatApp()->GetSettings().m_showMyRow != 0; }
    ZuClientPlace* GetAuditoriumPlace() override {
        CPlace* place = Place();
        // Null stands for no place as well as for a place that is not an auditorium.
        return place && place->IsAuditorium() ? place : nullptr;
    }
    std::string GetRecordDisplayName(const ZuObjectRecord& record) override {
        return GetZuChatApp()->GetRecordDisplayName(record);
    }
    // Lets one seat request through at a time. From state 1 or 2 the indicator goes to 0 and the
    // answer is true; a second call then finds 0 and gets false until something sets the state
    // back to 1 or 2. Any other state is refused and left as it was. With no indicator there is
    // nothing to hold a request back, so the answer is true.
    bool BeginSeatRequest() override {
        if (CStateIndicator* indicator = GetZuChatApp()->GetStateIndicator()) {
            int state = indicator->GetState();
            if (state != 1 && state != 2) return false;
            indicator->SetState(0);
        }
        return true;
    }
    void ShowPersonMenu(const ZuObjectRecord& person, bool fromRecord, int x, int y) override {
        if (CPplManager* people = PeopleFrame()) people->ShowPersonMenu(person, fromRecord, x, y);
    }
    void RedrawAllWindows() override { GetZuChatApp()->RedrawAllWindows(); }
    int SendBroadcast(CRoomPlace* place, const ZuBroadcast& record, const bool* flag) override {
        // 2 is returned in place of the place's own result when there is none to send through.
        return place ? place->SendBroadcast(record, flag) : 2;
    }
    void EndBroadcastPreview() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        // Tested first so that the window is not switched when no preview is on.
        if (main && main->IsBroadcastPreview()) main->SetBroadcastPreview(FALSE);
    }
    void PreviewPromo(const std::string& pictureFile, const ZuBroadcast& record) override {
        if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->ShowPromoPreview(pictureFile, record);
    }
    void PreviewInTab(const std::string& pictureUrl, const TmyOctets& picture, const std::string& textUrl,
                      const std::string& text, unsigned seconds) override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        if (!main) return;
        // The preview is switched on before anything is shown in it, and not again if it is
        // already on. With an empty text the switch is all that happens and the picture is not
        // shown.
        if (!main->IsBroadcastPreview()) main->SetBroadcastPreview(TRUE);
        if (!text.empty()) main->ShowBroadcastPreview(pictureUrl, picture, textUrl, text, seconds);
    }
    CBannerPanel* GetBannerPanel() override {
        CPplManager* people = PeopleFrame();
        return people ? people->GetBannerPanel() : nullptr;
    }
    bool ChooseBroadcastPicture(CWnd* parent, std::string* path) override {
        CClientSettings& settings = GetZuChatApp()->GetSettings();
        CString caption;
        caption.LoadString(IDS_GRAPHIC_GALLERY);
        CAvatarGalleryDlg gallery((LPCSTR)caption, settings.m_broadcastDirectory, TRUE, 200, 100, FALSE, parent);
        // On cancel neither the caller's path nor the remembered folder changes.
        if (gallery.DoModal() != IDOK) return false;
        *path = gallery.GetSelectedPath();
        // OK without a selected file counts as no choice. The caller's path is already overwritten
        // with an empty string by then, so callers must go by the return value.
        if (path->empty()) return false;
        // Remembered only after a real choice, so that the next gallery opens in this folder.
        settings.m_broadcastDirectory = gallery.GetSelectedFolder();
        return true;
    }

private:
    // Has no place until the first PlaceInteractions call replaces it.
    CPlaceInteractionHost m_interactions{nullptr};
};

// Installed with the program: the room's dialogs find it from the start.
CInstalledHost<CRoomHost, CAppRoomHost, ZuSetRoomHost, ZuRoomHost> g_roomHost;

}  // namespace

namespace {

// Gives the member windows their settings, names and commands. Ignore marks are read and written
// through the person table under the reference MemberOf builds, so a mark belongs to the member
// and not to the object that shows him.
class CAppMemberHost : public CMemberHost {
public:
    CClientSettings& GetSettings() override { return GetZuChatApp()->GetSettings(); }
    std::string GetMemberDisplayName(const ZuObject* member) override {
        return GetZuChatApp()->GetMemberDisplayName(member);
    }
    bool IsIgnored(const ZuObject* member) override { return GetZuChatApp()->IsIgnored(member); }
    void SetIgnored(const ZuObject* member, bool ignored) override {
        CZuChatApp* app = GetZuChatApp();
        // A person MemberOf can't name gives an empty reference, which is passed on to the table
        // as it is.
        app->GetPersonTable().SetFlags(app->MemberOf(member), ignored ? 1u : 0u);
    }
    void SetConnectionState(int state) override { SetState(state); }
    void RunMainCommand(UINT id) override {
        // Sent, not posted: the main window has finished the command when this returns, so a
        // member window must expect that its group or place has changed.
        if (CChatWnd* main = GetZuChatApp()->GetChatWnd()) main->SendMessage(WM_COMMAND, id, 0);
    }
    void NoteGroupMenuShown(CGroupItem item) override { GetZuChatApp()->NoteGroupMenuShown(item); }
    bool TakeGroupMenu(UINT command, CGroupItem item) override { return GetZuChatApp()->TakeGroupMenu(command, item); }
    void GroupMenuLoopEnded() override { GetZuChatApp()->GroupMenuLoopEnded(); }
    void EnterOrLeaveRoom() override { GetZuChatApp()->OnEnterLeaveRoom(); }
    void ZoomIntoPlace() override {
        CChatWnd* main = GetZuChatApp()->GetChatWnd();
        if (main) main->PostZoomIntoPlace();
    }
};

CInstalledHost<CMemberHost, CAppMemberHost, ZuSetMemberHost, ZuMemberHost> g_memberHost;

}  // namespace

// The one object here that needs an explicit call; the room host and member host are installed
// through CInstalledHost. The object is static, so the pointer stays good until the program's
// statics are destroyed.
void InstallAppRoomServices() { SetRoomServices(&g_appRoomServices); }
