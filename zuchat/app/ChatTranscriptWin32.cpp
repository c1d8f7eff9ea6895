// The event transcript service's answer shown in the room pane: a
// separator line before and after the said lines, or one saying there is
// none.
#include "AppShortcuts.h"
#include "ChatTabRow.h"
#include "ChatWnd.h"
#include "TranscriptText.h"
#include "ZuResourceIds.h"

void CChatWnd::ShowTranscript(UINT id, LPCSTR text) {
    const CTranscript transcript = ZuParseTranscript(text ? text : "");
    if (!transcript.any) {
        ShowPlaceSeparator(0, LoadText(IDS_NO_TRANSCRIPT_FOR_THIS_EVENT));
        return;
    }
    ShowPlaceSeparator(0, LoadText(IDS_EVENT_TRANSCRIPT_START));
    // The transcript marks the lines said from the stage itself; none of
    // them is the local user's now.
    if (m_chatTabRow)
        for (const CTranscriptLine& line : transcript.lines)
            m_chatTabRow->AddChatLine(id, line.speaker.c_str(), FALSE, line.stage, line.text.c_str());
    ShowPlaceSeparator(0, LoadText(IDS_END_EVENT_TRANSCRIPT));
}
