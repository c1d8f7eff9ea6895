#ifndef ZU_ATTRIBUTE_LIST_H
#define ZU_ATTRIBUTE_LIST_H

#include <cstdint>

#include "TmyList.h"

class TmyNdrIn;
class TmyNdrOut;
class ZuNamedAttribute;

// The attributes of a body, in the order they were first stored; owns them.
class ZuAttributeList : public TmyObject {
public:
    ZuAttributeList() {}
    ZuAttributeList(const ZuAttributeList& other);
    ZuAttributeList& operator=(const ZuAttributeList& other);

    ZuNamedAttribute* Find(std::uint16_t id) const;
    // Unlinks the attribute and hands it to the caller; null when absent.
    ZuNamedAttribute* Take(std::uint16_t id);
    bool Delete(std::uint16_t id);
    // Overwrites the attribute with the same id, or appends a copy.
    void Merge(const ZuNamedAttribute& attribute);
    void Clear() { list_.Clear(); }

    std::uint32_t Count() const { return list_.Count(); }
    const TmyList& GetList() const { return list_; }

    // u16 count, then each attribute in list order.
    void Write(TmyNdrOut& out, bool full) const;
    // u16 count, then each attribute merged into this list: attributes the
    // input does not mention stay.
    bool Read(TmyNdrIn& in, bool full);

private:
    TmyList list_;
};

#endif
