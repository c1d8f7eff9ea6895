#ifndef ZU_PERSON_RECORD_H
#define ZU_PERSON_RECORD_H

#include <cstdint>
#include <string>

#include "TmyObject.h"

class TmyNdrIn;
class TmyNdrOut;

// The sender of a whisper or a member message.
class ZuPersonRecord : public TmyObject {
public:
    ZuPersonRecord();
    // The own bit is added when the id is the local person's.
    ZuPersonRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId = 0);

    void Write(TmyNdrOut& out) const;

    std::uint32_t GetId() const { return id_; }
    std::uint32_t GetType() const { return type_; }
    const std::string& GetName() const { return name_; }
    std::uint8_t GetCommunity() const { return community_; }
    std::uint32_t GetAddress() const { return address_; }

private:
    std::uint32_t id_;
    std::uint32_t type_;
    std::string name_;
    std::uint8_t community_;
    std::uint32_t address_;
};

// An object the server announces to the whole session (moderation, event
// services, ...): id, type word, a value and an IPv4 address as stored.
class ZuServiceRecord : public TmyObject {
public:
    ZuServiceRecord() : id_(0), type_(0), value_(0), address_(0) {}
    ZuServiceRecord(TmyNdrIn& in, bool* ok);

    void Write(TmyNdrOut& out) const;

    std::uint32_t GetId() const { return id_; }
    std::uint32_t GetType() const { return type_; }
    std::uint32_t GetValue() const { return value_; }
    std::uint32_t GetAddress() const { return address_; }

private:
    std::uint32_t id_;
    std::uint32_t type_;
    std::uint32_t value_;
    std::uint32_t address_;
};

#endif
