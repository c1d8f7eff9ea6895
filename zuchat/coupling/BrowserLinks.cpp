/*
 * Recognises event interaction URLs by their scheme, in upper or lower case.
 */
#include "BrowserLinks.h"

#include "TextCompare.h"

bool IsInteractionUrl(const std::string& url) { return StartsWithNoCase(url, "zum://"); }
