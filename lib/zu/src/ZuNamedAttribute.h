#ifndef ZU_NAMED_ATTRIBUTE_H
#define ZU_NAMED_ATTRIBUTE_H

#include <cstdint>
#include <string>

#include "TmyObject.h"
#include "TmyOctets.h"

class TmyNdrIn;
class TmyNdrOut;

// One typed attribute of an object's body, keyed by a u16 id. A full-only
// attribute carries its value only in the full wire form.
class ZuNamedAttribute : public TmyObject {
public:
    enum Kind : std::uint8_t { Text = 0, Octets = 1, U32 = 2, U16 = 3, Byte = 4, Bool = 5 };
    enum { MaxKind = Bool, FullOnlyBit = 0x80 };

    ZuNamedAttribute();
    ZuNamedAttribute(std::uint16_t id, const std::string& text);
    ZuNamedAttribute(const ZuNamedAttribute& other);
    ZuNamedAttribute& operator=(const ZuNamedAttribute& other);

    std::uint8_t GetKind() const { return kind_; }
    std::uint16_t GetId() const { return id_; }
    bool IsFullOnly() const { return fullOnly_; }
    bool HasValue() const { return present_; }
    const std::string& GetText() const { return text_; }
    const TmyOctets& GetOctets() const { return octets_; }
    // The value of the kinds 2 to 5.
    std::uint32_t GetNumber() const { return number_; }

    void SetText(const std::string& text);
    void SetOctets(std::uint32_t length, const void* data);
    // Kind 2 to 5; the value is cut to the kind's width.
    void SetNumber(Kind kind, std::uint32_t value);
    void SetFullOnly(bool fullOnly) { fullOnly_ = fullOnly; }

    // Kind byte (0x80 added when full-only), u16 id, then the value, except
    // that a full-only attribute written in short form has none.
    void Write(TmyNdrOut& out, bool full) const;
    // Fails on a kind above 5, on short input, and on a full-only attribute
    // in the short form (its value is then marked absent).
    bool Read(TmyNdrIn& in, bool full);

private:
    std::uint8_t kind_;
    std::uint16_t id_;
    bool fullOnly_;
    bool present_;
    std::string text_;
    TmyOctets octets_;
    std::uint32_t number_;
};

#endif
