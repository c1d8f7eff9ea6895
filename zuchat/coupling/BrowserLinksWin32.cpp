// Message URLs go to the application, which opens the instant message.
#include "BrowserLinks.h"

#include "CouplingHost.h"
#include "UiTrace.h"

bool HandleMessageUrl(const CTaggedUrl& url) {
    std::string member;
    if (!ParseMessageUrl(url.url, &member)) return false;
    // A message link a page, a frame or the server could slip under a
    // message the user is writing would send it elsewhere: only an origin
    // that may address a member opens one, and the dialog keeps the
    // recipient the user typed.
    if (!PowersOf(url.origin).addressMember) {
        ZuUiTrace("browser MessageRefused %s", OriginName(url.origin));
        return true;
    }
    CCouplingHost* host = ZuCouplingHost();
    if (host) host->HandleMessageUrl(url.url);
    return true;
}
