/*
 * Holds one typed value under a u16 id and moves it to and from the wire. The kind decides which
 * store counts: text_, octets_, or number_, which the four numeric kinds share; the other stores
 * may keep old contents. Both sides must use the same full flag, because it decides whether a
 * value follows the id of a full-only attribute.
 */
#include "ZuNamedAttribute.h"

#include "TmyNdr.h"

ZuNamedAttribute::ZuNamedAttribute() : kind_(Text), id_(0), fullOnly_(false), present_(false), number_(0) {}

ZuNamedAttribute::ZuNamedAttribute(std::uint16_t id, const std::string& text)
    : kind_(Text), id_(id), fullOnly_(false), present_(true), text_(text), number_(0) {}

ZuNamedAttribute::ZuNamedAttribute(const ZuNamedAttribute& other)
    : TmyObject(),
      kind_(other.kind_),
      id_(other.id_),
      fullOnly_(other.fullOnly_),
      present_(other.present_),
      text_(other.text_),
      octets_(other.octets_),
      number_(other.number_) {}

ZuNamedAttribute& ZuNamedAttribute::operator=(const ZuNamedAttribute& other) {
    // Without this check, Assign would be handed a pointer to the very buffer it is replacing.
    if (this == &other) return *this;
    kind_ = other.kind_;
    id_ = other.id_;
    fullOnly_ = other.fullOnly_;
    present_ = other.present_;
    text_ = other.text_;
    octets_.Assign(other.octets_.Length(), other.octets_.Data());
    number_ = other.number_;
    return *this;
}

void ZuNamedAttribute::SetText(const std::string& text) {
    kind_ = Text;
    text_ = text;
    present_ = true;
}

void ZuNamedAttribute::SetOctets(std::uint32_t length, const void* data) {
    kind_ = Octets;
    octets_.Assign(length, data);
    present_ = true;
}

void ZuNamedAttribute::SetNumber(Kind kind, std::uint32_t value) {
    kind_ = kind;
    // Cutting the value here keeps GetNumber equal to what Write sends: 0x12345 becomes 0x2345 as
    // U16, 0x1ff becomes 0xff as Byte, and 7 becomes 1 as Bool.
    switch (kind) {
    case U16: value &= 0xffff; break;
    case Byte: value &= 0xff; break;
    case Bool: value = value ? 1 : 0; break;
    default: break;
    }
    number_ = value;
    present_ = true;
}

void ZuNamedAttribute::Write(TmyNdrOut& out, bool full) const {
    // The top bit carries the full-only mark beside the kind, so a full-only Bool is written as
    // 0x85.
    out.PutU8(std::uint8_t(kind_ | (fullOnly_ ? FullOnlyBit : 0)));
    out.PutU16(id_, 1);
    if (fullOnly_ && !full) return;
    switch (kind_) {
    case Text: out.PutString(text_); break;
    case Octets: out.PutOctets(octets_); break;
    case U32: out.PutU32(number_, 1); break;
    case U16: out.PutU16(std::uint16_t(number_), 1); break;
    case Byte: out.PutU8(std::uint8_t(number_)); break;
    case Bool: out.PutBool(number_ != 0); break;
    default: break;
    }
}

bool ZuNamedAttribute::Read(TmyNdrIn& in, bool full) {
    std::uint8_t kindByte = 0;
    if (!in.GetU8(&kindByte)) return false;
    std::uint8_t kind = kindByte & ~FullOnlyBit;
    // Checked before any member changes: 0x85 passes as kind 5, while 0x86 gives 6 and leaves the
    // attribute untouched.
    if (kind > MaxKind) return false;
    kind_ = kind;
    fullOnly_ = (kindByte & FullOnlyBit) != 0;
    // Cleared until the value is in, so a failure further down leaves HasValue false even though
    // the kind and the flag are already the new ones.
    present_ = false;
    if (!in.GetU16(&id_, 1)) return false;
    // The short form leaves the value of a full-only attribute out, so
    // nothing can be stored for it.
    if (fullOnly_ && !full) return false;
    switch (kind_) {
    case Text:
        if (!in.GetString(&text_)) return false;
        break;
    case Octets:
        if (!octets_.Read(in, 1)) return false;
        break;
    case U32:
        if (!in.GetU32(&number_, 1)) return false;
        break;
    case U16: {
        // Read at its wire width and then widened, so no upper bits of an earlier number_ survive.
        std::uint16_t value = 0;
        if (!in.GetU16(&value, 1)) return false;
        number_ = value;
        break;
    }
    case Byte: {
        std::uint8_t value = 0;
        if (!in.GetU8(&value)) return false;
        number_ = value;
        break;
    }
    case Bool: {
        bool value = false;
        if (!in.GetBool(&value)) return false;
        number_ = value ? 1 : 0;
        break;
    }
    default:
        return false;
    }
    present_ = true;
    return true;
}
