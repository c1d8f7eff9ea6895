#include "UrlCompare.h"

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
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::tolower((unsigned char)x[i]) != std::tolower((unsigned char)y[i])) return false;
    return true;
}
