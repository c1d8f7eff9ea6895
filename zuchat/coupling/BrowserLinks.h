#ifndef ZUCHAT_BROWSER_LINKS_H
#define ZUCHAT_BROWSER_LINKS_H

// URLs the client takes instead of the browser: "zumsg://NAME" opens an
// instant message to NAME, and event interaction URLs ("ZuM://") go to
// the auditorium's interactions.
#include <string>

#include "BrowserRules.h"
#include "CommandRules.h"  // ParseMessageUrl
// True when the URL is a message URL: its message window was asked for
// when its origin may address a member (PowersOf), else it was refused.
// Either way it is never loaded.
bool HandleMessageUrl(const CTaggedUrl& url);
// True when the URL is an event interaction URL: it is never loaded.
bool IsInteractionUrl(const std::string& url);

#endif
