#include "HostOfUrl.h"

#include <cctype>

#include "TextCompare.h"

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

// The schemes whose pages the browser shows and whose addresses name a host.
bool IsWebScheme(const std::string& scheme) {
    return EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https") || EqualsNoCase(scheme, "ftp");
}

}  // namespace

std::string UrlHost(const std::string& url) {
    // The browser drops blanks and control characters around and inside an
    // address: the text it loads would not be the one read here.
    for (char c : url)
        if (IsBlankOrControl(static_cast<unsigned char>(c)) && c != ' ') return std::string();
    if (url.empty() || url.front() == ' ' || url.back() == ' ') return std::string();
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || !IsWebScheme(url.substr(0, colon))) return std::string();
    if (url.compare(colon + 1, 2, "//") != 0) return std::string();
    const std::size_t begin = colon + 3;
    const std::size_t end = url.find_first_of("/\\?#", begin);
    std::string host = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    // In the code pages of East Asia a byte past ASCII may begin a
    // character whose second byte is '@' or '\\': the browser, reading
    // characters, would find another host than these bytes name. No host
    // of ours is written so.
    for (char c : host)
        if (static_cast<unsigned char>(c) >= 0x80) return std::string();
    const std::size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    const std::size_t port = host.find(':');
    if (port != std::string::npos) host.resize(port);
    for (char c : host)
        if (c == ' ' || c == '%' || c == '[' || c == ']') return std::string();
    return host;
}
