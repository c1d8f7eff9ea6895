// Every reader of the object model's wire forms: records, keys, attributes,
// bodies and members read into a place. The first byte picks the reader.
#include <cstddef>
#include <cstdint>

#include "TmyNdr.h"
#include "ZuAttributeList.h"
#include "ZuAttributeSet.h"
#include "ZuBroadcast.h"
#include "ZuKey.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectAddress.h"
#include "ZuObjectRecord.h"
#include "ZuPersonRecord.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuPlaceInfoRecord.h"
#include "ZuSharedDataCache.h"

namespace {

class FuzzPlace : public ZuPlaceObject {
public:
    // Ids 1 to 4 go to the place, its two areas and the local person, who starts out in the
    // outside area.
    FuzzPlace() : ZuPlaceObject(new ZuGroup(), new ZuGroup()), myself_(new ZuPerson()) {
        SetId(1);
        GetOpenArea()->SetId(2);
        GetOutsideArea()->SetId(3);
        GetOpenArea()->SetCapacity(40);
        myself_->SetType(ZuTypePerson, true);
        myself_->SetId(4);
        GetOutsideArea()->Add(myself_);
        SetSharedDataCache(&cache_);
    }
    ZuPerson* GetMyself() const override { return myself_; }
    bool IsSignedOn() const override { return true; }
    bool IsInPlace() const override { return true; }

private:
    ZuPerson* myself_;
    ZuSharedDataCache cache_;
};

// The constructor does the reading and reports through ok; extra is passed on as its trailing
// arguments. Write runs only when ok is set, and its output is dropped, so no bytes are compared.
template <typename Record, typename... Extra>
void ReadRecord(TmyNdrIn& in, Extra... extra) {
    bool ok = false;
    Record record(in, &ok, extra...);
    if (ok) {
        TmyNdrOut out;
        record.Write(out);
    }
}

// The same round for types that are built empty and then filled by Read, whose result decides
// whether Write runs.
template <typename Body>
void ReadBody(TmyNdrIn& in) {
    Body body;
    if (body.Read(in)) {
        TmyNdrOut out;
        body.Write(out, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    TmyNdrIn in(std::uint32_t(size - 1), data + 1);
    // Remainders 0 to 14 pick a reader and 15 falls to default: a first byte of 31 gives 31 % 16 =
    // 15.
    switch (data[0] % 16) {
    case 0: {
        ZuKey key;
        key.Read(in);
        break;
    }
    case 1:
    case 2: {
        ZuAttributeList list;
        // Both cases share this code: the flag is true for 1 and false for 2, while Write gets
        // true either way.
        if (list.Read(in, data[0] % 16 == 1)) {
            TmyNdrOut out;
            list.Write(out, true);
        }
        break;
    }
    case 3: ReadBody<ZuAttributeSet>(in); break;
    case 4: ReadBody<ZuPersonAttributeSet>(in); break;
    case 5: ReadBody<ZuGroupAttributeSet>(in); break;
    case 6: ReadRecord<ZuObjectRecord>(in, std::uint32_t(7)); break;
    case 7: ReadRecord<ZuLocationRecord>(in, std::uint32_t(7)); break;
    case 8: ReadRecord<ZuPlaceInfoRecord>(in); break;
    case 9: {
        bool ok = false;
        ZuPlaceList list(in, &ok);
        break;
    }
    case 10: ReadRecord<ZuPersonRecord>(in, std::uint32_t(7)); break;
    case 11: ReadRecord<ZuServiceRecord>(in); break;
    case 12: ReadRecord<ZuObjectAddress>(in, true); break;
    case 13: {
        ZuCommunityRef ref;
        ref.Read(in);
        break;
    }
    case 14: ReadRecord<ZuBroadcast>(in); break;
    default: {
        // Members as object requests bring them, one after the other, into
        // the open area and the outside area; then the tree is torn down.
        FuzzPlace place;
        // At most eight members: even turns go to the open area, odd ones to the outside area,
        // until the input runs out or a read fails.
        for (int i = 0; i < 8 && in.Remaining() > 0; ++i) {
            ZuGroup* area = (i % 2) ? place.GetOutsideArea() : place.GetOpenArea();
            if (!area->ReadNewMember(in, &place)) break;
        }
        // The constructor gives no object the id 5, so a match would have to come from the members
        // read above; either result is accepted.
        place.FindById(5);
        break;
    }
    }
    return 0;
}
