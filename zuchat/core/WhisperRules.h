#ifndef ZUCHAT_WHISPER_RULES_H
#define ZUCHAT_WHISPER_RULES_H

// What a whisper that reaches the local user does, decided from its typed
// payload and the state of the place, and the rate filters that drop
// whispers following each other too closely. The client place gathers the
// facts, asks ZuRouteWhisper and carries out the answer; everything here is
// free of windows so the host can drive it with its own clock.
#include <cstdint>
#include <functional>
#include <string>

#include "TmyOctets.h"

// Millisecond times: seconds since 1970 times 1000 plus milliseconds.
using ZuMilliClock = std::function<std::int64_t()>;
std::int64_t ZuSystemMilliseconds();

// The four rate filters of the place's whispers. A filter passes when its
// last recorded time lies 1000 ms or more back.
class CWhisperRateFilters {
public:
    enum { IntervalMs = 1000 };

    explicit CWhisperRateFilters(ZuMilliClock clock = ZuSystemMilliseconds) : m_clock(std::move(clock)) {}

    // A command whisper (kind 4). A dropped one counts as the last too, so
    // a stream of commands closer than a second apart is dropped whole.
    bool PassCommand() { return PassAndRecord(m_lastCommand); }
    // What the client answers by itself, whichever whisper asked for it (a
    // profile request of kind 2, a message while away): one answer at most
    // once a second in all; every answer due restarts the second, sent or
    // not, so a peer asking for both in turn gets no more.
    bool PassProfileReply() { return PassAndRecord(m_lastAnswer); }
    bool PassAwayReply() { return PassAndRecord(m_lastAnswer); }
    // File transfer data (kind 6): only a handled message counts.
    bool PassFileMessage() {
        std::int64_t now = m_clock();
        if (!Passes(m_lastFileMessage, now)) return false;
        m_lastFileMessage = now;
        return true;
    }

private:
    static bool Passes(std::int64_t last, std::int64_t now) { return now - last >= IntervalMs || now < last; }
    bool PassAndRecord(std::int64_t& last) {
        std::int64_t now = m_clock();
        bool passes = Passes(last, now);
        last = now;
        return passes;
    }

    ZuMilliClock m_clock;
    std::int64_t m_lastAnswer = 0;
    std::int64_t m_lastCommand = 0;
    std::int64_t m_lastFileMessage = 0;
};

// What the place knows when a whisper arrives.
struct CWhisperFacts {
    std::uint8_t kind = 0;
    std::uint8_t subKind = 0;
    bool senderIsStaff = false;      // person subtype 273 or 274
    bool fromMyself = false;         // the sender's id is the local person's
    bool senderIgnored = false;      // marked ignored in the person table
    bool automaticAnswer = false;    // the payload marks an automatic away answer
    bool auditorium = false;         // the place is an auditorium place
    bool inChatRoom = false;         // the local user is in the chat room
    bool ignoreAllIms = false;       // IgnoreAllIMs setting
    bool awayMessageSet = false;     // AwayMsg setting not empty
    bool identityCardOpen = false;   // an identity card of the sender is open
    bool eventServiceKnown = false;
    bool transcriptServiceKnown = false;
    bool textEmpty = false;
    bool textIsPlaceName = false;    // the text equals the place's name
    bool senderAllowedSpeaker = false;
};

enum class CWhisperAction {
    Nothing,
    RateDropped,           // a rate filter dropped it
    DeliverIm,             // instant message: the registry and the DDE say notification
    SendAwayReply,         // the away message back to the sender
    SendProfile,           // the local user's profile back to the sender
    ProfileToCard,         // a profile for the open identity card
    NotifyEventText,       // DDE send, sub-kind 25, the current event's text
    NotifyNoEventService,  // DDE send, sub-kind 24, the fixed text
    ForwardToEventService, // the text to the event service as a message of kind 1
    OfferInvitation,       // the invitation dialog with the text as room
    InviteToSpeak,
    WithdrawSpeak,
    QueueInteraction,      // the interaction queue gets (sender, text)
    SayToPlace,            // the text to the place as a chat line
    NotifyEventServiceId,  // DDE send, sub-kind 24, the event service's id
    SendNumberedQuery,     // a numbered query, then DDE send sub-kind 28
    NotifyAsReceived,      // DDE send with what arrived
    RequestTranscript,     // message of kind 5 with the place name to the transcript service
    TranscriptUnavailable, // information message 199/319
    InviteToStage,         // addressed request 1 on the open area
    ApplySlideAttribute,   // attribute 23 with the text on the open area
    RelayAudienceLine,     // "<name> says: <text>" to the place
    FileMessage,           // file transfer protocol data
};

// The table alone, without the rate filters.
CWhisperAction ZuDecideWhisper(const CWhisperFacts& facts);

// The table with the rate filters: the command filter runs before the
// table, the profile, away and file filters where the table sends an
// answer or data on.
CWhisperAction ZuRouteWhisper(const CWhisperFacts& facts, CWhisperRateFilters& filters);

// The automatic away answer goes out with this payload: kind 0, so every
// client reads it as an ordinary instant message, and a sub-kind that no
// typed message carries, so a client that is away itself can tell it from
// a message typed by a person and does not answer it: two clients that are
// both away answer each other once, not for ever.
// A text the place sends on: cut to the longest string a message carries,
// since texts from the network and the settings can together be longer.
std::string ZuFitWireText(const std::string& text);
// The line relayed from an allowed speaker in the audience to the place.
std::string ZuAudienceLine(const std::string& name, const std::string& text);

enum { ZuAwayReplyKind = 0, ZuAwayReplySubKind = 0x41 };
TmyOctets ZuMakeAwayReplyPayload();
bool ZuIsAwayReplyPayload(const TmyOctets& data);

#endif
