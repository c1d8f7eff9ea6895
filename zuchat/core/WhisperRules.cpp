/*
 * Turns the facts about an arrived whisper into the one action its caller carries out.
 * ZuRouteWhisper adds the rate limits: it asks the command filter first, then ZuDecideWhisper,
 * which picks by kind and looks commands up in kCommands, and last the filter of the chosen
 * answer. The decisions keep no state; what lasts between calls is the times in the caller's
 * CWhisperRateFilters. The other functions build and recognise the automatic answer's payload and
 * cut outgoing text to length.
 */
#include "WhisperRules.h"

#include <chrono>

#include "TmyNdr.h"

// This is wall time, which can be set back; the filters let a time earlier than the last one pass,
// so such a step does not block them.
std::int64_t ZuSystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

enum {
    KindIm = 0,
    KindImWithGesture = 1,
    KindProfileRequest = 2,
    KindProfile = 3,
    KindCommand = 4,
    KindIgnored = 5,
    KindFileTransfer = 6,
};

// The host's commands (kind 4) by sub-kind. Who may give each: staff, and
// for some only the local user (a host driving his own client through its
// DDE interface), or only in an auditorium place.
enum Need : unsigned {
    Anyone = 0,
    Staff = 1,
    Myself = 2,
    Auditorium = 4,
};

struct CommandRule {
    std::uint8_t subKind;
    unsigned need;
    CWhisperAction (*act)(const CWhisperFacts&);
};

CWhisperAction EventText(const CWhisperFacts& f) {
    return f.eventServiceKnown ? CWhisperAction::NotifyEventText : CWhisperAction::NotifyNoEventService;
}
CWhisperAction ToEventService(const CWhisperFacts& f) {
    return f.eventServiceKnown ? CWhisperAction::ForwardToEventService : CWhisperAction::NotifyNoEventService;
}
CWhisperAction Invitation(const CWhisperFacts& f) {
    // Already in the room it invites to: nothing to offer.
    return f.textIsPlaceName && f.inChatRoom ? CWhisperAction::Nothing : CWhisperAction::OfferInvitation;
}
CWhisperAction Speak(const CWhisperFacts&) { return CWhisperAction::InviteToSpeak; }
CWhisperAction Unspeak(const CWhisperFacts&) { return CWhisperAction::WithdrawSpeak; }
CWhisperAction Queue(const CWhisperFacts&) { return CWhisperAction::QueueInteraction; }
CWhisperAction Say(const CWhisperFacts&) { return CWhisperAction::SayToPlace; }
CWhisperAction ServiceId(const CWhisperFacts&) { return CWhisperAction::NotifyEventServiceId; }
CWhisperAction Numbered(const CWhisperFacts& f) {
    return f.textEmpty ? CWhisperAction::Nothing : CWhisperAction::SendNumberedQuery;
}
CWhisperAction AsReceived(const CWhisperFacts&) { return CWhisperAction::NotifyAsReceived; }
CWhisperAction Transcript(const CWhisperFacts& f) {
    return f.transcriptServiceKnown ? CWhisperAction::RequestTranscript : CWhisperAction::TranscriptUnavailable;
}
CWhisperAction Stage(const CWhisperFacts&) { return CWhisperAction::InviteToStage; }
CWhisperAction Slide(const CWhisperFacts&) { return CWhisperAction::ApplySlideAttribute; }
// Its table row asks for no staff, so the check on who may be relayed is made here.
CWhisperAction AudienceLine(const CWhisperFacts& f) {
    return f.inChatRoom && f.senderAllowedSpeaker ? CWhisperAction::RelayAudienceLine : CWhisperAction::Nothing;
}

const CommandRule kCommands[] = {
    {1, Staff | Myself, EventText},
    {2, Staff | Myself, ToEventService},
    {3, Staff, Invitation},
    {4, Staff, Speak},
    {5, Staff, Unspeak},
    {7, Staff, Queue},
    {8, Staff | Auditorium, Say},
    {9, Staff | Myself, ServiceId},
    {10, Staff | Myself, Numbered},
    {11, Anyone, AsReceived},
    {12, Staff | Myself, Transcript},
    {13, Staff | Myself | Auditorium, Stage},
    {14, Staff | Myself, Slide},
    {20, Anyone, AudienceLine},
    {21, Anyone, AsReceived},
    {22, Anyone, AsReceived},
    {23, Anyone, AsReceived},
};

CWhisperAction DecideCommand(const CWhisperFacts& f) {
    for (const CommandRule& rule : kCommands) {
        if (rule.subKind != f.subKind) continue;
        // Needs are bits, and each one set must hold: sub-kind 13 asks for 1 + 2 + 4 = 7, so
        // staff, own id and auditorium together, while Anyone, being 0, skips all three tests.
        if ((rule.need & Staff) && !f.senderIsStaff) return CWhisperAction::Nothing;
        if ((rule.need & Myself) && !f.fromMyself) return CWhisperAction::Nothing;
        if ((rule.need & Auditorium) && !f.auditorium) return CWhisperAction::Nothing;
        return rule.act(f);
    }
    // Sub-kinds without a row, such as 6 or 15, end here and do nothing.
    return CWhisperAction::Nothing;
}

CWhisperAction DecideInstantMessage(const CWhisperFacts& f) {
    if (f.senderIgnored) return CWhisperAction::Nothing;
    // On the stage of an auditorium instant messages wait; so they do for
    // a user who takes none.
    if (!f.ignoreAllIms && (!f.auditorium || !f.inChatRoom)) return CWhisperAction::DeliverIm;
    // Reached only when the message is not delivered; an automatic answer to a user who takes
    // messages was already shown as an ordinary one.
    if (f.automaticAnswer) return CWhisperAction::Nothing;
    return CWhisperAction::SendAwayReply;
}

}  // namespace

CWhisperAction ZuDecideWhisper(const CWhisperFacts& f) {
    switch (f.kind) {
        case KindIm:
        case KindImWithGesture:
            return DecideInstantMessage(f);
        case KindProfileRequest:
            // Answered even for an ignored sender: only instant messages and file data look at
            // senderIgnored.
            return CWhisperAction::SendProfile;
        case KindProfile:
            return f.identityCardOpen ? CWhisperAction::ProfileToCard : CWhisperAction::Nothing;
        case KindCommand:
            return DecideCommand(f);
        case KindFileTransfer:
            return f.senderIgnored ? CWhisperAction::Nothing : CWhisperAction::FileMessage;
        case KindIgnored:
        default:
            return CWhisperAction::Nothing;
    }
}

CWhisperAction ZuRouteWhisper(const CWhisperFacts& f, CWhisperRateFilters& filters) {
    // The kind is tested first, so other whispers leave the command time alone. A command the
    // table would refuse still restarts the second.
    if (f.kind == KindCommand && !filters.PassCommand()) return CWhisperAction::RateDropped;
    CWhisperAction action = ZuDecideWhisper(f);
    switch (action) {
        case CWhisperAction::SendProfile:
            // Shares its time with the away reply: after a profile sent at 5000 ms, an away reply
            // due at 5600 is dropped but recorded, so the next answer passes from 6600.
            return filters.PassProfileReply() ? action : CWhisperAction::RateDropped;
        case CWhisperAction::SendAwayReply:
            // Without an away message nothing goes back, but the second
            // still restarts.
            if (!filters.PassAwayReply()) return CWhisperAction::RateDropped;
            return f.awayMessageSet ? action : CWhisperAction::Nothing;
        case CWhisperAction::FileMessage:
            // Asked only after the table, so an ignored sender's data does not use up the
            // interval.
            return filters.PassFileMessage() ? action : CWhisperAction::RateDropped;
        default:
            return action;
    }
}

TmyOctets ZuMakeAwayReplyPayload() {
    const std::uint8_t bytes[2] = {ZuAwayReplyKind, ZuAwayReplySubKind};
    return TmyOctets(sizeof bytes, bytes, 1);
}

bool ZuIsAwayReplyPayload(const TmyOctets& data) {
    // The length is tested first, which keeps both index reads inside the data; a longer payload
    // with the same start does not match.
    return data.Length() == 2 && data.Data()[0] == ZuAwayReplyKind && data.Data()[1] == ZuAwayReplySubKind;
}

std::string ZuFitWireText(const std::string& text) {
    return text.size() > TmyNdrMaxString ? text.substr(0, TmyNdrMaxString) : text;
}

std::string ZuAudienceLine(const std::string& name, const std::string& text) {
    // The limit covers the whole line, so a long name leaves less room and the text loses its end
    // first.
    return ZuFitWireText(name + " says: " + text);
}
