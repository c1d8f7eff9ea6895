/*
 * Holds a tagged value and moves it to and from the wire stream, where the kind byte leads and
 * decides which fields follow. Constructors and setters leave unused numbers at 0xffff and unused
 * text empty, so equality can compare every field without a switch on the kind.
 */
#include "ZuKey.h"

#include "TmyNdr.h"

ZuKey::ZuKey() : kind_(None), first_(0xffff), second_(0xffff) {}

ZuKey::ZuKey(std::uint16_t number) : kind_(Number), first_(number), second_(0xffff) {}

ZuKey::ZuKey(std::uint16_t first, std::uint16_t second) : kind_(Pair), first_(first), second_(second) {}

ZuKey::ZuKey(const ZuKey& other)
    : TmyObject(), kind_(other.kind_), first_(other.first_), second_(other.second_), text_(other.text_) {}

ZuKey& ZuKey::operator=(const ZuKey& other) {
    kind_ = other.kind_;
    first_ = other.first_;
    second_ = other.second_;
    text_ = other.text_;
    return *this;
}

void ZuKey::SetNumber(std::uint16_t number) {
    // Clears what an earlier kind left: the pair (3, 7) set to 5 becomes 5 and 0xffff, equal to
    // ZuKey(5).
    Reset();
    kind_ = Number;
    first_ = number;
}

void ZuKey::SetText(const std::string& text) {
    Reset();
    kind_ = Text;
    text_ = text;
}

void ZuKey::Reset() {
    kind_ = None;
    first_ = 0xffff;
    second_ = 0xffff;
    text_.clear();
}

void ZuKey::Write(TmyNdrOut& out) const {
    out.PutU8(kind_);
    switch (kind_) {
    case Number:
        out.PutU16(first_, 1);
        break;
    case Pair:
        out.PutU16(first_, 1);
        out.PutU16(second_, 1);
        break;
    case Text:
        out.PutString(text_);
        break;
    default:
        break;
    }
}

bool ZuKey::Read(TmyNdrIn& in) {
    Reset();
    std::uint8_t kind = 0;
    if (!in.GetU8(&kind) || kind > Text) return false;
    switch (kind) {
    case Number:
        if (!in.GetU16(&first_, 1)) return false;
        break;
    case Pair:
        if (!in.GetU16(&first_, 1) || !in.GetU16(&second_, 1)) return false;
        break;
    case Text:
        if (!in.GetString(&text_)) return false;
        break;
    default:
        break;
    }
    // Stored only once the payload is in, so a key whose read fails partway still reports itself
    // empty.
    kind_ = kind;
    return true;
}

bool ZuKey::operator==(const ZuKey& other) const {
    return kind_ == other.kind_ && first_ == other.first_ && second_ == other.second_ && text_ == other.text_;
}
