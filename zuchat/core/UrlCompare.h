#ifndef ZUCHAT_URL_COMPARE_H
#define ZUCHAT_URL_COMPARE_H

#include <string>

// True when both addresses are non-empty and equal ignoring case once the
// first ":8080" (else the first ":80") is cut out of each.
bool SameUrlIgnoringPort(const std::string& a, const std::string& b);

#endif
