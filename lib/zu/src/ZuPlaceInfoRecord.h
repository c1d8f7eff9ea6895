#ifndef ZU_PLACE_INFO_RECORD_H
#define ZU_PLACE_INFO_RECORD_H

#include <cstdint>
#include <string>

#include "TmyList.h"
#include "ZuObjectRecord.h"

class TmyNdrIn;
class TmyNdrOut;

// One entry of the places directory. Places with several instances send
// the first instance in full and the others as follow-up records that
// repeat only what differs.
class ZuPlaceInfoRecord : public ZuObjectRecord {
public:
    ZuPlaceInfoRecord();
    // A full entry.
    ZuPlaceInfoRecord(TmyNdrIn& in, bool* ok);
    // A follow-up instance of the place of previous: only the id, the two
    // counts and an instance number above previous's.
    ZuPlaceInfoRecord(TmyNdrIn& in, bool* ok, const ZuPlaceInfoRecord& previous);

    void Write(TmyNdrOut& out) const;
    void WriteFollowUp(TmyNdrOut& out) const;

    const std::string& GetUrl() const { return url_; }
    std::uint32_t GetAudienceCount() const { return audience_; }
    std::uint16_t GetPeopleCount() const { return people_; }

private:
    bool ReadCounts(TmyNdrIn& in);

    std::string url_;
    std::uint32_t audience_;
    std::uint16_t people_;
};

// The places directory of message 24: a total, then the entries with the
// follow-up instances of each place. Owns its records.
class ZuPlaceList : public TmyObject {
public:
    ZuPlaceList() {}
    ZuPlaceList(TmyNdrIn& in, bool* ok);

    std::uint32_t GetTotal() const { return total_; }
    const TmyList& GetRecords() const { return records_; }

private:
    bool Read(TmyNdrIn& in);

    std::uint32_t total_ = 0;
    TmyList records_;
};

#endif
