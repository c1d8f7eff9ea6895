#ifndef ZU_ATTRIBUTE_LIST_H
#define ZU_ATTRIBUTE_LIST_H

#include <cstdint>
#include <memory>

#include "TmyList.h"

class TmyNdrIn;
class TmyNdrOut;
class ZuNamedAttribute;

// The attributes of a body, in the order they were first stored; owns them.
// A peer chooses how many a body holds (up to a u16 count) and their ids:
// past a few attributes an index by id finds each one, so that reading,
// copying, setting and removing them costs in line with the list, however
// long it is.
class ZuAttributeList : public TmyObject {
public:
    ZuAttributeList();
    ZuAttributeList(const ZuAttributeList& other);
    ZuAttributeList& operator=(const ZuAttributeList& other);
    ~ZuAttributeList() override;

    ZuNamedAttribute* Find(std::uint16_t id) const;
    // Unlinks the attribute and hands it to the caller; null when absent.
    ZuNamedAttribute* Take(std::uint16_t id);
    bool Delete(std::uint16_t id);
    // Overwrites the attribute with the same id, or appends a copy.
    void Merge(const ZuNamedAttribute& attribute);
    void Clear();

    std::uint32_t Count() const { return list_.Count(); }
    const TmyList& GetList() const { return list_; }

    // u16 count, then each attribute in list order.
    void Write(TmyNdrOut& out, bool full) const;
    // u16 count, then each attribute merged into this list: attributes the
    // input does not mention stay.
    bool Read(TmyNdrIn& in, bool full);

private:
    class Index;
    // Where the attribute with the id stands in the list; false when none.
    bool Locate(std::uint16_t id, TmyListIter* at) const;
    // Links the attribute (whose id the list lacks) at the tail.
    void Append(ZuNamedAttribute* attribute);
    // Appends copies of the other list's attributes, whose ids are unique.
    void AppendCopies(const ZuAttributeList& other);
    void BuildIndex(std::uint32_t expected);

    TmyList list_;
    std::unique_ptr<Index> index_;  // null while the list is short
};

#endif
