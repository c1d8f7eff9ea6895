#include "ChatWnd.h"
#include "UiTrace.h"

void CChatWnd::ShowTranscript(UINT id, LPCSTR text) { ZuUiTrace("tabs ShowTranscript %u %s", id, text ? text : ""); }
