// Arbitrary bytes as an event service's text and as a whisper's payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EventServiceRules.h"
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
    return 0;
}
