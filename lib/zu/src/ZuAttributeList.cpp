#include "ZuAttributeList.h"

#include <utility>

#include "TmyIdHash.h"
#include "TmyNdr.h"
#include "ZuNamedAttribute.h"

namespace {
// A list this short is walked: most bodies hold a handful of attributes,
// and a walk over them costs less than keeping an index.
const std::uint32_t kWalkedAtMost = 8;
}  // namespace

// The position of each attribute in the order by id: an open-addressed
// table (linear probing, at most half full) of eight-byte slots, so that an
// attribute costs no block of its own here and a long list's table stays
// small. A removal moves the entries after it back, so no probe stops
// short of its entry. The ids are the peer's choice, so they are hashed
// with the process's keys.
class ZuAttributeList::Index {
public:
    explicit Index(std::uint32_t expected) { Grow(expected); }

    // The position of the id, or kAbsent.
    std::uint32_t Find(std::uint16_t id) const {
        for (std::size_t i = Home(id); slots_[i].held; i = (i + 1) & mask_)
            if (slots_[i].id == id) return slots_[i].at;
        return kAbsent;
    }

    // The id must not be in the table yet.
    void Insert(std::uint16_t id, std::uint32_t at) {
        if (2 * (std::size_t(count_) + 1) > slots_.size()) Grow(count_ + 1);
        Place(id, at);
        ++count_;
    }

    void Erase(std::uint16_t id) {
        std::size_t hole = Home(id);
        while (slots_[hole].held && slots_[hole].id != id) hole = (hole + 1) & mask_;
        if (!slots_[hole].held) return;
        for (std::size_t next = (hole + 1) & mask_; slots_[next].held; next = (next + 1) & mask_) {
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

    static const std::uint32_t kAbsent = ~std::uint32_t(0);

private:
    struct Slot {
        std::uint32_t at = 0;
        std::uint16_t id = 0;
        bool held = false;
    };

    // Spread, not in runs: a run of ids would make one long probe here.
    std::size_t Home(std::uint16_t id) const { return TmyIdHashSpread(id) & mask_; }

    void Place(std::uint16_t id, std::uint32_t at) {
        std::size_t i = Home(id);
        while (slots_[i].held) i = (i + 1) & mask_;
        slots_[i].at = at;
        slots_[i].id = id;
        slots_[i].held = true;
    }

    void Grow(std::uint32_t atLeast) {
        std::size_t size = 16;
        while (size < 2 * std::size_t(atLeast)) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& slot : old)
            if (slot.held) Place(slot.id, slot.at);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::uint32_t count_ = 0;
};

ZuAttributeList::ZuAttributeList() {}

ZuAttributeList::ZuAttributeList(const ZuAttributeList& other) : TmyObject() { AppendCopies(other); }

ZuAttributeList::ZuAttributeList(ZuAttributeList&& other) noexcept
    : TmyObject(), order_(std::move(other.order_)), count_(other.count_), index_(std::move(other.index_)) {
    other.order_.clear();
    other.count_ = 0;
}

ZuAttributeList::~ZuAttributeList() {}

ZuAttributeList& ZuAttributeList::operator=(const ZuAttributeList& other) {
    if (this == &other) return *this;
    Clear();
    AppendCopies(other);
    return *this;
}

ZuAttributeList& ZuAttributeList::operator=(ZuAttributeList&& other) noexcept {
    if (this == &other) return *this;
    order_ = std::move(other.order_);
    count_ = other.count_;
    index_ = std::move(other.index_);
    other.order_.clear();
    other.count_ = 0;
    return *this;
}

void ZuAttributeList::AppendCopies(const ZuAttributeList& other) {
    // The other's ids are unique: each copy is appended, never looked for,
    // and the order and the index are sized once.
    order_.reserve(order_.size() + other.count_);
    if (order_.empty() && other.index_ && other.order_.size() == other.count_) {
        // Copies of a list without gaps stand where the originals do, so
        // the index is the other's as it is.
        for (const std::unique_ptr<ZuNamedAttribute>& attribute : other.order_)
            order_.emplace_back(new ZuNamedAttribute(*attribute));
        count_ = other.count_;
        index_.reset(new Index(*other.index_));
        return;
    }
    if (!index_ && count_ + other.count_ > kWalkedAtMost) BuildIndex(count_ + other.count_);
    other.ForEach([this](const ZuNamedAttribute& attribute) { Append(new ZuNamedAttribute(attribute)); });
}

void ZuAttributeList::BuildIndex(std::uint32_t expected) {
    Compact();
    index_.reset(new Index(expected));
    for (std::uint32_t at = 0; at < order_.size(); ++at) index_->Insert(order_[at]->GetId(), at);
}

void ZuAttributeList::Compact() {
    if (order_.size() == count_) return;
    std::size_t kept = 0;
    for (std::unique_ptr<ZuNamedAttribute>& attribute : order_)
        if (attribute) order_[kept++] = std::move(attribute);
    order_.resize(kept);
}

void ZuAttributeList::Append(ZuNamedAttribute* attribute) {
    order_.emplace_back(attribute);
    ++count_;
    if (!index_) {
        // Once built the index stays, also when the list shrinks again: a
        // list that keeps crossing the line does not rebuild it each time.
        if (count_ > kWalkedAtMost) BuildIndex(count_);
        return;
    }
    index_->Insert(attribute->GetId(), std::uint32_t(order_.size() - 1));
}

bool ZuAttributeList::Locate(std::uint16_t id, std::uint32_t* at) const {
    if (index_) {
        *at = index_->Find(id);
        return *at != Index::kAbsent;
    }
    for (*at = 0; *at < order_.size(); ++*at)
        if (order_[*at]->GetId() == id) return true;
    return false;
}

ZuNamedAttribute* ZuAttributeList::Find(std::uint16_t id) const {
    std::uint32_t at = 0;
    return Locate(id, &at) ? order_[at].get() : nullptr;
}

ZuNamedAttribute* ZuAttributeList::Take(std::uint16_t id) {
    std::uint32_t at = 0;
    if (!Locate(id, &at)) return nullptr;
    ZuNamedAttribute* attribute = order_[at].release();
    --count_;
    if (!index_) {
        order_.erase(order_.begin() + at);
        return attribute;
    }
    // A gap stays where the attribute stood, so no position after it
    // changes; once the gaps outnumber the attributes they are closed and
    // the index is made again, which the removals since have paid for.
    index_->Erase(id);
    if (order_.size() > 2 * std::size_t(count_) + kWalkedAtMost) BuildIndex(count_);
    return attribute;
}

bool ZuAttributeList::Delete(std::uint16_t id) {
    std::unique_ptr<ZuNamedAttribute> attribute(Take(id));
    return attribute != nullptr;
}

void ZuAttributeList::Merge(const ZuNamedAttribute& attribute) {
    if (ZuNamedAttribute* existing = Find(attribute.GetId())) {
        *existing = attribute;
    } else if (count_ < kMaxCount) {
        // A new one past the count the list can write is refused.
        Append(new ZuNamedAttribute(attribute));
    }
}

void ZuAttributeList::Clear() {
    order_.clear();
    count_ = 0;
    index_.reset();
}

void ZuAttributeList::Write(TmyNdrOut& out, bool full) const {
    out.PutU16(std::uint16_t(count_), 1);
    ForEach([&out, full](const ZuNamedAttribute& attribute) { attribute.Write(out, full); });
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
        else if (count_ >= kMaxCount)
            return false;  // reads merged into one list would outgrow its count
        else
            Append(attribute.release());
    }
    return true;
}
