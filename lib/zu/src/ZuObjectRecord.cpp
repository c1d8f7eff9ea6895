/*
 * Decodes and encodes trees of person and container records, and the flat record of a located
 * person. ReadRecord takes the common head, then branches on the type: a person ends with its
 * identity fields, a container goes on with its limits, its children by recursion and, for some
 * places, an instance byte. Each Write must emit the same fields in the same order as its reader.
 * A failed read stops midway and leaves the record partly filled, so the object is usable only
 * when ok comes back true.
 */
#include "ZuObjectRecord.h"

#include "TmyNdr.h"
#include "ZuObjectType.h"

ZuObjectRecord::ZuObjectRecord(std::uint32_t type)
    : id_(0),
      type_(type),
      flag_(false),
      community_(1),
      address_(0),
      capacity_(0),
      population_(0),
      value_(0),
      instance_(0) {}

ZuObjectRecord::ZuObjectRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId) : ZuObjectRecord() {
    *ok = ReadRecord(in, localId, 1);
}

ZuObjectRecord::ZuObjectRecord(const ZuObjectRecord& other)
    : TmyObject(),
      id_(other.id_),
      type_(other.type_),
      flag_(other.flag_),
      name_(other.name_),
      key_(other.key_),
      attributes_(other.attributes_),
      community_(other.community_),
      fullName_(other.fullName_),
      location_(other.location_),
      email_(other.email_),
      address_(other.address_),
      capacity_(other.capacity_),
      population_(other.population_),
      value_(other.value_),
      instance_(other.instance_) {
    // Children are copied recursively, so the copy shares no child record with the source. The
    // cast relies on the list holding nothing but ZuObjectRecord.
    TmyListIter it;
    for (other.children_.Begin(&it); it.Current(); it.Next()) {
        children_.Append(new ZuObjectRecord(*static_cast<ZuObjectRecord*>(it.Current())));
    }
}

void ZuObjectRecord::MarkOwn(std::uint32_t localId) {
    // A localId of 0, the default, marks nothing, even on a record whose id is 0. A match turns
    // type 0x101 into 0x181.
    if (localId != 0 && id_ == localId) type_ |= ZuTypeOwn;
}

bool ZuObjectRecord::ReadRecord(TmyNdrIn& in, std::uint32_t localId, int depth) {
    if (depth > MaxDepth) return false;
    if (!in.GetU32(&id_, 1) || !ReadTypeWord(in, &type_)) return false;
    bool person = (type_ & ZuTypePerson) != 0;
    // ReadTypeWord accepts any single class bit; one that is neither person nor container, such as
    // 0x1000, stops here.
    if (!person && !(type_ & ZuTypeContainers)) return false;
    MarkOwn(localId);
    if (!in.GetBool(&flag_) || !in.GetString(&name_) || !key_.Read(in) || !attributes_.Read(in, false)) return false;
    if (person) {
        return in.GetU8(&community_) && in.GetString(&fullName_) && in.GetString(&location_) &&
               in.GetString(&email_) && in.GetBytes(4, &address_);
    }
    std::uint16_t capacity = 0;
    std::uint32_t childCount = 0;
    if (!in.GetU16(&capacity, 1) || !in.GetU32(&population_, 1) || !in.GetU32(&value_, 1) ||
        !in.GetU32(&childCount, 1)) {
        return false;
    }
    // The outside area has no capacity: it takes everybody.
    capacity_ = (type_ == ZuTypeOutsideArea) ? 0xffffffffu : capacity;
    // Population must lie between child count and capacity: capacity 10 with population 3 and 4
    // children fails. The 16-bit capacity thereby also caps both counts at 65535, except in the
    // outside area.
    if (capacity_ < population_ || population_ < childCount) return false;
    // Children are read one by one; nothing is sized from the count.
    for (std::uint32_t i = 0; i < childCount; ++i) {
        ZuObjectRecord* child = new ZuObjectRecord();
        // The child joins the list before it is read, so on failure its parent still holds it.
        children_.Append(child);
        if (!child->ReadRecord(in, localId, depth + 1)) return false;
    }
    if (IsPlaceKind840(type_)) {
        if (!in.GetU8(&instance_) || instance_ == 0) return false;
    }
    return true;
}

void ZuObjectRecord::Write(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    out.PutU16(std::uint16_t(type_), 1);
    out.PutBool(flag_);
    out.PutString(name_);
    key_.Write(out);
    attributes_.Write(out, false);
    if (type_ & ZuTypePerson) {
        out.PutU8(community_);
        out.PutString(fullName_);
        out.PutString(location_);
        out.PutString(email_);
        out.PutBytes(4, &address_);
        return;
    }
    // An outside area's 0xffffffff is cut to 0xffff here; reading restores it from the type.
    out.PutU16(std::uint16_t(capacity_), 1);
    out.PutU32(population_, 1);
    out.PutU32(value_, 1);
    out.PutU32(children_.Count(), 1);
    TmyListIter it;
    for (children_.Begin(&it); it.Current(); it.Next()) static_cast<ZuObjectRecord*>(it.Current())->Write(out);
    if (IsPlaceKind840(type_)) out.PutU8(instance_);
}

ZuLocationRecord::ZuLocationRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId)
    : ZuObjectRecord(), placeType_(0), placeInstance_(0), placeId_(0), groupType_(0), groupFlag_(false) {
    *ok = ReadLocation(in);
    MarkOwn(localId);
}

// Unlike ReadRecord, this layout has no key and puts the attributes last, so key_ keeps its
// default.
bool ZuLocationRecord::ReadLocation(TmyNdrIn& in) {
    if (!in.GetU32(&id_, 1) || !ReadTypeWord(in, &type_) || !(type_ & ZuTypePerson)) return false;
    if (!in.GetBool(&flag_) || !in.GetString(&name_) || !in.GetU8(&community_) || !in.GetString(&fullName_) ||
        !in.GetString(&location_) || !in.GetString(&email_) || !in.GetBytes(4, &address_) ||
        !in.GetString(&placeAddress_) || !in.GetString(&placeTitle_)) {
        return false;
    }
    if (!ReadTypeWord(in, &placeType_) || !(placeType_ & ZuTypePlace)) return false;
    if (IsPlaceKind840(placeType_) && !in.GetU8(&placeInstance_)) return false;
    if (!in.GetU32(&placeId_, 1) || !in.GetString(&groupName_)) return false;
    if (!ReadTypeWord(in, &groupType_) || !(groupType_ & ZuTypeContainers)) return false;
    return in.GetBool(&groupFlag_) && attributes_.Read(in, false);
}

void ZuLocationRecord::Write(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    out.PutU16(std::uint16_t(type_), 1);
    out.PutBool(flag_);
    out.PutString(name_);
    out.PutU8(community_);
    out.PutString(fullName_);
    out.PutString(location_);
    out.PutString(email_);
    out.PutBytes(4, &address_);
    out.PutString(placeAddress_);
    out.PutString(placeTitle_);
    out.PutU16(std::uint16_t(placeType_), 1);
    // The byte exists only for these places. Reader and writer must test the same type bits, or
    // every later field shifts.
    if (IsPlaceKind840(placeType_)) out.PutU8(placeInstance_);
    out.PutU32(placeId_, 1);
    out.PutString(groupName_);
    out.PutU16(std::uint16_t(groupType_), 1);
    out.PutBool(groupFlag_);
    attributes_.Write(out, false);
}
