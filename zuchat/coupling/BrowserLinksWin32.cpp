// Message URLs go to the application, which opens the instant message.
#include "BrowserLinks.h"

#include "ZuChatApp.h"

bool HandleMessageUrl(const std::string& url) { return GetZuChatApp()->HandleMessageUrl(url) != FALSE; }
