/*
 * Classifies type words by their class, own and subtype bits, and admits only well-formed ones
 * from the stream.
 */
#include "ZuObjectType.h"

#include "TmyNdr.h"

namespace {
bool HasBits(std::uint32_t type, std::uint32_t bits) { return (type & bits) == bits; }
}  // namespace

bool IsValidType(std::uint32_t type) {
    std::uint32_t classBits = type & 0xff00;
    // Exactly one class bit passes: 0x300 & 0x2ff leaves 0x200, so two classes fail, while 0x100 &
    // 0xff leaves 0.
    return classBits != 0 && (classBits & (classBits - 1)) == 0;
}

bool IsOwnPersonType(std::uint32_t type) { return HasBits(type, ZuTypePerson | ZuTypeOwn); }

bool IsOtherPersonType(std::uint32_t type) {
    return (type & ZuTypePerson) != 0 && (type & ZuTypeOwn) == 0;
}

bool IsModeratorType(std::uint32_t type) {
    // The mask drops the own bit, so 0x110 and 0x190 both give subtype 16, a moderator.
    std::uint32_t subtype = type & 0x7f;
    return (type & ZuTypePerson) != 0 && subtype > 15 && subtype < 32;
}

bool IsOwnPlaceType(std::uint32_t type) { return HasBits(type, ZuTypePlace | ZuTypeOwn); }
bool IsPlaceKind840(std::uint32_t type) { return HasBits(type, 0x840); }
bool IsPlaceKind820(std::uint32_t type) { return HasBits(type, 0x820); }

bool IsPlainPlaceType(std::uint32_t type) {
    return (type & ZuTypePlace) != 0 && (type & 0x20) == 0;
}

std::uint32_t ClearOwnBit(std::uint32_t type) { return type & ~std::uint32_t(ZuTypeOwn); }

bool ReadTypeWord(TmyNdrIn& in, std::uint32_t* type) {
    std::uint16_t word = 0;
    // On failure *type keeps its old value.
    if (!in.GetU16(&word, 1) || !IsValidType(word)) return false;
    *type = word;
    return true;
}
