// The event transcript service's answer shown in the room pane: a
// separator line before and after the said lines, or one saying there is
// none.
#include "AppShortcuts.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "TranscriptText.h"

namespace {

enum {
    kNoTranscriptId = 383,  // "No Transcript for this Event"
    kTranscriptStartId = 384,  // "Event Transcript"
    kTranscriptEndId = 385,  // "End Event Transcript"
};

}  // namespace

void CChatWnd::ShowTranscript(UINT id, LPCSTR text) {
    const CTranscript transcript = ZuParseTranscript(text ? text : "");
    if (!transcript.any) {
        ShowPlaceSeparator(0, LoadText(kNoTranscriptId));
        return;
    }
    ShowPlaceSeparator(0, LoadText(kTranscriptStartId));
    // The transcript marks the lines said from the stage itself; none of
    // them is the local user's now.
    if (m_chatTabRow)
        for (const CTranscriptLine& line : transcript.lines)
            m_chatTabRow->AddChatLine(id, line.speaker.c_str(), FALSE, line.stage, line.text.c_str());
    ShowPlaceSeparator(0, LoadText(kTranscriptEndId));
}
