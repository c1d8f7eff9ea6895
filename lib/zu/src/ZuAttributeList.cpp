#include "ZuAttributeList.h"

#include <unordered_map>

#include "TmyIdHash.h"
#include "TmyNdr.h"
#include "ZuNamedAttribute.h"

ZuAttributeList::ZuAttributeList(const ZuAttributeList& other) : TmyObject() { *this = other; }

ZuAttributeList& ZuAttributeList::operator=(const ZuAttributeList& other) {
    if (this == &other) return *this;
    list_.Clear();
    TmyListIter it;
    for (other.list_.Begin(&it); it.Current(); it.Next()) {
        Merge(*static_cast<ZuNamedAttribute*>(it.Current()));
    }
    return *this;
}

ZuNamedAttribute* ZuAttributeList::Find(std::uint16_t id) const {
    TmyListIter it;
    for (list_.Begin(&it); it.Current(); it.Next()) {
        ZuNamedAttribute* attribute = static_cast<ZuNamedAttribute*>(it.Current());
        if (attribute->GetId() == id) return attribute;
    }
    return nullptr;
}

ZuNamedAttribute* ZuAttributeList::Take(std::uint16_t id) {
    ZuNamedAttribute* attribute = Find(id);
    if (attribute) list_.Remove(attribute);
    return attribute;
}

bool ZuAttributeList::Delete(std::uint16_t id) {
    ZuNamedAttribute* attribute = Find(id);
    if (!attribute) return false;
    list_.Delete(attribute);
    return true;
}

void ZuAttributeList::Merge(const ZuNamedAttribute& attribute) {
    if (ZuNamedAttribute* existing = Find(attribute.GetId())) {
        *existing = attribute;
    } else {
        list_.Append(new ZuNamedAttribute(attribute));
    }
}

void ZuAttributeList::Write(TmyNdrOut& out, bool full) const {
    out.PutU16(std::uint16_t(list_.Count()), 1);
    TmyListIter it;
    for (list_.Begin(&it); it.Current(); it.Next()) {
        static_cast<ZuNamedAttribute*>(it.Current())->Write(out, full);
    }
}

bool ZuAttributeList::Read(TmyNdrIn& in, bool full) {
    std::uint16_t count = 0;
    if (!in.GetU16(&count, 1)) return false;
    // An index by id keeps merging a long list linear; the count comes from
    // the wire, so nothing is sized from it: every attribute is read before
    // it is kept, and a count larger than the input only fails the read.
    std::unordered_map<std::uint32_t, ZuNamedAttribute*, TmyIdHash> byId;
    TmyListIter it;
    for (list_.Begin(&it); it.Current(); it.Next()) {
        ZuNamedAttribute* held = static_cast<ZuNamedAttribute*>(it.Current());
        byId.emplace(held->GetId(), held);
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        ZuNamedAttribute attribute;
        if (!attribute.Read(in, full)) return false;
        auto found = byId.find(attribute.GetId());
        if (found != byId.end()) {
            *found->second = attribute;
        } else {
            ZuNamedAttribute* copy = new ZuNamedAttribute(attribute);
            list_.Append(copy);
            byId.emplace(copy->GetId(), copy);
        }
    }
    return true;
}
