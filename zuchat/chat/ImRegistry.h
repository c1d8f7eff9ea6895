#ifndef ZUCHAT_IM_REGISTRY_H
#define ZUCHAT_IM_REGISTRY_H

// The instant-message conversations of one place: per member, the text
// that opened the conversation from this side (shown once, right before
// the partner's first answer), and the member-name look-ups that Send
// Instant Message dialogs wait on. What it sends and shows goes through
// CImSender, which the program answers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TmyOctets.h"
#include "TmySenderWindows.h"
#include "ZuMemberRef.h"

// What a whisper to a member carries: the server's refusal of a file
// request belongs to the file transfer, that of anything else to the
// conversation with the member.
enum class CImWhisperKind { Line, FileRequest };

class CImSender {
public:
    virtual ~CImSender() = default;
    virtual void Whisper(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload,
                         CImWhisperKind kind) = 0;
    // The DDE clients hear of a message the local user sent.
    virtual void NotifySent(const std::string& text, const TmyOctets& payload) = 0;
    // A message into the member's tab; replyText (when not empty) first, as
    // the local user's line. False when the member has no tab and none
    // could be made.
    virtual bool ShowIm(const ZuMemberRef& member, const std::string& nickname, const std::string& text,
                        const TmyOctets& payload, const std::string& replyText, const std::string& displayName) = 0;
    // "User %s not found."
    virtual void ShowNotFound(const std::string& name) = 0;
    // A message from a new sender found the bound of conversations that
    // other members opened, and was refused; the program records it.
    virtual void ImRefused(const ZuMemberRef& member) {}
    // A numbered search for members of that name; the request's number.
    virtual std::uint32_t SendLookup(const std::string& name) { return 0; }
    // The member stands in the user's place under the id and name he was
    // made for: the server tells of his leaving, so a line may go at once.
    // Anyone else may have left unseen and his id gone to another: he is
    // found by name first.
    virtual bool InSight(const ZuMemberRef& member) { return true; }
    // A line held while the member was looked up went out; its tab shows
    // it as the user's and lets its input go.
    virtual void HeldLineSent(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {}
    // The look-up did not find the member under his id: he is gone. The
    // tab's line stays in its input.
    virtual void HeldLineRefused(const ZuMemberRef& member) {}
    // A file request to the member could not go (he was not found, or too
    // much waits already): the file transfer hears it as it hears the
    // server's refusal, and tells the user.
    virtual void FileRequestRefused(const ZuMemberRef& member) {}
    // The server left the look-up unanswered: the member may be there all
    // the same, so he is not taken for gone; the tab says he was not found
    // and its line stays in its input for the user to send again.
    virtual void HeldLineUnanswered(const ZuMemberRef& member) {}
    // A clock in milliseconds (it may wrap round), and a wake-up the
    // program gives the registry's OnWake once ms have passed; a later
    // call takes the place of an earlier one.
    virtual std::uint32_t NowMs() { return 0; }
    virtual void WakeIn(std::uint32_t ms) {}
};

// One member a name look-up found: who, under which name the user knows
// it, and where it stands (the place's type word; the group flag, clear
// for a member on an auditorium's stage).
struct CImLookupRecord {
    std::uint32_t member = 0;
    std::string name;  // as the server gave it
    std::string displayName;
    std::uint32_t placeType = 0;
    bool groupFlag = false;
};

// A dialog waiting for the answer to a member-name look-up.
class CImLookupClient {
public:
    virtual ~CImLookupClient() = default;
    virtual void OnLookupReply(const std::vector<CImLookupRecord>& records) = 0;
};

// What a look-up's answer means to the Send Instant Message dialog: the
// first record whose name is the typed one (compared as member names are:
// blanks and the case of A to Z ignored) is the recipient;
// none is "not found", the availability question is answered, a member on
// an auditorium stage cannot be sent to.
enum class CImLookupOutcome { NotFound, Available, Stage, Send };
struct CImLookupChoice {
    CImLookupOutcome outcome = CImLookupOutcome::NotFound;
    std::uint32_t member = 0;
    std::string name;  // the member's name as the server gave it
};
CImLookupChoice ZuChooseImRecipient(const std::vector<CImLookupRecord>& records, const std::string& typedName,
                                    bool availability);

class CImRegistry {
public:
    // Received texts longer than this are cut to one less.
    enum { TextLimit = 800, RefusedByOptions = 8 };
    // What became of a line: gone (nothing sent), sent, or held until the
    // member is found under his name (the answer sends it or refuses it).
    enum SendResult { Gone = 0, Sent = 1, Held = 2 };
    // A member out of sight holds this many lines at most while he is
    // looked up (past it, a line is not sent), and this many members are
    // looked up at once: one more ends the oldest search as unanswered.
    // The server answers a search within kAnswerWaitMs or not at all: then
    // the search ends as one that found nobody, but the member is not taken
    // for gone, and the next line searches again.
    enum { kMaxHeldLines = 16, kMaxConfirming = 32, kAnswerWaitMs = 10000 };

    void SetSender(CImSender* sender) { m_sender = sender; }

    // Every conversation is with the member it was made for (the id, the
    // name the server gave with it, the connection): a line from the id's
    // next holder opens a conversation of its own, and nothing is sent to a
    // member who is gone.

    // A member out of the user's place may have left unseen, and the server
    // given his id to someone else: a line to him waits for a look-up of
    // his name, and goes only when it finds him under the same id.

    // A line the user sent: its conversation is his own and takes no place
    // among those other members open. To a member who is gone: "User %s
    // not found.", and nothing sent.
    void SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload);
    // A line another program sent in the user's name: shown before the
    // answer as the user's line is, but the member's answer opens his tab
    // only within the bound, as any other member's message does.
    void SendImForProgram(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload);
    // A line typed in the member's tab. Held: the tab keeps the line in its
    // input meanwhile; a later one from the tab takes its place.
    SendResult SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload);
    // A request of the user's to the member that is no message of his (an
    // identity card's More Info): sent as a line is, without telling the
    // DDE clients; "User %s not found." when he is gone.
    void SendRequest(const ZuMemberRef& member, const TmyOctets& payload);
    // A file offer, or the request for a file the member offered: sent
    // under the same rule as every line (at once while he is in sight,
    // otherwise once a look-up of his name finds him under his id). An offer
    // that cannot go is told as "User %s not found."; a request, through
    // FileRequestRefused.
    void SendFile(const ZuMemberRef& member, const TmyOctets& payload, bool request);
    // A sender with a conversation always reaches it; a new one opens a
    // conversation (and its tab) only within TmySenderWindows' bound.
    void OnImReceived(const ZuMemberRef& sender, const std::string& nickname, const std::string& text,
                      const TmyOctets& payload, const std::string& displayName);
    // The server refused a whisper to this id (it names no more): the
    // conversation with the id's present holder hears it. True when one
    // claimed the refusal.
    bool OnImFailed(std::uint32_t member, int code);
    void RemoveConversation(const ZuMemberRef& member);
    bool HasConversation(const ZuMemberRef& member) const { return Find(member) != nullptr; }

    // Asks the server for the members of that name on behalf of the
    // dialog; the request's number.
    std::uint32_t StartLookup(const std::string& name, CImLookupClient* client);
    // number: the request number the query went out with.
    void AddLookup(std::uint32_t number, CImLookupClient* client);
    // True when a waiting dialog took the answer.
    bool OnLookupReply(std::uint32_t number, const std::vector<CImLookupRecord>& records);
    void CancelLookup(CImLookupClient* client);
    // The wake-up asked through CImSender::WakeIn: every search the server
    // left unanswered for kAnswerWaitMs ends (a dialog's as "not found").
    void OnWake();
    void Clear();

private:
    struct Conversation {
        ZuMemberRef member;
        std::string lastText;
        // Started by another program and no tab yet: the first answer
        // takes a place.
        bool waitsForPlace = false;
        // Opened by the member's message: counts against the bound.
        bool fromOther = false;
    };
    struct Lookup {
        std::uint32_t number;
        CImLookupClient* client;
        std::uint32_t since;
    };
    enum Origin { FromTab, FromDialog, FromProgram, FromRequest, FromFileOffer, FromFileRequest };
    struct HeldLine {
        Origin origin;
        std::string text;
        TmyOctets payload;
    };
    // A member out of sight being looked up, with the lines that wait.
    struct Confirming {
        std::uint32_t number;
        ZuMemberRef member;
        std::vector<HeldLine> lines;
        std::uint32_t since;
    };
    Conversation* Find(const ZuMemberRef& member) const;
    Conversation& FindOrAdd(const ZuMemberRef& member, const std::string& lastText);
    std::size_t CountFromOthers() const;
    SendResult Send(const ZuMemberRef& member, Origin origin, const std::string& text, const TmyOctets& payload);
    void Whisper(const ZuMemberRef& member, Origin origin, const std::string& text, const TmyOctets& payload);
    bool Vouched(const ZuMemberRef& member) const;
    bool OnConfirmReply(std::uint32_t number, const std::vector<CImLookupRecord>& records);
    void Unanswered(Confirming done);
    // Asks for a wake-up when the oldest search still waiting is due.
    void ScheduleWake();

    CImSender* m_sender = nullptr;
    std::vector<std::unique_ptr<Conversation>> m_conversations;
    std::vector<Lookup> m_lookups;
    std::vector<Confirming> m_confirming;
    // The records of a look-up's answer while its dialog takes them: what
    // the dialog sends then goes to a member just found.
    const std::vector<CImLookupRecord>* m_vouched = nullptr;
};

#endif
