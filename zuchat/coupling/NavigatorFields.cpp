/*
 * Reads and builds the comma-separated texts of the DDE exchange. NavigatorField does the
 * scanning, and the number and window readers work on the field it returns; NavigatorQuoted serves
 * the building side. The functions share no changing state, and a missing field or number gives a
 * default instead of an error.
 */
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
    // One pass over the text up to the field asked for: each byte is read
    // once, whatever the field's number.
    std::string field;
    int at = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the plain quote, which would otherwise end the quoted part. Both bytes are
        // consumed even in fields that are only being passed over, so their commas stay inside the
        // quotes.
        if (quoted && c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            if (at == index) field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            if (at == index) return field;
            ++at;
        } else if (at == index) {
            field += c;
        }
    }
    // The last field has no comma to end it. An index beyond it gives the same empty string as a
    // field that is present but empty.
    return at == index ? field : std::string();
}

std::string NavigatorQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + '"';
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
    // Unsigned subtraction wraps: "-1" gives 0 - 1, which is 0xFFFFFFFF.
    return negative ? 0u - value : value;
}

std::uint32_t NavigatorWindowField(const std::string& text, int index) {
    const std::string field = NavigatorField(text, index);
    // NavigatorNumber gives 0 for an empty field, which would read as window 0.
    if (field.find_first_of("0123456789") == std::string::npos) return 0xFFFFFFFFu;
    return NavigatorNumber(text, index);
}

std::string NavigatorPageTitle(const std::string& title) {
    std::size_t open = title.find('[');
    if (open == std::string::npos) return title;
    std::size_t close = title.find(']', open + 1);
    if (close == std::string::npos) return title;
    // For "Browser - [Home]" open is 10 and close is 15, so 4 characters are taken from position
    // 11.
    return title.substr(open + 1, close - open - 1);
}

std::string NavigatorWindowId(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", (unsigned long)id);
    return text;
}

std::string NavigatorOpenUrlItem(const std::string& url, std::uint32_t windowId) {
    return NavigatorQuoted(url) + ",," + NavigatorWindowId(windowId) + ",0x3,,," + kServerName;
}

bool NavigatorReplyWindowId(const void* data, std::size_t size, std::uint32_t* id) {
    if (!data || size < 4) return false;
    // Copied bytewise because data may not be aligned for a 32-bit read; the word is taken in the
    // machine's own byte order.
    std::memcpy(id, data, 4);
    return true;
}

std::uint32_t NextNavigatorProgressId(std::uint32_t last) {
    std::uint32_t next = last + 1;
    // After 0xFFFFFFFF the sum wraps to 0, and 1 is returned instead.
    return next ? next : 1;
}
