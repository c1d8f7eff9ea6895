#ifndef ZUCHAT_TYPED_DATA_H
#define ZUCHAT_TYPED_DATA_H

// The small typed payload sent with whispers and object data: a kind byte,
// a sub-kind byte, then the kind's data.
#include <cstdint>
#include <memory>
#include <string>

#include "TmyOctets.h"

class CTypedData : public TmyOctets {
public:
    enum { KindText = 1, KindProfileRequest = 2, KindProfile = 3, KindCommand = 4, KindFileTransfer = 6 };
    // The longest text MakeText takes, and the longest GetText gives back
    // (its length byte is read as a signed number).
    enum { MaxMadeText = 254, MaxReadText = 127, MaxProfileText = 1023 };

    CTypedData() {}
    CTypedData(std::uint8_t kind, std::uint8_t subKind, std::uint32_t length, const void* data)
        : TmyOctets(kind, subKind, length, data) {}
    CTypedData(const CTypedData& other) : TmyOctets(other) {}

    std::uint8_t GetKind() const { return Length() > 0 ? Data()[0] : 0; }
    std::uint8_t GetSubKind() const { return Length() > 1 ? Data()[1] : 0; }

    bool GetText(std::string* text) const;
    // Null for an empty text or one of 255 bytes or more.
    static std::unique_ptr<CTypedData> MakeText(const std::string& text);
    // The four profile texts, each followed by a NUL byte.
    static std::unique_ptr<CTypedData> MakeProfile(const std::string& gender, const std::string& hobbies,
                                                   const std::string& occupation, const std::string& quote);
    // Reads the texts only from within the payload: a text without its NUL
    // ends at the payload's end, missing texts come back empty, and a text
    // longer than 1023 bytes is cut there.
    void GetProfile(std::string* text1, std::string* text2, std::string* text3, std::string* text4) const;
};

#endif
