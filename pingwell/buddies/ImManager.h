#ifndef PINGWELL_IM_MANAGER_H
#define PINGWELL_IM_MANAGER_H

// The tracker's instant messages: sends typed lines and special records to
// other members as member data, shows what arrives in one conversation
// window per member, answers for the user while he is away, shows an away
// member's notice (with leaving a message or relaying an e-mail), asks
// whether a typed name is available, and carries the message side of
// starting a conference from a conversation.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AwayNoticePace.h"
#include "AwayReplyPace.h"
#include "ImWindows.h"
#include "ProtocolReceivers.h"
#include "TmySenderWindows.h"
#include "ZuMemberRef.h"

class CBuddyList;
class CProtocolAdapter;
class CSessionHub;
class CTextFilterHook;

enum { ImRequestNumber = 5 };

class CImManager : public IImReceiver {
public:
    struct WindowEntry {
        IMessageWindow* window;
        std::uint32_t memberId;
        std::string name;        // as shown
        std::string memberName;  // whom replies go to
        // The member the conversation is with, as this connection's server
        // named him: the id alone is whoever holds it now.
        ZuMemberRef member;
        // The window's own number for the run: what is counted or carried
        // for the window keys by it, since the member's id changes.
        std::uint32_t serial;
    };
    struct DialogEntry {
        ISendDialog* dialog;
        // The member it was opened for ("" for a name still to be typed).
        std::string memberName;
        std::int32_t requestId;
        std::string queriedName;
        // The member the server named for the typed name, just now.
        ZuMemberRef found;
    };
    // Sends held until the server says who holds a member's name now, at
    // most this many at once (each is a user's action).
    // One more ends the oldest as unanswered: searches the server leaves
    // unanswered never stop the user's sends.
    static constexpr std::size_t kMaxHeldSends = 16;
    // The server answers a search within this time or not at all: a held
    // send then ends as for a member not online, and the next one searches
    // again.
    static constexpr std::uint32_t kAnswerWaitMs = 10000;

    CImManager();
    ~CImManager() override;

    virtual std::string GetOwnName();
    virtual CTextFilterHook* GetTextHook() const { return hook_; }
    virtual void SetKeepOnTop(int onTop);
    virtual void SetConnected(int connected);
    virtual void SetAdvertBase(const std::string& text) { advertBase_ = text; }
    virtual void ReturnToActive();
    virtual void SetConferenceManager(IConferenceManager* manager) { conference_ = manager; }
    virtual void HandleConferenceOffer(std::uint32_t memberId, const std::string& memberName, const std::string& room,
                                       const std::string& message, int invitee);
    virtual std::uint32_t GetOwnId();
    // The room joined with this request id was made from a conversation:
    // its kept lines are replayed into the room with the starter's line,
    // and *rect takes the conversation window's place. 0 when no
    // conversation was kept for that join.
    virtual int CopyConversationToRoom(IConferenceRoomWindow* room, std::uint32_t requestId, ImRect* rect);
    // The join of that request id was refused: what was kept for it goes.
    virtual void ForgetConversationFor(std::uint32_t requestId) { carried_.erase(requestId); }
    void OnConferenceUnsupported(std::uint32_t memberId, const std::string& memberName) override;
    // The people list's presence report: a listed member came online under
    // this id, or went offline from it (the id may go to someone else).
    virtual void OnPresence(int online, std::uint32_t memberId, const std::string& memberName);
    // A reference to the member holding this id under this name now, from
    // the book every store here keys by.
    ZuMemberRef MemberOf(std::uint32_t memberId, const std::string& memberName) {
        return members_.Make(memberId, memberName);
    }
    // Where the member is now, without asking the server: a listed member
    // by his member name, any other under the id of his reference while
    // that is still his; 0 when he is not there.
    std::uint32_t CurrentIdOf(const ZuMemberRef& member);
    // Finds the member again by his member name and runs then with him as
    // the server names him now, or with an unset reference when he is not
    // online: a listed member online at once through the list, any other
    // once the server answers a search for the name (the id he wrote from
    // may be someone else's by now). Held for owner: its closing drops it.
    void ReachMember(const void* owner, const std::string& memberName,
                     std::function<void(const ZuMemberRef&)> then);
    // The wake-up asked through WakeIn: every send whose search went
    // unanswered for kAnswerWaitMs ends.
    void OnWake();
    // A line of the user's (remembered until the answer) to whoever holds
    // that member name now; when nobody does, a box says shownName is not
    // online.
    void SendByName(const std::string& memberName, const std::string& shownName, const std::string& text,
                    const std::string& body);
    virtual void RequestAdvert();
    virtual void Attach(CSessionHub* hub, CProtocolAdapter* adapter, void* promo, CTextFilterHook* hook);
    virtual int OpenMessageTo(std::uint32_t memberId, const std::string& displayName, const std::string& memberName);
    // remember: 1 only for a line the user himself sent. It is shown before
    // the member's answer, and that answer is the user's own conversation
    // (it takes no place among the windows other members open). Nothing goes
    // to a member who is gone.
    virtual int SendToMember(const ZuMemberRef& member, std::uint16_t requestNumber, const std::string& text,
                             const unsigned char* body, std::uint32_t length, int remember);
    // A record the tracker sends by itself (no remembering), to the member
    // where he is now (CurrentIdOf); nothing to whoever took his id.
    virtual int SendData(const ZuMemberRef& member, std::uint16_t requestNumber, const std::string& text,
                         const unsigned char* body, std::uint32_t length);
    // A line typed in that window, to the member it is with, found again
    // by his member name when it goes (ReachMember), never under the id he
    // wrote from; not online, the window says so and nothing is sent.
    virtual int SendFromWindow(const IMessageWindow* window, std::uint16_t requestNumber, const std::string& text,
                               const unsigned char* body, std::uint32_t length);
    // The Send Message dialog's text, to the member it was opened for found
    // again by name, or to the one its typed name was just found as.
    virtual int SendFromDialog(const ISendDialog* dialog, const std::string& text);
    void OnMemberData(std::uint32_t senderId, const std::string& senderName, std::uint16_t senderType,
                      std::uint32_t recipientId, std::uint16_t requestNumber, const std::string& text,
                      const unsigned char* data, std::uint32_t length) override;
    void OnDeliveryFailed(std::uint32_t memberId, int reason) override;
    virtual int QueryAvailability(const std::string& name, ISendDialog* dialog);
    // Looks the member up for the frame's details (Member Profile, Go To
    // Room): only the answer to this request reaches the frame, and a new
    // lookup replaces the one still waiting.
    virtual int LookUpMember(const std::string& name);
    void OnMemberSearchResult(std::uint32_t count, std::uint32_t index, std::uint32_t requestValue,
                              std::uint32_t memberId, const std::string& name, const std::string& second,
                              const std::string& third, std::uint16_t type, const std::string& fourth,
                              std::uint8_t community) override;
    virtual void CloseSendDialogOf(ISendDialog* dialog, int keep);
    virtual void CloseMessageWindowOf(IMessageWindow* window, int keep);
    virtual void CloseAll();
    virtual int SendEmail(const std::string& message, std::uint32_t ignored, const std::string& address);
    // The message left from an away notice, for the member the notice came
    // from: found again by his member name when it goes, since the id he
    // answered from may have gone to someone silent while the notice stood.
    // Not online: "<shown> is not online right now."
    virtual void LeaveMessage(const ZuMemberRef& member, const std::string& shownName, const std::string& text);
    CSettings* GetSettings() override;
    // The join of that request id was answered: the conversation carried
    // into it closes.
    virtual void CloseConversationWith(std::uint32_t requestId);
    void OnConferenceInviteIm(int zero, std::uint32_t senderId, const std::string& senderName,
                              const std::string& room, const std::string& text) override;
    void OnConferenceInviteAnswer(std::uint32_t senderId, const std::string& senderName, const std::string& room,
                                  const std::string& text, const unsigned char* rest,
                                  std::size_t restLength) override;
    // Sends the conversation's invitation to a room (0xFE 0x1E) and keeps
    // which room that member was invited to, so only its answer counts.
    virtual int InviteToConference(const ZuMemberRef& member, const std::string& room);
    // The conversation window's Conference: the invitation goes to the
    // member the window is with, found again by name when it is sent.
    virtual void InviteFromWindow(const IMessageWindow* window, const std::string& room);
    // The user joins a room from an invitation by this member: an open
    // conversation with him is carried into the room (its lines replayed,
    // the member named as starter). 0 when no conversation is open.
    virtual int CarryConversationInto(std::uint32_t memberId, const std::string& memberName, const std::string& room);
    std::size_t GetCarriedCount() const { return carried_.size(); }
    // Answers for the away user with the away record (no remembering),
    // through SendAutomaticAnswer; 0 when the answer was withheld or could
    // not go.
    int SendAwayAnswer(const ZuMemberRef& member);
    // Every record the tracker sends by itself, in answer to what a member
    // sent (the away answer, the answer to a conference record, the notice
    // that conferences are not supported), goes through here: one pace
    // (CAwayReplyPace) over all of them, whichever record drew them, so a
    // member sending fast never makes the tracker send as fast. 1 when it
    // went.
    int SendAutomaticAnswer(const ZuMemberRef& member, const std::string& text, const std::string& body);
    // The user went away anew: each sender's first message is answered
    // again.
    void NewAwaySpell() { awayPace_.NewSpell(); }

    std::size_t GetWindowCount() const { return windows_.size(); }
    virtual IMessageWindow* OpenMessageWindow(std::uint32_t memberId, const std::string& name, int listed,
                                              const std::string& memberName);
    const WindowEntry* GetWindowEntry(std::size_t i) const { return i < windows_.size() ? &windows_[i] : nullptr; }
    // The window with this member (by his member name).
    int FindWindowByName(const std::string& memberName) const;
    // The window of the member who wrote: by his member name, never by an
    // id another may hold now. The window takes the id he writes from.
    int FindWindowOfSender(std::uint32_t senderId, const std::string& senderName);
    int FindWindowByWindow(const IMessageWindow* window) const;
    int FindWindowBySerial(std::uint32_t serial) const;
    virtual void CloseMessageWindow(std::size_t i, int keep);
    std::size_t GetDialogCount() const { return dialogs_.size(); }
    virtual ISendDialog* OpenSendDialog(std::uint32_t memberId, const std::string& displayName,
                                        const std::string& memberName);
    const DialogEntry* GetDialogEntry(std::size_t i) const { return i < dialogs_.size() ? &dialogs_[i] : nullptr; }
    int FindDialogByName(const std::string& memberName) const;
    int FindDialogByWindow(const ISendDialog* dialog) const;
    int FindDialogByRequest(std::int32_t requestId) const;
    virtual void CloseSendDialog(std::size_t i, int keep);
    // The user's unanswered line to the member holding this id under this
    // name (a line left for whoever held the id before is not his).
    int FindRemembered(std::uint32_t memberId, const std::string& memberName) const;
    void AddRemembered(const ZuMemberRef& member, const std::string& text);
    void RemoveRemembered(std::uint32_t memberId, const std::string& memberName);
    void ClearRemembered() { remembered_.clear(); }
    std::size_t GetRememberedCount() const { return remembered_.size(); }
    int GetOpenWindowCount() const { return openCount_; }

    // The people list the text hook leads to (null before Attach).
    CBuddyList* GetPeopleList() const { return GetList(); }
    // Whether the server offers a service of that type (conference rooms,
    // e-mail relay) right now.
    virtual int IsServiceOffered(std::uint16_t type);
    IImFrame* GetFrame() const { return frame_; }

    void SetFrame(IImFrame* frame) { frame_ = frame; }
    void SetParentWindow(void* parent) { parent_ = parent; }
    int IsConnected() const { return connected_; }

protected:
    virtual IMessageWindow* NewMessageWindow(int listed) = 0;
    virtual ISendDialog* NewSendDialog() = 0;
    // A message from a new sender found the bound of message windows that
    // messages opened, and was refused; an away answer was withheld by
    // the pace. The frame records both.
    virtual void MessageWindowRefused(std::uint32_t senderId) {}
    virtual void AwayAnswerWithheld(std::uint32_t senderId) {}
    virtual void ShowAwayNotice(const std::string& name, const std::string& awayMessage,
                                const std::string& awayEmail, const ZuMemberRef& member);
    // The notice asked for at time asked, run with the message to leave.
    void AnswerAwayNotice(const std::string& name, const std::string& awayMessage, const std::string& awayEmail,
                          const ZuMemberRef& member, std::string text, std::uint32_t asked);
    // The away notice dialog, modal, its message field starting with
    // *text: 1 on OK with the typed text and the choice of e-mail.
    virtual int RunAwayNotice(const std::string& name, const std::string& awayMessage, const std::string& awayEmail,
                              std::string* text, int* useEmail) = 0;
    // Milliseconds of the clock (seconds * 1000 + milliseconds), and the
    // system tick count.
    virtual std::uint32_t NowMilliseconds();
    virtual std::uint32_t TickCount();
    // The frame calls OnWake once ms (of TickCount) have passed; 0: no
    // wake is needed. A later call takes the place of an earlier one.
    virtual void WakeIn(std::uint32_t ms) {}
    virtual void WindowGeometry(int* step, int* x, int* y) { *step = 18, *x = 0, *y = 60; }
    virtual void DialogGeometry(int* step, int* x, int* y) { *step = 18, *x = 320, *y = 240; }
    void CascadeWindowPosition(int* x, int* y);
    void CascadeDialogPosition(int* x, int* y);
    void ShowIncoming(std::uint32_t senderId, const std::string& senderName, std::uint32_t recipientId,
                      const std::string& text, const unsigned char* body, std::uint32_t length);
    CBuddyList* GetList() const;
    int IsAway();

    // The user's unanswered lines kept at most (a window for each would
    // be far more than anyone has open).
    static constexpr std::size_t kMaxRemembered = 64;

    std::vector<WindowEntry> windows_;
    // Who the windows are with; a new connection retires them all.
    ZuMemberBook members_;
    // The windows among them that other members' messages opened.
    TmySenderWindows fromOthers_;
    CAwayReplyPace awayPace_;
    std::vector<DialogEntry> dialogs_;
    int openCount_ = 0;
    CProtocolAdapter* adapter_ = nullptr;
    void* promo_ = nullptr;
    CTextFilterHook* hook_ = nullptr;
    CSessionHub* hub_ = nullptr;
    IConferenceManager* conference_ = nullptr;
    void* parent_ = nullptr;
    IImFrame* frame_ = nullptr;
    std::vector<std::pair<ZuMemberRef, std::string>> remembered_;
    std::string advertBase_;
    std::string ownText_;
    int connected_ = 0;
    int keepOnTop_ = 0;
    // A conversation on its way into a room, kept by the join's request
    // id (a number of its own, never 1, which the user's own rooms use)
    // from the moment the join is asked until the room is made: an offer
    // from another conversation meanwhile keeps its own.
    struct CarriedConversation {
        std::vector<ImSavedLine> lines;
        std::string starter;
        ImRect rect;
        std::uint32_t window;  // its serial
    };
    int Carry(std::uint32_t memberId, const std::string& memberName, const std::string& starter,
              const std::string& room);
    std::map<std::uint32_t, CarriedConversation> carried_;
    std::uint32_t lastCarry_ = 1;
    // The room each member was offered, kept with the member it was
    // offered to.
    std::vector<std::pair<ZuMemberRef, std::string>> invitedRooms_;
    int FindInvited(std::uint32_t memberId, const std::string& memberName) const;
    // A send waiting for the answer to the search for its member's name.
    struct HeldSend {
        std::uint32_t request;
        const void* owner;
        std::string memberName;
        std::function<void(const ZuMemberRef&)> then;
        std::uint32_t since;  // TickCount when the search went out
    };
    std::vector<HeldSend> held_;
    void DropHeldFor(const void* owner);
    // Ends the held send at that index as one whose member is not online.
    void EndHeld(std::size_t index);
    void ScheduleWake();
    // ReachMember for the member of that window: send runs with the window's
    // entry moved to him, or the window says he is not online.
    void ReachWindowMember(const IMessageWindow* window, std::function<void(WindowEntry&)> send);
    std::uint32_t lastSerial_ = 0;
    // Every search this manager asks for carries a request value of its
    // own, so that each answer reaches the one who asked: a Send Message
    // dialog's query or the frame's lookup (0: none waits).
    std::uint32_t NewRequestValue();
    std::uint32_t lastRequest_ = 0;
    std::uint32_t lookupRequest_ = 0;
    bool noticeOpen_ = false;
    CAwayNoticePace noticePace_;
};

// The message body of an away answer: 32-bit 1, the message, the e-mail.
std::string ImAwayBody(const std::string& awayMessage, const std::string& awayEmail);
// What a plain message shows: the text, with a valid addition in brackets.
std::string ImMessageText(const std::string& text, const unsigned char* body, std::uint32_t length);

#endif
