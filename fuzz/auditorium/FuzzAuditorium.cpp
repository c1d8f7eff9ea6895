// Feeds page links and peer texts through the auditorium's rules: every
// parse must stay inside its input, PopNext must end, and a vote that is
// accepted must hold what its dialog relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AuditoriumTexts.h"
#include "EventInteraction.h"
#include "PlaceRules.h"

namespace {

// Runs one input as a link, an event start, a vote, an item, a welcome text and game slots in
// turn, aborting when a checked result breaks its bound. The link goes through a host with fixed
// answers: on stage, event-service sends succeed and lookups return 1. Member references come from
// the host's own book, so each link that parses starts with a fresh one.
struct NullPlace : CEventInteractionHost {
    bool IsOnStage() override { return true; }
    std::string PlaceName() override { return "Hall"; }
    void SendToPlace(const std::string&, int) override {}
    bool SendToEventService(const std::string&, int, bool) override { return true; }
    std::uint32_t SendLookup(const std::string&) override { return 1; }
    ZuMemberBook book;
    ZuMemberRef MemberOf(std::uint32_t id, const std::string& name) override { return book.Make(id, name); }
    void Whisper(const ZuMemberRef&, const std::string&, int) override {}
    void ShowMessage(int, const std::string&, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    CEventInteraction e;
    if (e.Parse("ZuM://" + text)) {
        NullPlace place;
        std::size_t ids = e.GetIds().size();
        // When Dispatch returns false, one member is delivered in the wanted community, so that
        // path runs too.
        if (!e.Dispatch(place)) {
            CLocatedMember guest;
            guest.community = (std::uint8_t)e.WantedCommunity();
            e.DeliverToMember({guest}, place);
        }
        e.Parse("ZuM://" + text);
        std::string m, id, type, sender;
        std::size_t pops = 0;
        // The bound uses the id count taken before dispatch: with 3 ids, four pops may succeed and
        // the fifth aborts.
        while (e.PopNext(&m, &id, &type, &sender))
            if (++pops > ids + 1) abort();
    }

    CEventStart start = ParseEventStart(text);
    if (start.typeCount < 0 || start.typeCount > kEventMaxTypes) abort();
    if ((int)start.typeNames.size() != start.typeCount) abort();

    CVoteText vote;
    if (ParseVoteText(text, &vote)) {
        if (vote.optionCount < 1 || vote.optionCount > kVoteMaxOptions) abort();
        if (vote.maxChoices < 1 || vote.maxChoices > vote.optionCount) abort();
        if ((int)vote.labels.size() != vote.optionCount || vote.options.size() != vote.labels.size()) abort();
    }
    CItemText item;
    ParseItemText(text, &item);
    if (WelcomeDisplayText(text).size() > 500) abort();

    // Contains is called with the slot's own position and with half its stored x and y; the
    // answers are dropped.
    for (const CSlotAttr& slot : ParseGameSlots(text, 20)) {
        slot.Contains(slot.GetX(false), slot.GetY(false), false);
        slot.Contains(slot.x / 2, slot.y / 2, true);
    }
    return 0;
}
