#ifndef PINGWELL_CONFERENCE_MANAGER_H
#define PINGWELL_CONFERENCE_MANAGER_H

// The tracker's conferences: turns the conference-room service into rooms
// on the screen. Creates and joins rooms, keeps one room window per joined
// room and fills it from the service's events, sends typed lines, invites
// the collected candidates, remembers invitations waiting for an answer,
// answers invitations while the user is away and joins its rooms again
// when the service comes back. Free of windows: the room windows and the
// invitation windows are reached through the interfaces below, which the
// program's conference hub provides.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BuddyListClient.h"
#include "ConfRoomClient.h"
#include "ImWindows.h"
#include "Participants.h"
#include "SessionHub.h"
#include "ZuMemberRef.h"

class CBuddyNode;
class CConferenceManager;
class CImManager;
class CProtocolAdapter;
class CSettings;

enum {
    IDS_PW_ONLINE_TO_INVITE = 605,
    IDS_PW_CONFERENCE_UNAVAILABLE = 606
};
enum { ConferenceRefused = 602 };

// A room window as the manager drives it.
class IConferenceWindow : public IConferenceRoomWindow {
public:
    virtual void SetPromoClient(void* promo) = 0;
    virtual int Create(std::uint32_t roomId, const std::string& displayName, CImManager* im,
                       CConferenceManager* manager, void* parent) = 0;
    virtual void SetRoomId(std::uint32_t roomId) = 0;
    virtual void Show() = 0;
    // Hides and destroys the window (the manager deletes the object).
    virtual void CloseWindow() = 0;
    virtual void SetKeepOnTop(int onTop) = 0;
    // The window is made 100 pixels wider than asked.
    virtual void Move(int x, int y, int width, int height) = 0;
    virtual int GetRect(ImRect* rect) = 0;
    // 1 when the window at this screen point is the participant list.
    virtual int HitTest(int x, int y) = 0;
    // Names were dropped on the window.
    virtual void InviteByName(const std::string& name) = 0;
    // The people in the room, with the window's list of them.
    virtual CParticipantTable& Participants() = 0;
};

class CConferenceManager : public CConfRoomClient, public IConferenceManager, public IConferenceHub {
public:
    struct RoomEntry {
        IConferenceWindow* window;
        CRoomRef room;
    };
    // A person the user picked: the member himself, found again where he
    // is when the invitation goes (the id he had when picked may be
    // someone else's by then).
    struct Candidate {
        ZuMemberRef member;
        std::string name;
    };
    // A JOIN the program sent, with what rides with it: the people the
    // user picked for that conference and the text they are invited with.
    // Only its own Joined answer invites them, and a Joined that answers
    // no JOIN opens nothing.
    struct JoinRequest {
        std::string fullName;
        std::uint32_t requestId;
        std::vector<Candidate> candidates;
        std::string text;
    };
    // JOINs waiting for their answer: each is sent for a user's action (or
    // one per open room when the service returns); past the bound the
    // oldest is forgotten.
    static constexpr std::size_t kMaxPendingJoins = 32;

    CConferenceManager();
    ~CConferenceManager() override;

    // -- the service (CConfRoomClient) ------------------------------------
    int Transmit(std::uint8_t type, const unsigned char* body, std::uint32_t length,
                 std::uint32_t requestId) override;
    void OnInvited(const CRoomRef& room, const std::string& secondText, const std::string& firstText,
                   const CMemberRef& inviter) override;
    void OnJoined(const CRoomRef& room, std::uint32_t requestId) override;
    void OnJoinDenied(const CRoomRef& room, std::uint32_t reason, std::uint32_t requestId) override;
    void OnEntered(std::uint32_t roomId, const CMemberRef& member) override;
    void OnLeft(std::uint32_t roomId, std::uint32_t memberId) override;
    void OnSent(std::uint32_t roomId, std::uint32_t senderId, const std::string& text,
                const std::string& block) override;
    void OnSendDenied(std::uint32_t roomId, std::uint32_t reason) override;

    // -- what the instant messages ask (IConferenceManager) ---------------
    void JoinByName(const std::string& room, std::uint32_t requestId) override { JoinRoom(room, requestId); }
    // Invitation windows a peer can make: at most this many from one
    // inviter and in all; past a bound the newest is refused (its window,
    // sound and pending entry), and a repeat opens nothing.
    static constexpr std::size_t kMaxInvitationsPerInviter = 4;
    static constexpr std::size_t kMaxOpenInvitations = 16;

    // An invitation: opens its window unless one from that member for that
    // room is open already, or a bound above is reached.
    void ShowInvitation(const std::string& fullName, const std::string& message, std::uint32_t inviterId,
                        const std::string& inviterName, std::uint32_t roomId) override;
    // An invitation past a bound was refused (the hub records it).
    virtual void InvitationRefused(std::uint32_t inviterId) {}

    // -- the session hub's calls (IConferenceHub) -------------------------
    void Attach(CProtocolAdapter* adapter, void* promo) override;
    void SetConnected(int) override { OnConnectionChanged(); }
    void SetImManager(CImManager* im) override { im_ = im; }
    void SetKeepOnTop(int onTop) override;
    // What the service dispatcher hands events and service changes to.
    IConferenceClient* GetDispatchTarget() { return &dispatch_; }

    // -- rooms ---------------------------------------------------------------
    CImManager* GetImManager() const { return im_; }
    // JOIN with a new room named "\x1e<own id>" + name.
    virtual int CreateRoom(const std::string& name, std::uint32_t requestId);
    // The user's own conference: a new room, into which the candidates
    // collected now are invited with the text once that JOIN is answered.
    int CreateConference(const std::string& name, const std::string& text);
    virtual int JoinRoom(const std::string& fullName, std::uint32_t requestId);
    virtual void SendText(const std::string& text, std::uint32_t roomId);
    virtual int LeaveRoom(std::uint32_t roomId) { return Leave(roomId); }
    virtual int InviteRoom(std::uint32_t roomId, const std::string& message);
    virtual void LeaveRoomOfWindow(IConferenceWindow* window, int keep);
    virtual int IsAvailable() const { return available_; }
    virtual void SetAvailable(int available);
    virtual std::uint32_t FindRoomIdByName(const std::string& fullName) const;
    virtual void NotifyCandidates(const std::vector<Candidate>& invited);
    virtual void OnConnectionChanged();
    virtual CSettings* GetSettings();
    // memberName: whom the list knows him as ("" when it is name).
    virtual int AddCandidate(std::uint32_t memberId, const std::string& name,
                             const std::string& memberName = std::string());
    void CopyCandidatesTo(std::vector<Candidate>* out) const { *out = candidates_; }
    void ClearCandidates() { candidates_.clear(); }
    std::size_t GetCandidateCount() const { return candidates_.size(); }
    // Invites the people of an answered JOIN with its text (or the InviteMsg
    // setting); nothing when there are none.
    virtual void SendInvitations(std::uint32_t roomId, const JoinRequest& join);
    // Invites the collected candidates into an open room now.
    int InviteCandidatesInto(std::uint32_t roomId, const std::string& text);
    std::size_t GetPendingJoinCount() const { return joins_.size(); }
    virtual void RemoveInvitation(std::uint32_t roomId);
    // The hub's Invite to Conference dialog: the manager has none.
    virtual void* OpenInviteDialog(const std::string& name, std::uint32_t roomId, int noPrefill) { return nullptr; }
    virtual void* GetInviteDialog() { return nullptr; }
    virtual void* HitTestDrop(int x, int y) { return nullptr; }
    static std::string DisplayRoomName(const std::string& fullName);
    const RoomEntry* GetRoomEntry(std::size_t index) const {
        return index < rooms_.size() ? &rooms_[index] : nullptr;
    }
    virtual void SetRoomWindowRect(std::uint32_t roomId, int left, int top, int right, int bottom);
    int FindRoomByName(const std::string& fullName) const;
    int FindRoomById(std::uint32_t roomId) const;
    int FindRoomByWindow(const IConferenceWindow* window) const;
    virtual void CloseAllRooms();
    virtual CBuddyNode* FindBuddyByMember(const std::string& memberName);
    virtual void MarkAllRoomsLeft();
    virtual void OnServiceAvailable();
    int FindInvitation(std::uint32_t roomId) const;
    std::size_t GetInvitationCount() const;
    virtual void CloseRoom(std::size_t index, int keep);
    std::size_t GetRoomCount() const { return rooms_.size(); }
    std::uint32_t GetJoinedOwnId() const { return ownId_; }

    // The invitation windows tell the manager when they go, however they
    // end: the invitation waits for no answer from then on.
    void InvitationClosed(std::uint32_t inviterId, const std::string& fullName);
    // Another member signed on: every room, invitation, JOIN waiting and
    // person picked was the previous member's.
    virtual void ForgetMember();
    // Join in an invitation window: 0 (and string 606) while the service
    // is away. A conversation with the inviter moves into the room.
    int JoinInvitation(const std::string& fullName, std::uint32_t inviterId, const std::string& inviterName,
                       std::uint32_t roomId);

protected:
    virtual IConferenceWindow* CreateRoomWindow(const CRoomRef& room, std::uint32_t requestId);
    // "\x1e<own id>" + name: a room of the user's own.
    std::string OwnRoomName(const std::string& name) const;
    int RequestJoin(const std::string& fullName, std::uint32_t requestId, std::vector<Candidate> candidates,
                    const std::string& text);
    // Takes the JOIN a Joined or Join denied answers; 0 when none asked it.
    int TakeJoin(const std::string& fullName, std::uint32_t requestId, JoinRequest* out);
    virtual IConferenceWindow* NewRoomWindow() = 0;
    virtual void RegisterWithFrame() {}
    void CascadePosition(int* x, int* y);
    // Step and start point of the cascade.
    virtual void RoomGeometry(int* step, int* x, int* y) { *step = 18, *x = 0, *y = 60; }
    // The invitation window itself (the hub's), or null when none opened.
    virtual void* OpenInvitationWindow(const std::string& fullName, const std::string& message,
                                       std::uint32_t inviterId, const std::string& inviterName, std::uint32_t roomId) {
        return nullptr;
    }
    // Closes an invitation window (it tells InvitationClosed as it goes).
    virtual void CloseInvitationWindow(void* window) {}
    virtual void ShowMessage(const std::string& text);
    // The user's member name for the own id.
    virtual std::string OwnMemberName(std::uint32_t ownId);
    std::uint32_t CurrentOwnId() const;
    int IsAway();

    class Dispatch : public IConferenceClient {
    public:
        explicit Dispatch(CConferenceManager* owner) : owner_(owner) {}
        int OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length,
                      std::uint32_t extra) override {
            return owner_->OnReceive(channel, type, body, length, extra);
        }
        void OnServiceAvailable(int available) override { owner_->SetAvailable(available); }

    private:
        CConferenceManager* owner_;
    };

    Dispatch dispatch_{this};
    std::vector<RoomEntry> rooms_;
    std::vector<Candidate> candidates_;
    // Where each is now; 0 when he is not there.
    std::uint32_t CurrentIdOf(const Candidate& candidate);
    // The book candidates come from when no instant-message side is
    // attached (the manager on its own); else that side's.
    ZuMemberBook ownBook_;
    std::vector<JoinRequest> joins_;
    // Invitation windows open now, by inviter and room full name; an
    // invitation of the service also waits for an answer under its room id
    // (0 once answered, and for a member's own record) while its window
    // is open.
    struct OpenInvitation {
        std::uint32_t inviterId;
        std::string fullName;
        std::uint32_t roomId;
        void* window;
    };
    std::vector<OpenInvitation> openInvitations_;
    CProtocolAdapter* adapter_ = nullptr;
    void* promo_ = nullptr;
    CImManager* im_ = nullptr;
    void* parent_ = nullptr;
    std::string ownText_;
    ImRect nextRect_;
    std::uint32_t ownId_ = 0;
    int available_ = 0;
    int keepOnTop_ = 0;
};

#endif
