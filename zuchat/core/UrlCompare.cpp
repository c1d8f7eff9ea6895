#include "UrlCompare.h"
#include "TextCompare.h"

#include <cctype>

namespace {

std::string WithoutPort(std::string url) {
    size_t at = url.find(":8080");
    if (at != std::string::npos) return url.erase(at, 5);
    at = url.find(":80");
    if (at != std::string::npos) url.erase(at, 3);
    return url;
}

}  // namespace

bool SameUrlIgnoringPort(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::string x = WithoutPort(a), y = WithoutPort(b);
    return EqualsNoCase(x, y);
}
