/*
 * Asks over DDE for the active page and splits the text reply into URL and title.
 */
#include "BrowserInfoClient.h"

#include "NavigatorFields.h"

CBrowserInfoClient::CBrowserInfoClient() : CDdeClientHolder(0) { Open(::GetModuleHandleA(nullptr), nullptr); }

bool CBrowserInfoClient::GetActiveUrlAndTitle(std::string* url, std::string* title) {
    CDdeBytes reply;
    if (!Request("0xFFFFFFFF", &reply, 0)) return false;
    std::string text = NavigatorText(reply.empty() ? nullptr : reply.data(), reply.size());
    std::string pageUrl = NavigatorField(text, 0);
    // Tested on a local copy, before either output is written; an empty title still succeeds.
    if (pageUrl.empty()) return false;
    *url = pageUrl;
    *title = NavigatorField(text, 1);
    return true;
}
