/*
 * Reads and writes the places directory: a total, then full entries, some followed by shorter
 * records for further instances of the same place. ReadCounts and WriteFollowUp handle the tail
 * that both forms share.
 */
#include "ZuPlaceInfoRecord.h"

#include "TmyNdr.h"
#include "ZuObjectType.h"

ZuPlaceInfoRecord::ZuPlaceInfoRecord() : ZuObjectRecord(ZuTypePlace), audience_(0), people_(0) {}

ZuPlaceInfoRecord::ZuPlaceInfoRecord(TmyNdrIn& in, bool* ok) : ZuPlaceInfoRecord() {
    std::uint16_t capacity = 0;
    *ok = ReadTypeWord(in, &type_) && (type_ & ZuTypePlace) && in.GetString(&name_) && in.GetString(&url_) &&
          in.GetU16(&capacity, 1) && ReadCounts(in);
    capacity_ = capacity;
}

ZuPlaceInfoRecord::ZuPlaceInfoRecord(TmyNdrIn& in, bool* ok, const ZuPlaceInfoRecord& previous)
    : ZuPlaceInfoRecord() {
    // Copied before ReadCounts runs, because type_ decides there whether an instance byte follows.
    type_ = previous.type_;
    name_ = previous.name_;
    url_ = previous.url_;
    capacity_ = previous.capacity_;
    *ok = ReadCounts(in) && instance_ > previous.instance_;
}

bool ZuPlaceInfoRecord::ReadCounts(TmyNdrIn& in) {
    if (!in.GetU32(&id_, 1) || !in.GetU32(&audience_, 1) || !in.GetU16(&people_, 1)) return false;
    // Other types end here without an instance byte; where the byte is present, 0 is refused.
    if (!IsPlaceKind840(type_)) return true;
    return in.GetU8(&instance_) && instance_ != 0;
}

void ZuPlaceInfoRecord::Write(TmyNdrOut& out) const {
    out.PutU16(std::uint16_t(type_), 1);
    out.PutString(name_);
    out.PutString(url_);
    out.PutU16(std::uint16_t(capacity_), 1);
    WriteFollowUp(out);
}

void ZuPlaceInfoRecord::WriteFollowUp(TmyNdrOut& out) const {
    out.PutU32(id_, 1);
    out.PutU32(audience_, 1);
    out.PutU16(people_, 1);
    if (IsPlaceKind840(type_)) out.PutU8(instance_);
}

ZuPlaceList::ZuPlaceList(TmyNdrIn& in, bool* ok) { *ok = Read(in); }

bool ZuPlaceList::Read(TmyNdrIn& in) {
    if (!in.GetU32(&total_, 1)) return false;
    // Records are read until the total is reached or the input fails; the
    // total is never used to size anything.
    std::uint32_t read = 0;
    while (read < total_) {
        bool ok = false;
        ZuPlaceInfoRecord* record = new ZuPlaceInfoRecord(in, &ok);
        // Appended before ok is looked at, so that the list owns a record that failed to read too.
        records_.Append(record);
        if (!ok) return false;
        ++read;
        if (!IsPlaceKind840(record->GetType())) continue;
        for (;;) {
            bool done = false;
            if (!in.GetBool(&done)) return false;
            if (done) break;
            // Follow-ups count toward the total. With a total of 3, a full entry and two
            // follow-ups use it up; the done flag must come next, and a further follow-up fails
            // the list.
            if (read >= total_) return false;
            ZuPlaceInfoRecord* followUp = new ZuPlaceInfoRecord(in, &ok, *record);
            records_.Append(followUp);
            if (!ok) return false;
            // Each follow-up is measured against the one before it: instances 1, 3, 4 pass, while
            // 1, 3, 3 fail.
            record = followUp;
            ++read;
        }
    }
    return true;
}
