#ifndef ZU_OBJECT_ADDRESS_H
#define ZU_OBJECT_ADDRESS_H

#include <cstdint>
#include <string>

#include "TmyObject.h"

class TmyNdrIn;
class TmyNdrOut;
class ZuPerson;

// Member names are compared and sent in a canonical form: every white-space
// character removed and the ASCII letters A to Z lowered; other bytes stay.
std::string ZuNormalizeName(const std::string& name);

// A community given by number or by name.
class ZuCommunityRef : public TmyObject {
public:
    explicit ZuCommunityRef(std::uint8_t number = 1) : isNumber_(true), number_(number) {}
    ZuCommunityRef(const ZuCommunityRef& other) = default;
    ZuCommunityRef& operator=(const ZuCommunityRef& other) = default;

    void SetNumber(std::uint8_t number);
    // A named community; the number becomes 1.
    void SetName(const std::string& name);
    bool IsNumber() const { return isNumber_; }
    std::uint8_t GetNumber() const { return number_; }
    const std::string& GetName() const { return name_; }

    // Bool is-number, then the byte or the string.
    void Write(TmyNdrOut& out) const;
    bool Read(TmyNdrIn& in);

private:
    bool isNumber_;
    std::uint8_t number_;
    std::string name_;
};

// The word with its low byte replaced by the reference's number.
std::uint32_t MergeCommunityNumber(std::uint32_t word, const ZuCommunityRef& reference);

// A person named by name and community number (one byte on the wire).
class ZuObjectAddress : public TmyObject {
public:
    ZuObjectAddress(const std::string& name, std::uint32_t number, bool normalize);
    // The person's body name and community.
    ZuObjectAddress(const ZuPerson& person, bool normalize);
    ZuObjectAddress(const ZuObjectAddress& other, bool normalize);
    ZuObjectAddress(TmyNdrIn& in, bool* ok, bool normalize);

    void Write(TmyNdrOut& out) const;

    const std::string& GetName() const { return name_; }
    std::uint32_t GetNumber() const { return number_; }

private:
    std::string name_;
    std::uint32_t number_;
};

#endif
