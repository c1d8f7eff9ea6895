/*
 * Reads and writes two small wire records, one for a person and one for an announced service; each
 * Write puts the fields in the order the reading constructor takes them, so both sides must change
 * together.
 */
#include "ZuPersonRecord.h"

#include "TmyNdr.h"
#include "ZuObjectType.h"

ZuPersonRecord::ZuPersonRecord() : id_(0), type_(ZuTypePerson), community_(1), address_(0) {}

ZuPersonRecord::ZuPersonRecord(TmyNdrIn& in, bool* ok, std::uint32_t localId) : ZuPersonRecord() {
    *ok = in.GetU32(&id_, 1) && ReadTypeWord(in, &type_) && (type_ & ZuTypePerson) && in.GetString(&name_) &&
          in.GetU8(&community_) && in.GetBytes(4, &address_);
    // With localId 0, the default, the type stays as it was read, even for a record whose id is 0.
    if (localId != 0 && id_ == localId) type_ |= ZuTypeOwn;
}

void ZuPersonRecord::Write(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    out.PutU16(std::uint16_t(type_), 1);
    out.PutString(name_);
    out.PutU8(community_);
    out.PutBytes(4, &address_);
}

ZuServiceRecord::ZuServiceRecord(TmyNdrIn& in, bool* ok) : ZuServiceRecord() {
    *ok = in.GetU32(&id_, 1) && ReadTypeWord(in, &type_) && in.GetU32(&value_, 1) && in.GetBytes(4, &address_);
}

void ZuServiceRecord::Write(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    out.PutU16(std::uint16_t(type_), 1);
    out.PutU32(value_, 1);
    out.PutBytes(4, &address_);
}
