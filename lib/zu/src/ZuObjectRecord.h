#ifndef ZU_OBJECT_RECORD_H
#define ZU_OBJECT_RECORD_H

#include <cstdint>
#include <string>

#include "TmyList.h"
#include "ZuAttributeList.h"
#include "ZuKey.h"

class TmyNdrIn;
class TmyNdrOut;

// A self-contained snapshot of a person or a container as the server
// reports it (object information, locate results, the places directory),
// handed to the application unchanged. Containers own their child records.
class ZuObjectRecord : public TmyObject {
public:
    // Records nest at most this deep; deeper input is refused.
    enum { MaxDepth = 32 };

    explicit ZuObjectRecord(std::uint32_t type = 0);
    // Reads a record; ok tells success. The own bit is added to the type
    // when the id is the local person's.
    ZuObjectRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId = 0);
    ZuObjectRecord(const ZuObjectRecord& other);
    ZuObjectRecord& operator=(const ZuObjectRecord&) = delete;
    ~ZuObjectRecord() override {}

    void Write(TmyNdrOut& out) const;

    std::uint32_t GetId() const { return id_; }
    std::uint32_t GetType() const { return type_; }
    bool GetFlag() const { return flag_; }
    const std::string& GetName() const { return name_; }
    const ZuKey& GetKey() const { return key_; }
    const ZuAttributeList& GetAttributes() const { return attributes_; }
    std::uint8_t GetCommunity() const { return community_; }
    const std::string& GetFullName() const { return fullName_; }
    const std::string& GetLocation() const { return location_; }
    const std::string& GetEmail() const { return email_; }
    // IPv4 address in network byte order, as it travelled.
    std::uint32_t GetAddress() const { return address_; }
    // 0xffff for the outside area, whatever the server wrote.
    std::uint16_t GetCapacity() const { return std::uint16_t(capacity_); }
    std::uint32_t GetPopulation() const { return population_; }
    std::uint32_t GetValue() const { return value_; }
    std::uint8_t GetInstance() const { return instance_; }
    const TmyList& GetChildren() const { return children_; }

protected:
    bool ReadRecord(TmyNdrIn& in, std::uint32_t localId, int depth);
    void MarkOwn(std::uint32_t localId);

    std::uint32_t id_;
    std::uint32_t type_;
    bool flag_;
    std::string name_;
    ZuKey key_;
    ZuAttributeList attributes_;
    std::uint8_t community_;
    std::string fullName_;
    std::string location_;
    std::string email_;
    std::uint32_t address_;
    std::uint32_t capacity_;
    std::uint32_t population_;
    std::uint32_t value_;
    std::uint8_t instance_;
    TmyList children_;
};

// A located person and where it stands: its place and its group.
class ZuLocationRecord : public ZuObjectRecord {
public:
    ZuLocationRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId = 0);
    ZuLocationRecord(const ZuLocationRecord& other) = default;

    void Write(TmyNdrOut& out) const;

    const std::string& GetPlaceAddress() const { return placeAddress_; }
    const std::string& GetPlaceTitle() const { return placeTitle_; }
    std::uint32_t GetPlaceType() const { return placeType_; }
    std::uint8_t GetPlaceInstance() const { return placeInstance_; }
    std::uint32_t GetPlaceId() const { return placeId_; }
    const std::string& GetGroupName() const { return groupName_; }
    std::uint32_t GetGroupType() const { return groupType_; }
    bool GetGroupFlag() const { return groupFlag_; }

private:
    bool ReadLocation(TmyNdrIn& in);

    std::string placeAddress_;
    std::string placeTitle_;
    std::uint32_t placeType_;
    std::uint8_t placeInstance_;
    std::uint32_t placeId_;
    std::string groupName_;
    std::uint32_t groupType_;
    bool groupFlag_;
};

#endif
