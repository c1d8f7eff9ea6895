#ifndef ZU_OBJECT_TYPE_H
#define ZU_OBJECT_TYPE_H

#include <cstdint>

class TmyNdrIn;

// The type word of a world object: one class bit among bits 8 to 15 (person,
// group, place area, place, ...), the own bit 0x80 for the local user's
// objects, and a subtype in the low bits. Only the low 16 bits travel.
enum ZuTypeBits : std::uint32_t {
    ZuTypeOwn = 0x080,
    ZuTypePerson = 0x100,
    ZuTypeGroup = 0x200,
    ZuTypeArea = 0x400,
    ZuTypePlace = 0x800,
    ZuTypeContainers = 0xe00,
    ZuTypeOpenArea = 1024,
    ZuTypeOutsideArea = 1025,
    ZuTypePlainPlace = 2050,
    ZuTypeAudiencePlace = 2049
};

bool IsValidType(std::uint32_t type);
bool IsOwnPersonType(std::uint32_t type);
bool IsOtherPersonType(std::uint32_t type);
bool IsModeratorType(std::uint32_t type);
bool IsOwnPlaceType(std::uint32_t type);
// Places whose records carry an extra instance byte.
bool IsPlaceKind840(std::uint32_t type);
// Private rooms.
bool IsPlaceKind820(std::uint32_t type);
bool IsPlainPlaceType(std::uint32_t type);
std::uint32_t ClearOwnBit(std::uint32_t type);

// Reads a u16 type word; fails on short input and on a word that is not
// valid (not exactly one class bit).
bool ReadTypeWord(TmyNdrIn& in, std::uint32_t* type);

#endif
