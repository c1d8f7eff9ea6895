#include "HostOfUrl.h"

#include "UrlCompare.h"

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

// The schemes whose pages the browser shows and whose addresses name a host.
bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https" || scheme == "ftp"; }

}  // namespace

std::string UrlHost(const std::string& url) {
    // The browser drops blanks and control characters around and inside an
    // address: the text it loads would not be the one read here.
    for (char c : url)
        if (IsBlankOrControl(static_cast<unsigned char>(c)) && c != ' ') return std::string();
    if (url.empty() || url.front() == ' ' || url.back() == ' ') return std::string();
    // The host of the one reading every other rule of an address goes by.
    const CUrlReading reading = ReadUrl(url);
    if (!IsWebScheme(reading.scheme) || !reading.hasAuthority) return std::string();
    // In the code pages of East Asia a byte past ASCII may begin a
    // character whose second byte is '@' or '\\': the browser, reading
    // characters, would find another host than these bytes name. No host
    // of ours is written so.
    for (char c : reading.user)
        if (static_cast<unsigned char>(c) >= 0x80) return std::string();
    // A byte past ASCII, a blank or an escape that is no plain character
    // stays escaped in the reading.
    for (char c : reading.host)
        if (c == '%' || c == '[' || c == ']') return std::string();
    return reading.host;
}
