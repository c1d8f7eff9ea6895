/*
 * Brings member names and community references into the form they are compared and sent in. An
 * address built from parts, from a person or from a stream ends as a name and a number, the name
 * normalized on request. A community reference is a choice between number and name, and its two
 * setters keep the tag, number and name in step.
 */
#include "ZuObjectAddress.h"

#include <cctype>

#include "TmyNdr.h"
#include "ZuMemberName.h"
#include "ZuPerson.h"

std::string ZuNormalizeName(const std::string& name) {
    std::string normal;
    for (char c : name) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) continue;
        normal += ZuFoldNameByte(c);
    }
    return normal;
}

void ZuCommunityRef::SetNumber(std::uint8_t number) {
    isNumber_ = true;
    number_ = number;
    name_.clear();
}

void ZuCommunityRef::SetName(const std::string& name) {
    isNumber_ = false;
    number_ = 1;
    name_ = name;
}

void ZuCommunityRef::Write(TmyNdrOut& out) const {
    out.PutBool(isNumber_);
    if (isNumber_) {
        out.PutU8(number_);
    } else {
        out.PutString(name_);
    }
}

// Values land in locals first, so short input leaves the reference as it was.
bool ZuCommunityRef::Read(TmyNdrIn& in) {
    bool isNumber = false;
    if (!in.GetBool(&isNumber)) return false;
    if (isNumber) {
        std::uint8_t number = 0;
        if (!in.GetU8(&number)) return false;
        SetNumber(number);
        return true;
    }
    std::string name;
    if (!in.GetString(&name)) return false;
    SetName(name);
    return true;
}

// A named reference counts as 1 here: word 0x1234 becomes 0x1201, while number 5 gives 0x1205.
std::uint32_t MergeCommunityNumber(std::uint32_t word, const ZuCommunityRef& reference) {
    return (word & ~0xffu) | reference.GetNumber();
}

ZuObjectAddress::ZuObjectAddress(const std::string& name, std::uint32_t number, bool normalize)
    : name_(normalize ? ZuNormalizeName(name) : name), number_(number) {}

ZuObjectAddress::ZuObjectAddress(const ZuPerson& person, bool normalize)
    : ZuObjectAddress(person.GetBodyName(), person.GetCommunity(), normalize) {}

ZuObjectAddress::ZuObjectAddress(const ZuObjectAddress& other, bool normalize)
    : ZuObjectAddress(other.name_, other.number_, normalize) {}

ZuObjectAddress::ZuObjectAddress(TmyNdrIn& in, bool* ok, bool normalize) : number_(0) {
    std::uint8_t number = 0;
    *ok = in.GetString(&name_) && in.GetU8(&number);
    number_ = number;
    if (normalize) name_ = ZuNormalizeName(name_);
}

void ZuObjectAddress::Write(TmyNdrOut& out) const {
    out.PutString(name_);
    // Only the low byte travels: 258 goes out as 2.
    out.PutU8(std::uint8_t(number_));
}
