#ifndef ZUCHAT_ROOM_EVENT_INTERACTION_H
#define ZUCHAT_ROOM_EVENT_INTERACTION_H

// One "ZuM://" link from an event management page: the host's way to speak
// to the audience, post a vote, hand audience questions to an invited guest
// or answer on the stage through that guest. The link is carried out, never
// shown. What it needs of the place (sending, whispering, looking a member
// up, messages) comes through CEventInteractionHost, so the rules run the
// same in the program and in the host tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ZuMemberRef.h"

// Payload sub-kinds (kind 4) that travel with the event texts.
enum : int {
    kEventPayloadNone = 0,
    kEventPayloadVote = 6,
    kEventPayloadItem = 7,
    kEventPayloadGuestAnswer = 8,
    kEventPayloadAnswerToAsker = 22,
};

// One record of a member lookup's answer, as much as a guest search reads.
struct CLocatedMember {
    std::uint32_t id = 0;
    std::string name;
    std::uint8_t community = 0;
    bool inAuditorium = false;  // the record's place is an auditorium place
    std::string placeAddress;
    bool groupFlag = false;
};

class CEventInteractionHost {
public:
    virtual ~CEventInteractionHost() {}
    // The local user stands in the chat room of an auditorium place.
    virtual bool IsOnStage() = 0;
    virtual std::string PlaceName() = 0;
    // Data said to the place (request number 5); subKind 0 = empty payload.
    virtual void SendToPlace(const std::string& text, int subKind) = 0;
    // A text to the event service; false when there is none to send to.
    virtual bool SendToEventService(const std::string& text, int kind, bool fallBackToAnnounced) = 0;
    // A numbered member query; its number, 0 when it did not go out.
    virtual std::uint32_t SendLookup(const std::string& name) = 0;
    // The member a lookup's record names, as the server gave his id and
    // name; whispers go to such references only, never to a bare id.
    virtual ZuMemberRef MemberOf(std::uint32_t id, const std::string& name) = 0;
    virtual void Whisper(const ZuMemberRef& member, const std::string& text, int subKind) = 0;
    // A whisper to a member known from earlier: sent only while he stands
    // in the user's place under the id and name he was known by (the
    // server tells of his leaving only there); false, nothing sent,
    // otherwise.
    virtual bool WhisperIfInPlace(const ZuMemberRef& member, const std::string& text, int subKind) { return false; }
    // Message id with its one %s argument (may be empty); info selects the
    // information box.
    virtual void ShowMessage(int id, const std::string& argument, bool info) = 0;
};

enum : int {
    kMsgMustBeOnStage = 61260,
    kMsgGuestNotOnStage = 61261,
    kMsgAuditoriumInactive = 316,
    kMsgUserNotFound = 208,
    kMsgInteractionsCut = 61262,
};

class CEventInteraction {
public:
    CEventInteraction() { Reset(); }

    void Reset();
    // True when the URL is an interaction URL ("ZuM://" in any case).
    bool Parse(const std::string& url);
    bool HasAction() const { return m_action != 0; }
    // True when finished; false while it waits for its member lookup.
    bool Dispatch(CEventInteractionHost& host);
    void DeliverToMember(const std::vector<CLocatedMember>& records, CEventInteractionHost& host);
    bool PopNext(std::string* message, std::string* id, std::string* type, std::string* sender);

    int GetAction() const { return m_action; }
    // The lists as PopNext leaves them.
    std::string GetSenders() const { return m_senders.substr(std::min(m_sendersAt, m_senders.size())); }
    std::string GetMessages() const { return m_messages.substr(std::min(m_messagesAt, m_messages.size())); }
    std::string GetTypes() const { return m_types.substr(std::min(m_typesAt, m_types.size())); }
    std::string GetIds() const { return m_ids.substr(std::min(m_idsAt, m_ids.size())); }
    const std::string& GetGuestName() const { return m_guestName; }
    const std::string& GetAnswer() const { return m_answer; }
    bool IsWaiting() const { return m_lookupSent; }
    std::uint32_t GetLookupNumber() const { return m_lookupNumber; }

    // The name the guest is looked up by, and the community searched:
    // a guest of the online service ("@orb" at the very end) is looked up
    // without the suffix in community 3, anyone else in community 2.
    std::string LookupName() const;
    int WantedCommunity() const;

    // Whether a link shown on this page may be carried out: only pages of
    // the community's own hosts (the event management address's host or
    // the chat server's) may speak, whisper or post as the user. Hosts are
    // read as the browser reads them (UrlHost).
    static bool PageMayInteract(const std::string& pageUrl, const std::string& eventManagementUrl,
                                const std::string& serverHost);

    // "%XY" decoded from the left, again from the start after each escape;
    // a code of 0 ends the text.
    static void PercentDecode(std::string& text);
    // The decoding of "sndr", "msg" and "answer".
    static void DecodeListText(std::string& text);

private:
    std::string m_senders, m_messages, m_types, m_ids, m_guestName, m_answer;
    // Where each list starts: PopNext moves these instead of cutting the
    // front off the texts.
    size_t m_sendersAt = 0, m_messagesAt = 0, m_typesAt = 0, m_idsAt = 0;
    // The parsed link's length, which bounds what its whispers may carry.
    size_t m_linkLength = 0;
    int m_action = 0;
    std::uint32_t m_lookupNumber = 0;
    bool m_lookupSent = false;
};

#endif
