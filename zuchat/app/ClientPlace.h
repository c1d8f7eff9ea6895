#ifndef ZUCHAT_CLIENT_PLACE_H
#define ZUCHAT_CLIENT_PLACE_H

// The chat client's place: makes the place's people, groups and pictures,
// turns every place event of the library into what the user sees, and
// couples the chat place to the page the browser shows. Whispers and the
// chat lines said to the place are handled in PlaceWhispersWin32.cpp, the
// event services of an auditorium place in PlaceEventServicesWin32.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "Afx.h"
#include "CouplingHost.h"
#include "PlaceCollaborators.h"
#include "PlaceFollowUp.h"
#include "PictureFetchQueue.h"
#include "PlaceImSender.h"
#include "RoomMembers.h"
#include "WhisperPurposes.h"
#include "ZuClnPlc.h"
#include "ZuMemberRef.h"
#include "ZuObjectAddress.h"

struct CDisconnectOutcome;
class CBrowserInfoClient;
class CClientGroup;
class CClientMyself;
class CClientPerson;
class CPlaceDialog;
class CPlaceDialogHost;
class CSpyWnd;
class CWnd;

class CPlace : public ZuClientPlace, public CBrowserPlace, public CRoomPlace {
public:
    // Kinds of place from the place's type word, and staff kinds of person.
    static bool IsAuditoriumType(std::uint32_t type);
    static bool IsPrivateRoomType(std::uint32_t type);
    static bool IsPagePlaceType(std::uint32_t type);
    static bool IsStaffType(std::uint32_t type);

    CPlace(CClientMyself* myself, CClientGroup* openArea, ZuGroup* outsideArea);
    ~CPlace() override;

    bool IsAuditorium() const override { return IsAuditoriumType(GetType()); }
    bool IsSignedOn() const override { return ZuClientPlace::IsSignedOn(); }
    ZuClientPlace* AsClientPlace() override { return this; }
    CClientMyself* GetMyselfPerson() const;
    CClientGroup* GetOpenArea() const;
    ZuGroup* GetOutsideArea() const;

    // -- factories --------------------------------------------------------
    ZuPerson* CreatePerson() override;
    ZuGroup* CreateGroup(std::uint32_t type) override;
    std::unique_ptr<TmyOctets> CreateOctets() override;

    // -- operations for the rest of the client ----------------------------
    int SignOn(ZuServerConnection* connection, const ZuObjectAddress& address, const std::string& password,
               std::uint32_t personType);
    void GoToPlace(const std::string& url, const std::string& title);
    // The server configuration query starts connecting: the built-in
    // welcome page shows while the community server is asked, and the loss
    // of this new connection will be reported anew.
    void OnConnecting();
    // The loss of the connection was reported and no new one was made since.
    bool IsLossReported() const { return m_lossReported; }
    // origin: who chose the URL (BrowserRules); it limits what the URL and
    // the chat URLs it leads to may do.
    void NavigateBrowser(const CTaggedUrl& url, int remember, int recordHistory) override;
    void OpenMemberLink(const std::string& url) override;
    // A page the user asked for, or followed from a link: whatever place he
    // was kept in (a private room by name, an auditorium), the browser
    // leads and he follows it.
    void FollowBrowserTo(const CTaggedUrl& url);
    virtual std::string GetBrowserUrl() const;
    // sent (when given) tells whether the query went out: one that did not
    // is never answered.
    std::uint32_t SendNumbered(const std::string& text, bool first, bool second, std::uint32_t value,
                               bool* sent = nullptr);
    int SendBroadcast(const ZuBroadcast& broadcast, const bool* flag) override;
    void ShowAvatars(int show) override;
    void RelayoutAvatars() override;
    // The place view inside the browser frame: the parent of all avatar
    // windows, and its avatar area.
    CWnd* GetViewWnd() const override;
    HWND GetViewHwnd() const;
    void GetAvatarAreaSize(int* width, int* height) const;
    void GetAvatarAreaOrigin(int* x, int* y) const;
    CSpyWnd* GetBrowserFrame() const override { return BrowserFrame(); }
    bool CanNavigateFreely() const override;
    bool IsCommunityMismatch() const override;
    void ReenterCurrentPage();
    void AskReconnect();
    void ShowRoomFullDialog();
    void ShowPrivateRoomDialog();
    // The Room is Full or Private Room dialog is gone: a later full room
    // shows the dialog again.
    void ForgetPlaceDialog(CPlaceDialog* dialog);
    // Pictures are fetched one at a time while automatic loading is on:
    // an object offering one on arrival waits its turn, and each reply
    // asks for the next.
    void OfferPicture(const ZuObject* object) { m_pictureQueue.Offer(object); }
    void FetchNextBodyData();
    void AttachBrowserFrame();
    void ReleaseBrowserInfo();
    CImRegistry& GetImRegistry() { return m_imRegistry; }
    // The members this connection's server named: references made now,
    // retired when the member leaves, his id is seen under another name or
    // the connection is replaced.
    ZuMemberBook& GetMembers() { return m_members; }
    ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) { return m_members.Make(id, name); }
    // The member stands in this place under the id and name he was made
    // for, so his leaving would have been heard: a whisper to his id now
    // reaches him. Anyone else's id may have gone to another unseen.
    bool HasInPlace(const ZuMemberRef& member);
    // What a whisper went for. The server's refusal names only the id it
    // went to; it is taken as the refusal of the last whisper to that id.
    enum WhisperPurpose { WhisperOther = 0, WhisperIm = 1, WhisperFileRequest = 2 };
    // A whisper goes to a member, never to an id: the server gives ids
    // again, so an id kept from earlier names whoever holds it now. The
    // library's whisper by id is reached only here, and only while the
    // reference still holds (not retired, made on this connection);
    // otherwise nothing goes and ZuRequestBadArgument comes back.
    int WhisperFor(WhisperPurpose purpose, const ZuMemberRef& member, const std::string& text,
                   const TmyOctets& payload);
    // Every other whisper: its refusal is nobody's report.
    int Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) override {
        return WhisperFor(WhisperOther, member, text, payload);
    }
    ZuMemberRef MemberOf(const ZuObject* person) override {
        return person && person->IsPerson() ? MemberRef(person->GetId(), person->GetBodyName()) : ZuMemberRef();
    }
    int Whisper(std::uint32_t, const std::string&, const TmyOctets&) = delete;
    // The reference was made on this connection and is not retired.
    bool Holds(const ZuMemberRef& member) const {
        return member.IsPresent() && member.Connection() == m_members.Connection();
    }
    std::string GetRoomName() const { return m_roomName; }
    void CloseEventWindows();
    // The event of the place left: its windows (Participate, Vote, Welcome,
    // Map, the interaction queue) and its services end with the place,
    // whoever moved the user out of it.
    void EndPlaceEvent();
    // The interaction queue and its response dialog, which belong to the
    // place and connection their items came from: closed when either ends.
    void CloseInteractionWindows();
    // The connection ended, or a new sign-on replaces it: every window that
    // holds the session's members, places or requests closes here (the
    // event's, stage invitations, Room is Full, the invitee search, Locate),
    // so that nothing is asked later as whoever is signed on then.
    void EndSession();
    std::string GetCurrentEventText() const override;
    bool IsWordFilterActive() const;
    bool IsWordFilterEnabled() const;

    // -- set from outside and consumed at the next place entry ------------
    void SetPageReportState(int state) { m_pageReportState = state; }
    // Kept by id: the group's object may go with the place being left.
    void SetPendingGroupTarget(ZuObject* group) { m_pendingGroupTarget = group ? group->GetId() : 0; }
    // What to do in the place the next request asks for once it is entered
    // (its chat room; a seat row of an auditorium, known by name only until
    // the place is there): asked just before that request, and ended with
    // it, so that no later place takes it.
    void FollowUpNextPlace(const CPlaceFollowUpAction& action) { m_followUp.Ask(action); }
    // The seat row of that name in the place, searched through its groups.
    ZuObject* FindSeatRow(const std::string& name);
    void SetNamedRoom(int named, const std::string& name) {
        m_namedRoom = named;
        m_roomName = name;
    }
    // Set while the user is in a place chosen by name: pages shown then do
    // not move the user.
    int GetNamedRoom() const { return m_namedRoom; }
    void SetFollow(int follow) { m_follow = follow; }
    int GetFollow() const override { return m_follow; }
    int GetShowAvatars() const override { return m_showAvatars; }
    bool IsServerMoved() const { return m_serverMoved != 0; }
    ZuCommunityRef& GetCommunityRef() { return m_communityRef; }
    void SetCommunityNumber(std::uint8_t number) override { m_communityRef.SetNumber(number); }

    // -- the event services of an auditorium place ------------------------
    void LookUpEventServices();
    std::uint32_t GetEventServiceId() const { return m_eventServiceId; }
    std::uint32_t GetTranscriptServiceId() const { return m_transcriptServiceId; }

    // -- a chat line said to the place ------------------------------------
    void OnPlaceChatLine(ZuObject* speaker, const std::string& text, const TmyOctets& data);

    // -- the library's place events ---------------------------------------
    void OnData(ZuObject* sender, std::uint16_t requestNumber, const std::string& text,
                const TmyOctets& data) override;
    void OnEnteringPlace(ZuObject* object, const std::string& placeName, const ZuCommunityRef& community) override;
    void OnSignedOn() override;
    void OnEnteredPlace(const ZuKey* key, std::uint16_t status, const std::string& placeName) override;
    void OnRequestDenied(std::uint16_t code) override;
    void OnDisconnected(int reason, std::uint32_t detail) override;
    void OnBroadcast(const ZuBroadcast& broadcast) override;
    void OnOperationRefused(std::uint16_t code) override;
    void OnPlaceListPage(std::uint32_t first, std::uint32_t count, bool flag, const TmyList& records,
                         std::uint32_t a, std::uint32_t b, std::uint32_t c) override;
    void OnPlaceList(const TmyList& records, std::uint32_t a, std::uint32_t b, std::uint32_t c) override;
    void OnLocateResult(std::uint32_t requestNumber, const std::string& text, const TmyList& records) override;
    void whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                   const std::string& nameText) override;
    void OnWhisperRefused(std::uint32_t target, int code) override;
    void OnWhispering(std::uint32_t target) override;
    void OnServerNotice(const std::string& text) override;
    void OnSendBlocked(std::uint32_t value) override;
    void OnSendAllowed() override;
    void OnDataChangeBlocked(std::uint32_t value) override;
    void OnDataChangeAllowed() override;
    void OnObjectPicture(std::uint32_t objectId, const TmyOctets* data) override;
    void OnObjectInfo(std::uint32_t value, const ZuObjectRecord& record, bool placeBound, std::uint16_t second,
                      std::uint32_t third) override;
    void OnServiceAdded(const ZuServiceRecord& service) override;
    void OnServiceRemoved(const ZuServiceRecord& service) override;
    void OnMemberMessage(std::uint32_t requestNumber, const ZuPersonRecord& sender, std::uint16_t kind,
                         const std::string& text, const TmyOctets& data) override;
    void OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& service, std::uint16_t code,
                          const std::string& text, const TmyOctets& data) override;
    void OnMemberMessageRefused(std::uint32_t requestNumber, std::uint32_t memberId, int code) override;
    void OnServerText(const std::string& text) override;
    void OnAddressedResult28(std::uint16_t requestNumber, std::uint32_t objectId, const ZuObjectAddress& address,
                             std::uint16_t result) override;

private:
    CPictureFetchQueue m_pictureQueue;
    // What a lost connection leads to (the reason's outcome).
    void HandleDisconnect(int reason, std::uint32_t detail);
    // A reconnect after the loss, else the loss reported as no reconnect
    // follows; the question after three reconnects in a row is asked here.
    void RetryAfterLoss(const CDisconnectOutcome& outcome);
    void ReportLoss(const CDisconnectOutcome& outcome);
    void PlaceSeparatorOnEntry(const std::string& placeName);
    void CoupleBrowserOnEntry();
    void EnterAuditoriumPlace(const std::string& placeName, const CPlaceFollowUpAction& followUp);
    void LandOutsideChatRoom(const ZuKey* key, std::uint16_t status);
    // Made at the first Room is Full or Private Room dialog.
    CPlaceDialogHost* PlaceDialogHost();

    // The Server Inaccessible dialog is offered once per run.
    static int s_firstInaccessible;
    // Numbers of the place's numbered queries.
    static std::uint32_t s_queryCounter;

    int m_showAvatars = 1;
    int m_serverMoved = 0;
    std::string m_serverMovedPlace;
    // The spy frame is the main window's: the place keeps its handle and
    // finds the object again at each use, so a frame that went is never
    // reached through a stale pointer.
    CSpyWnd* BrowserFrame() const;
    HWND m_browserFrame = nullptr;
    CBrowserInfoClient* m_browserInfo = nullptr;
    ZuMemberBook m_members;
    CWhisperPurposes m_whisperPurposes;
    // What the whisper going now is for (WhisperFor sets it around the send).
    int m_whisperPurpose = WhisperOther;
    CImRegistry m_imRegistry;
    CPlaceImSender m_imSender{this};
    std::uint32_t m_eventServiceId = 0;
    std::uint32_t m_transcriptServiceId = 0;
    int m_pageReportState = 0;
    std::uint32_t m_pendingGroupTarget = 0;
    CPlaceFollowUp m_followUp;
    std::string m_roomName;
    int m_namedRoom = 0;
    ZuCommunityRef m_communityRef;
    int m_follow = 1;
    // The one open Room is Full or Private Room dialog, and what the two ask
    // of the place.
    CPlaceDialog* m_placeDialog = nullptr;
    CPlaceDialogHost* m_placeDialogHost = nullptr;
    // One lost connection is reported by its session and by the connection
    // itself: only the first report is acted on.
    bool m_lossReported = false;
};

#endif
