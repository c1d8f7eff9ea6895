#ifndef ZU_ATTRIBUTE_SET_H
#define ZU_ATTRIBUTE_SET_H

#include <cstdint>
#include <string>

#include "TmyObject.h"
#include "ZuAttributeList.h"
#include "ZuSharedAttributes.h"

class TmyNdrIn;
class TmyNdrOut;
class TmyOctets;
class ZuNamedAttribute;

// The body of a world object: its name, its attributes and its shared data.
// Copies of a body share one shared data record.
class ZuAttributeSet : public TmyObject {
public:
    ZuAttributeSet() : fetchPending_(0) {}
    ZuAttributeSet(const ZuAttributeSet& other);
    // Takes the other's attributes (they keep their addresses) and shares
    // its shared data record.
    ZuAttributeSet(ZuAttributeSet&& other) noexcept;
    ZuAttributeSet& operator=(const ZuAttributeSet&) = delete;
    ~ZuAttributeSet() override {}

    // Bool full, string name, shared data, attribute list (the last two in
    // the form the bool names).
    virtual void Write(TmyNdrOut& out, bool full) const;
    // Reads the leading bool and uses it for the rest; the attributes are
    // merged into those already held.
    virtual bool Read(TmyNdrIn& in);

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    ZuNamedAttribute* FindAttribute(std::uint16_t id) const { return attributes_.Find(id); }
    // Replaces the attribute with the same id (copying the old one into
    // copyOut first when given).
    void StoreAttribute(const ZuNamedAttribute& attribute, ZuNamedAttribute* copyOut = nullptr);
    bool RemoveAttributeById(std::uint16_t id) { return attributes_.Delete(id); }
    ZuNamedAttribute* TakeAttribute(std::uint16_t id) { return attributes_.Take(id); }
    ZuAttributeList& GetAttributes() { return attributes_; }
    const ZuAttributeList& GetAttributes() const { return attributes_; }

    // Shared data.
    bool HasSharedData() const { return shared_->IsOffered(); }
    bool HasDataHeld() const { return shared_->GetData() != nullptr; }
    TmyOctets* GetSharedData() const { return shared_->GetData(); }
    void SetSharedData(std::unique_ptr<TmyOctets> data);
    std::unique_ptr<TmyOctets> TakeSharedData(std::unique_ptr<TmyOctets> data);
    std::uint8_t GetVersion() const { return shared_->GetVersion(); }
    void SetVersion(std::uint8_t version) { shared_->SetVersion(version); }
    void SetOffered(bool offered) { shared_->SetOffered(offered); }
    std::uint32_t GetFetchPending() const { return fetchPending_; }
    void SetFetchPending(std::uint32_t pending) { fetchPending_ = pending; }
    const ZuSharedAttributesRef& GetShared() const { return shared_; }
    void ShareRecord(const ZuSharedAttributesRef& record) { shared_ = record; }

private:
    std::string name_;
    std::uint32_t fetchPending_;
    ZuSharedAttributesRef shared_;
    ZuAttributeList attributes_;
};

// A person's body: three identity texts, a fourth text and the IPv4 address
// (kept in network byte order, as it travels).
class ZuPersonAttributeSet : public ZuAttributeSet {
public:
    ZuPersonAttributeSet() : address_(0) {}
    ZuPersonAttributeSet(const ZuPersonAttributeSet& other) = default;

    void Write(TmyNdrOut& out, bool full) const override;
    bool Read(TmyNdrIn& in) override;

    const std::string& GetFullName() const { return fullName_; }
    const std::string& GetLocation() const { return location_; }
    const std::string& GetEmail() const { return email_; }
    const std::string& GetFourthText() const { return fourth_; }
    std::uint32_t GetAddress() const { return address_; }
    void SetFullName(const std::string& text) { fullName_ = text; }
    void SetLocation(const std::string& text) { location_ = text; }
    void SetEmail(const std::string& text) { email_ = text; }
    void SetFourthText(const std::string& text) { fourth_ = text; }
    void SetAddress(std::uint32_t networkOrder) { address_ = networkOrder; }

private:
    std::string fullName_;
    std::string location_;
    std::string email_;
    std::string fourth_;
    std::uint32_t address_;
};

// A group's body: the number of slots and the group flags.
class ZuGroupAttributeSet : public ZuAttributeSet {
public:
    enum : std::uint16_t {
        DissolveWhenEmpty = 0x01,
        DissolveWhenOneLeft = 0x02,
        DissolveWhenLeaderLeaves = 0x04,
        PlaceBody = 0x08,
        MayHaveLeader = 0x10
    };

    explicit ZuGroupAttributeSet(std::uint16_t capacity = 0) : capacity_(capacity), flags_(0) {}
    ZuGroupAttributeSet(const ZuGroupAttributeSet& other) = default;
    ZuGroupAttributeSet(ZuGroupAttributeSet&& other) noexcept = default;

    void Write(TmyNdrOut& out, bool full) const override;
    bool Read(TmyNdrIn& in) override;

    std::uint16_t GetCapacity() const { return capacity_; }
    void SetCapacity(std::uint16_t capacity) { capacity_ = capacity; }
    std::uint16_t GetFlags() const { return flags_; }
    void SetFlags(std::uint16_t flags) { flags_ = flags; }
    bool HasFlag(std::uint16_t flag) const { return (flags_ & flag) != 0; }
    void SetFlag1() { flags_ |= DissolveWhenEmpty; }
    void SetFlag2() { flags_ |= DissolveWhenOneLeft; }
    void SetFlag4() { flags_ |= DissolveWhenLeaderLeaves; }
    void SetFlag8() { flags_ |= PlaceBody; }

private:
    std::uint16_t capacity_;
    std::uint16_t flags_;
};

#endif
