// Message URLs go to the application, which opens the instant message.
#include "BrowserLinks.h"

#include "CouplingHost.h"

bool HandleMessageUrl(const std::string& url) {
    CCouplingHost* host = ZuCouplingHost();
    return host && host->HandleMessageUrl(url) != FALSE;
}
