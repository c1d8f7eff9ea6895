#ifndef ZUCHAT_HOST_OF_URL_H
#define ZUCHAT_HOST_OF_URL_H

#include <string>

// The host a web browser loads a page's address from, read as the browser
// reads it: after "http://", "https://" or "ftp://" at the very start, up
// to the first '/', '\\', '?' or '#' (the browser ends the host at a
// backslash as at a slash), after the last '@' (what stands before is the
// user's name and password) and before a ':' and its port. Whatever the
// browser could read otherwise gives "": another scheme or none, blanks or
// control characters anywhere, an escape ('%') or a '[' in the host, a
// byte past ASCII before the host's end (the second byte of an East Asian
// character may be an '@' or a '\\'), an empty host. A host given here is
// never one the browser would not load.
std::string UrlHost(const std::string& url);

#endif
