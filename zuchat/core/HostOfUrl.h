#ifndef ZUCHAT_HOST_OF_URL_H
#define ZUCHAT_HOST_OF_URL_H

#include <string>

// The host a web browser loads a page's address from, as ReadUrl reads it
// (UrlCompare.h): in small letters, escapes of plain characters undone,
// after "http://", "https://" or "ftp://" in any case, or at the start of a
// web address written without its scheme, up to the first '/', '\\', '?'
// or '#' (the browser ends the host at a backslash as at a slash), after
// the last '@' (what stands before is the user's name and password) and
// before a ':' and its port. Whatever the browser could read otherwise
// gives "": another scheme, blanks or control characters anywhere, an
// escape left in the host or a '[', a byte past ASCII before the host's
// end (the second byte of an East Asian character may be an '@' or a
// '\\'), an empty host. A host given here is never one the browser would
// not load.
std::string UrlHost(const std::string& url);

#endif
