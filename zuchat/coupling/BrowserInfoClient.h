// The DDE conversation through which the client place asks the coupled
// browser for its active page when it reports the page it entered from.
// It opens a client instance of its own but connects to no browser: the
// browser view follows the pages itself, so the report goes without them.
#ifndef ZUCHAT_COUPLING_BROWSERINFOCLIENT_H
#define ZUCHAT_COUPLING_BROWSERINFOCLIENT_H

#include <string>

#include "DdeHolders.h"

class CBrowserInfoClient : public CDdeClientHolder {
public:
    CBrowserInfoClient();
    // The active window's URL and title; false, outputs untouched, without
    // a conversation or a readable reply.
    bool GetActiveUrlAndTitle(std::string* url, std::string* title);
};

#endif
