#include "BrowserLinks.h"

#include <cctype>

#include "TextCompare.h"

bool ParseMessageUrl(const std::string& url, std::string* member) {
    std::string lowered;
    for (char c : url)
        if (c != ' ') lowered += (char)std::tolower(static_cast<unsigned char>(c));
    static const std::string scheme = "zumsg://";
    if (lowered.compare(0, scheme.size(), scheme) != 0) return false;
    std::string name = lowered.substr(scheme.size());
    if (!name.empty() && name.back() == '/') name.pop_back();
    *member = name;
    return true;
}

bool IsInteractionUrl(const std::string& url) { return StartsWithNoCase(url, "zum://"); }
