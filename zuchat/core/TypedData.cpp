/*
 * Builds and reads the text and profile payloads. The Make functions pass the kind and sub-kind
 * apart from the data, while the readers find them as the first two bytes and skip them. Text
 * carries a length byte, profile texts end in NUL.
 */
#include "TypedData.h"

#include <vector>

bool CTypedData::GetText(std::string* text) const {
    if (GetKind() != KindText || GetSubKind() != 0 || Length() < 3) return false;
    const std::uint8_t* data = Data() + 2;
    // Kind, sub-kind and length byte take three: "Hi" makes five bytes, of which two are
    // available.
    std::uint32_t available = Length() - 3;
    int n = (std::int8_t)data[0];
    // A length byte of 200 reads as -56 and is refused.
    if (n < 1 || (std::uint32_t)n > available) return false;
    text->assign((const char*)data + 1, (size_t)n);
    return true;
}

std::unique_ptr<CTypedData> CTypedData::MakeText(const std::string& text) {
    if (text.empty() || text.size() > MaxMadeText) return nullptr;
    std::vector<std::uint8_t> data;
    data.push_back((std::uint8_t)text.size());
    data.insert(data.end(), text.begin(), text.end());
    return std::make_unique<CTypedData>(KindText, 0, (std::uint32_t)data.size(), data.data());
}

std::unique_ptr<CTypedData> CTypedData::MakeProfile(const std::string& gender, const std::string& hobbies,
                                    const std::string& occupation, const std::string& quote) {
    std::vector<std::uint8_t> data;
    for (const std::string* text : {&gender, &hobbies, &occupation, &quote}) {
        data.insert(data.end(), text->begin(), text->end());
        data.push_back(0);
    }
    return std::make_unique<CTypedData>(KindProfile, 0, (std::uint32_t)data.size(), data.data());
}

void CTypedData::GetProfile(std::string* text1, std::string* text2, std::string* text3, std::string* text4) const {
    if (Length() < 3) return;
    const char* data = (const char*)Data() + 2;
    std::uint32_t length = Length() - 2, at = 0;
    for (std::string* out : {text1, text2, text3, text4}) {
        std::uint32_t end = at;
        while (end < length && data[end] != '\0') ++end;
        // Only the copy is cut: after a text of 2000 bytes the next one still starts behind its
        // NUL.
        std::uint32_t take = end - at > (std::uint32_t)MaxProfileText ? (std::uint32_t)MaxProfileText : end - at;
        out->assign(data + at, take);
        at = end < length ? end + 1 : length;
    }
}
