#include "NavigatorFields.h"

#include <cstdio>
#include <cstring>

namespace {
const char kServerName[] = "Mirevale";
}

std::string NavigatorText(const void* data, std::size_t size) {
    if (!data || !size) return std::string();
    const char* text = static_cast<const char*>(data);
    const void* nul = std::memchr(text, 0, size);
    return std::string(text, nul ? static_cast<const char*>(nul) - text : size);
}

std::string NavigatorField(const std::string& text, int index) {
    if (index < 0) return std::string();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
    }
    std::size_t end = text.find(',', start);
    std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!field.empty() && field[0] == '"') field = field.size() < 2 ? std::string() : field.substr(1, field.size() - 2);
    return field;
}

std::uint32_t NavigatorNumber(const std::string& text, int index) {
    std::string field = NavigatorField(text, index);
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    std::uint32_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10u + std::uint32_t(field[i] - '0');  // wraps as a 32-bit word, like the peer's own
    return negative ? 0u - value : value;
}

std::string NavigatorPageTitle(const std::string& title) {
    std::size_t open = title.find('[');
    if (open == std::string::npos) return title;
    std::size_t close = title.find(']', open + 1);
    if (close == std::string::npos) return title;
    return title.substr(open + 1, close - open - 1);
}

std::string NavigatorWindowId(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", (unsigned long)id);
    return text;
}

std::string NavigatorOpenUrlItem(const std::string& url, std::uint32_t windowId) {
    return url + ",," + NavigatorWindowId(windowId) + ",0x3,,," + kServerName;
}

bool NavigatorReplyWindowId(const void* data, std::size_t size, std::uint32_t* id) {
    if (!data || size < 4) return false;
    std::memcpy(id, data, 4);
    return true;
}

std::uint32_t NextNavigatorProgressId(std::uint32_t last) {
    std::uint32_t next = last + 1;
    return next ? next : 1;
}
