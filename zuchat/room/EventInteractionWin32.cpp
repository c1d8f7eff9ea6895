// Interaction links carried out in the program: the client place is what
// they speak, send and whisper through (the room's host), and links that
// wait for a member lookup are kept until the place hands over the
// lookup's answer.
#include "EventInteractionWin32.h"

#include <memory>
#include <vector>

#include "PlaceRules.h"
#include "RoomHost.h"
#include "TmyList.h"
#include "UiTrace.h"
#include "ZuObjectRecord.h"
#include "ZuPersonRecord.h"

namespace {

// Any program can send links, as fast as it likes: the links that wait are
// bounded, the oldest giving way.
const std::size_t kMaxPendingLinks = 32;

// Links that wait for the answer to their member lookup, oldest first.
std::vector<std::unique_ptr<CEventInteraction>>& Pending() {
    static std::vector<std::unique_ptr<CEventInteraction>> pending;
    return pending;
}

}  // namespace

bool ZuCarryOutInteractionUrl(const std::string& url) {
    std::unique_ptr<CEventInteraction> interaction(new CEventInteraction);
    if (!interaction->Parse(url)) return false;
    if (!interaction->HasAction()) return true;
    CRoomHost* room = ZuRoomHost();
    if (!room || interaction->Dispatch(room->PlaceInteractions())) return true;
    // A lookup that did not go out (not signed on) is never answered.
    if (interaction->GetLookupNumber() == 0) {
        ZuUiTrace("room InteractionLookupNotSent");
        return true;
    }
    auto& pending = Pending();
    if (pending.size() >= kMaxPendingLinks) pending.erase(pending.begin());
    pending.push_back(std::move(interaction));
    ZuUiTrace("room InteractionsWaiting %u", (unsigned)pending.size());
    return true;
}

void ZuForgetPendingInteractions() { Pending().clear(); }

bool ZuDeliverInteractionLookup(std::uint32_t number, const TmyList& records) {
    auto& pending = Pending();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if ((*it)->GetLookupNumber() != number) continue;
        std::vector<CLocatedMember> found;
        TmyListIter each;
        for (records.Begin(&each); each.Current(); each.Next()) {
            const ZuLocationRecord* record = static_cast<const ZuLocationRecord*>(each.Current());
            CLocatedMember one;
            one.id = record->GetId();
            one.name = record->GetName();
            one.community = record->GetCommunity();
            one.inAuditorium = IsAuditoriumPlaceType(record->GetPlaceType());
            one.placeAddress = record->GetPlaceAddress();
            one.groupFlag = record->GetGroupFlag();
            found.push_back(one);
        }
        std::unique_ptr<CEventInteraction> interaction = std::move(*it);
        pending.erase(it);
        if (CRoomHost* room = ZuRoomHost()) interaction->DeliverToMember(found, room->PlaceInteractions());
        return true;
    }
    return false;
}

bool ZuHasPendingInteractions() { return !Pending().empty(); }
