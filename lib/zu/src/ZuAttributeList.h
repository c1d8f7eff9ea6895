#ifndef ZU_ATTRIBUTE_LIST_H
#define ZU_ATTRIBUTE_LIST_H

#include <cstdint>
#include <memory>
#include <vector>

#include "TmyObject.h"

class TmyNdrIn;
class TmyNdrOut;
class ZuNamedAttribute;

// The attributes of a body, in the order they were first stored; owns them.
// A peer chooses how many a body holds (up to a u16 count) and their ids:
// past a few attributes an index by id finds each one, so that reading,
// copying, setting and removing them costs in line with the list, however
// long it is. Each attribute is one block of its own (callers keep
// pointers to them and take them out); the order is an array of them, so
// that a long list costs no further block per attribute.
class ZuAttributeList : public TmyObject {
public:
    // The count is written in 16 bits: a list never holds more, so that
    // what it writes is what it holds. A new attribute past it is refused
    // (Merge keeps the list as it is, Read fails).
    enum { kMaxCount = 65535 };

    ZuAttributeList();
    ZuAttributeList(const ZuAttributeList& other);
    // Takes the other's attributes, which keep their addresses; the other
    // is left empty.
    ZuAttributeList(ZuAttributeList&& other) noexcept;
    ZuAttributeList& operator=(const ZuAttributeList& other);
    ZuAttributeList& operator=(ZuAttributeList&& other) noexcept;
    ~ZuAttributeList() override;

    ZuNamedAttribute* Find(std::uint16_t id) const;
    // Unlinks the attribute and hands it to the caller; null when absent.
    ZuNamedAttribute* Take(std::uint16_t id);
    bool Delete(std::uint16_t id);
    // Overwrites the attribute with the same id, or appends a copy.
    void Merge(const ZuNamedAttribute& attribute);
    void Clear();

    std::uint32_t Count() const { return count_; }
    // Calls visit(const ZuNamedAttribute&) for each attribute in list order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const std::unique_ptr<ZuNamedAttribute>& attribute : order_)
            if (attribute) visit(*attribute);
    }

    // u16 count, then each attribute in list order.
    void Write(TmyNdrOut& out, bool full) const;
    // u16 count, then each attribute merged into this list: attributes the
    // input does not mention stay.
    bool Read(TmyNdrIn& in, bool full);

private:
    class Index;
    // Where the attribute with the id stands in the order; false when none.
    bool Locate(std::uint16_t id, std::uint32_t* at) const;
    // Keeps the attribute (whose id the list lacks) at the tail.
    void Append(ZuNamedAttribute* attribute);
    // Appends copies of the other list's attributes, whose ids are unique.
    void AppendCopies(const ZuAttributeList& other);
    void BuildIndex(std::uint32_t expected);
    // Closes the gaps taken attributes left in the order.
    void Compact();

    // In list order; with an index, an attribute taken out leaves a gap
    // (null) until the gaps outnumber the attributes.
    std::vector<std::unique_ptr<ZuNamedAttribute>> order_;
    std::uint32_t count_ = 0;
    std::unique_ptr<Index> index_;  // null while the list is short
};

#endif
