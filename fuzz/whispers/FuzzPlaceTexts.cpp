// Arbitrary bytes as an event service's text, as a whisper's payload, as
// an instant message and as a name typed into Send Instant Message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EventServiceRules.h"
#include "ImRegistry.h"
#include "TabRowRules.h"
#include "TranscriptText.h"
#include "TypedData.h"
#include "WhisperRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    CTranscript transcript = ZuParseTranscript(text);
    if (!transcript.any && !transcript.lines.empty()) std::abort();
    for (const CTranscriptLine& line : transcript.lines)
        if (line.speaker.empty() || line.speaker.find(' ') != std::string::npos ||
            line.speaker.size() + line.text.size() > size)
            std::abort();

    std::string invitation, room;
    if (ZuSplitInvitation(text, &invitation, &room) && invitation.size() + room.size() + 1 != size) std::abort();
    int index = ZuInteractionIndex(text);
    if (index < -1 || index > 5) std::abort();

    // The same bytes as a payload, borrowed: nothing may be read beyond it.
    CTypedData payload;
    payload.Borrow(static_cast<std::uint32_t>(size), data);
    CWhisperFacts facts;
    facts.kind = payload.GetKind();
    facts.subKind = payload.GetSubKind();
    facts.automaticAnswer = ZuIsAwayReplyPayload(payload);
    facts.senderIsStaff = size & 1;
    facts.fromMyself = size & 2;
    facts.auditorium = size & 4;
    facts.inChatRoom = size & 8;
    ZuDecideWhisper(facts);
    std::string name;
    payload.GetText(&name);

    // The same bytes as an instant message with a gesture payload: the line
    // is the text cut to 799 and the gesture's caption, never more.
    const std::string cut = ZuCutImText(text);
    if (cut.size() > ImTextLimit || (size > ImTextLimit && cut.size() != ImTextLimit - 1)) std::abort();
    const std::string line = ZuImLine(cut, payload.GetKind() == 1 ? name : std::string());
    if (line.compare(0, cut.size(), cut) != 0 || line.size() > cut.size() + name.size() + 3) std::abort();

    // The same bytes as a typed name: the record of that very name is the
    // one chosen, wherever it stands.
    std::vector<CImLookupRecord> records(2);
    records[0].member = 2;
    records[0].displayName = cut + "x";
    records[1].member = 1;
    records[1].displayName = text;
    records[1].placeType = static_cast<std::uint32_t>(size);
    records[1].groupFlag = (size & 16) != 0;
    const CImLookupChoice choice = ZuChooseImRecipient(records, text, (size & 32) != 0);
    if (choice.outcome == CImLookupOutcome::NotFound || choice.member != 1) std::abort();
    return 0;
}
