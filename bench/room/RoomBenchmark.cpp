// An interaction link of about 2,000 characters whose message is nothing
// but escapes: each decoded character restarts the search from the left,
// so this shows what a long page link costs before it is carried out.
//
// A link that forwards audience questions to a guest (action 2), by shape:
// a small page list, a 32 KB list of distinct questions (friendly), and a
// 32 KB link whose one 16 KB sender serves each of 4,000 ids (hostile).
// Counted: the whispers' bytes per byte of the link, and the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EventInteraction.h"

namespace {

std::string EscapedLink(int escapes) {
    std::string url = "ZuM://event?actn=1&intrctionId=1%2C2&sndr=ann%3C%2C%3Ebob&msg=";
    for (int i = 0; i < escapes; ++i) url += i % 2 ? "%41" : "%2C";
    return url;
}

void BM_ParseEscapedLink(benchmark::State& state) {
    const std::string url = EscapedLink((int)state.range(0));
    for (auto _ : state) {
        CEventInteraction interaction;
        benchmark::DoNotOptimize(interaction.Parse(url));
        benchmark::DoNotOptimize(interaction.GetMessages().size());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)url.size());
}
BENCHMARK(BM_ParseEscapedLink)->Arg(100)->Arg(645);

// Counts what the link whispers to the guest.
struct CountingPlace : CEventInteractionHost {
    std::uint64_t bytes = 0, whispers = 0;
    bool IsOnStage() override { return true; }
    std::string PlaceName() override { return "Auditorium"; }
    void SendToPlace(const std::string&, int) override {}
    bool SendToEventService(const std::string&, int, bool) override { return true; }
    std::uint32_t SendLookup(const std::string&) override { return 1; }
    ZuMemberBook book;
    ZuMemberRef MemberOf(std::uint32_t id, const std::string& name) override { return book.Make(id, name); }
    void Whisper(const ZuMemberRef&, const std::string& text, int) override {
        bytes += text.size();
        ++whispers;
    }
    void ShowMessage(int, const std::string&, bool) override {}
};

const size_t kLinkBytes = 32768;

std::string QuestionList(size_t bytes) {
    std::string ids, senders, messages;
    for (int i = 0; ids.size() + senders.size() + messages.size() + 80 < bytes; ++i) {
        const char* separator = i ? "%3C%2C%3E" : "";
        ids += (i ? "%2C" : "") + std::to_string(i);
        senders += separator + ("member" + std::to_string(i));
        messages += separator + ("what+is+question+" + std::to_string(i) + "+about");
    }
    return "ZuM://e?actn=2&guestName=guest&intrctionType=2&intrctionId=" + ids + "&sndr=" + senders + "&msg=" + messages;
}

std::string RepeatedSender(size_t bytes) {
    std::string url = "ZuM://e?actn=2&guestName=guest&intrctionType=1&sndr=" + std::string(bytes / 2, 's') + "&intrctionId=";
    while (url.size() + 4 <= bytes) url += "1%2C";
    return url;
}

void BM_ForwardToGuest(benchmark::State& state) {
    const int shape = int(state.range(0));
    const std::string url = shape == 0 ? QuestionList(300) : shape == 1 ? QuestionList(kLinkBytes) : RepeatedSender(kLinkBytes);
    CLocatedMember guest;
    guest.id = 9;
    guest.community = 2;
    CountingPlace place;
    for (auto _ : state) {
        CEventInteraction interaction;
        interaction.Parse(url);
        interaction.Dispatch(place);
        interaction.DeliverToMember({guest}, place);
    }
    const double links = double(state.iterations());
    state.counters["link_bytes"] = double(url.size());
    state.counters["whispers"] = double(place.whispers) / links;
    state.counters["sent_per_link_byte"] = double(place.bytes) / links / double(url.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(url.size()));
}
// 0: a small page list; 1: a 32 KB list of questions; 2: 32 KB, one sender for every id.
BENCHMARK(BM_ForwardToGuest)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
