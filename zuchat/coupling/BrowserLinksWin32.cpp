// Until the instant-message windows take these URLs themselves, what they
// were asked for is recorded.
#include "BrowserLinks.h"

#include "UiTrace.h"

bool HandleMessageUrl(const std::string& url) {
    std::string member;
    if (!ParseMessageUrl(url, &member)) return false;
    ZuUiTrace("im OpenIm 1 %s", member.c_str());
    return true;
}
