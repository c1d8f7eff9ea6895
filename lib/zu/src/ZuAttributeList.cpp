#include "ZuAttributeList.h"

#include <vector>

#include "TmyIdHash.h"
#include "TmyNdr.h"
#include "ZuNamedAttribute.h"

namespace {
// A list this short is walked: most bodies hold a handful of attributes,
// and a walk over them costs less than keeping an index.
const std::uint32_t kWalkedAtMost = 8;

ZuNamedAttribute* AttributeAt(const TmyListIter& at) { return static_cast<ZuNamedAttribute*>(at.Current()); }
}  // namespace

// The position of each attribute in the list by id: an open-addressed
// table (linear probing, at most half full), so that an attribute costs no
// allocation of its own here. A removal moves the entries after it back,
// so no probe stops short of its entry. The ids are the peer's choice, so
// they are hashed with the process's keys.
class ZuAttributeList::Index {
public:
    explicit Index(std::uint32_t expected) { Grow(expected); }

    TmyListIter* Find(std::uint16_t id) {
        for (std::size_t i = Home(id); slots_[i].at.Current(); i = (i + 1) & mask_)
            if (slots_[i].id == id) return &slots_[i].at;
        return nullptr;
    }

    // The id must not be in the table yet.
    void Insert(std::uint16_t id, const TmyListIter& at) {
        if (2 * (std::size_t(count_) + 1) > slots_.size()) Grow(count_ + 1);
        Place(id, at);
        ++count_;
    }

    void Erase(std::uint16_t id) {
        std::size_t hole = Home(id);
        while (slots_[hole].at.Current() && slots_[hole].id != id) hole = (hole + 1) & mask_;
        if (!slots_[hole].at.Current()) return;
        for (std::size_t next = (hole + 1) & mask_; slots_[next].at.Current(); next = (next + 1) & mask_) {
            // An entry whose home lies cyclically after the hole, up to
            // where it stands, is still reached from its home; any other
            // moves into the hole.
            const std::size_t home = Home(slots_[next].id);
            const bool reached = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (reached) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole] = Slot();
        --count_;
    }

private:
    struct Slot {
        TmyListIter at;  // at the end (null) while the slot is free
        std::uint16_t id = 0;
    };

    // Spread, not in runs: a run of ids would make one long probe here.
    std::size_t Home(std::uint16_t id) const { return TmyIdHashSpread(id) & mask_; }

    void Place(std::uint16_t id, const TmyListIter& at) {
        std::size_t i = Home(id);
        while (slots_[i].at.Current()) i = (i + 1) & mask_;
        slots_[i].at = at;
        slots_[i].id = id;
    }

    void Grow(std::uint32_t atLeast) {
        std::size_t size = 16;
        while (size < 2 * std::size_t(atLeast)) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& slot : old)
            if (slot.at.Current()) Place(slot.id, slot.at);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::uint32_t count_ = 0;
};

ZuAttributeList::ZuAttributeList() {}

ZuAttributeList::ZuAttributeList(const ZuAttributeList& other) : TmyObject() { AppendCopies(other); }

ZuAttributeList::~ZuAttributeList() {}

ZuAttributeList& ZuAttributeList::operator=(const ZuAttributeList& other) {
    if (this == &other) return *this;
    Clear();
    AppendCopies(other);
    return *this;
}

void ZuAttributeList::AppendCopies(const ZuAttributeList& other) {
    if (other.Count() > kWalkedAtMost) BuildIndex(other.Count());
    TmyListIter it;
    for (other.list_.Begin(&it); it.Current(); it.Next()) Append(new ZuNamedAttribute(*AttributeAt(it)));
}

void ZuAttributeList::BuildIndex(std::uint32_t expected) {
    index_.reset(new Index(expected));
    TmyListIter it;
    for (list_.Begin(&it); it.Current(); it.Next()) index_->Insert(AttributeAt(it)->GetId(), it);
}

void ZuAttributeList::Append(ZuNamedAttribute* attribute) {
    list_.Append(attribute);
    if (!index_) {
        // Once built the index stays, also when the list shrinks again: a
        // list that keeps crossing the line does not rebuild it each time.
        if (list_.Count() > kWalkedAtMost) BuildIndex(list_.Count());
        return;
    }
    TmyListIter last;
    list_.Last(&last);
    index_->Insert(attribute->GetId(), last);
}

bool ZuAttributeList::Locate(std::uint16_t id, TmyListIter* at) const {
    if (index_) {
        TmyListIter* found = index_->Find(id);
        if (found) *at = *found;
        return found != nullptr;
    }
    for (list_.Begin(at); at->Current(); at->Next())
        if (AttributeAt(*at)->GetId() == id) return true;
    return false;
}

ZuNamedAttribute* ZuAttributeList::Find(std::uint16_t id) const {
    TmyListIter at;
    return Locate(id, &at) ? AttributeAt(at) : nullptr;
}

ZuNamedAttribute* ZuAttributeList::Take(std::uint16_t id) {
    TmyListIter at;
    if (!Locate(id, &at)) return nullptr;
    if (index_) index_->Erase(id);
    return static_cast<ZuNamedAttribute*>(list_.RemoveAt(&at));
}

bool ZuAttributeList::Delete(std::uint16_t id) {
    ZuNamedAttribute* attribute = Take(id);
    delete attribute;
    return attribute != nullptr;
}

void ZuAttributeList::Merge(const ZuNamedAttribute& attribute) {
    if (ZuNamedAttribute* existing = Find(attribute.GetId())) {
        *existing = attribute;
    } else {
        Append(new ZuNamedAttribute(attribute));
    }
}

void ZuAttributeList::Clear() {
    list_.Clear();
    index_.reset();
}

void ZuAttributeList::Write(TmyNdrOut& out, bool full) const {
    out.PutU16(std::uint16_t(list_.Count()), 1);
    TmyListIter it;
    for (list_.Begin(&it); it.Current(); it.Next()) AttributeAt(it)->Write(out, full);
}

bool ZuAttributeList::Read(TmyNdrIn& in, bool full) {
    std::uint16_t count = 0;
    if (!in.GetU16(&count, 1)) return false;
    // The count comes from the wire, so nothing is sized from it: every
    // attribute is read before it is kept, and a count larger than the
    // input only fails the read.
    for (std::uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<ZuNamedAttribute> attribute(new ZuNamedAttribute());
        if (!attribute->Read(in, full)) return false;
        if (ZuNamedAttribute* existing = Find(attribute->GetId()))
            *existing = *attribute;
        else
            Append(attribute.release());
    }
    return true;
}
