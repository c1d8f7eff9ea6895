// Message URLs go to the application, which opens the instant message;
// until the auditorium's interactions take their URLs themselves, what they
// were asked for is recorded.
#include "BrowserLinks.h"

#include "UiTrace.h"
#include "ZuChatApp.h"

bool HandleMessageUrl(const std::string& url) { return GetZuChatApp()->HandleMessageUrl(url) != FALSE; }

bool HandleInteractionUrl(const std::string& url) {
    if (!IsInteractionUrl(url)) return false;
    ZuUiTrace("interaction Dispatch %s", url.c_str());
    return true;
}
