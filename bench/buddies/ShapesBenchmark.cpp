// What the shape of a list file or of a conference costs the tracker, each
// hostile shape beside a friendly input of the same size: a 32 KB list of
// distinct groups beside 8,189 groups all named "a"; of distinct groups
// and persons beside groups each holding the same member; 40,000 members entering a conference and
// leaving it, with distinct names, or with names that differ only in
// letter case (one shown line) leaving in the order they came; and the
// index of each line that goes, as the room window's list is told it,
// with the people leaving first in first out or the newest first.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <string>

#include "MemoryList.h"
#include "Participants.h"

namespace {

const std::size_t kListBytes = 32767;

std::string Name(int n) {
    std::string name;
    do {
        name += char('a' + n % 26);
        n /= 26;
    } while (n);
    return name;
}

// Lines from the shape until the next would pass the file's size.
template <class Line>
std::string ListOf(Line line) {
    std::string text = "0\n[List]\n";
    for (int i = 0;; ++i) {
        std::string next = line(i);
        if (text.size() + next.size() > kListBytes) return text;
        text += next;
    }
}

enum Shape { Distinct = 0, GroupsAlike = 1, PersonsAlike = 2, DistinctGroups = 3 };

std::string ListText(int shape) {
    switch (shape) {
        case GroupsAlike:
            return ListOf([](int) { return std::string("G a\n"); });
        case DistinctGroups:
            return ListOf([](int i) { return "G " + Name(i) + "\n"; });
        case PersonsAlike:
            return ListOf([](int i) { return "G " + Name(i) + "\nB a a\n"; });
        default:
            return ListOf([](int i) { return "G " + Name(i) + "\nB " + Name(i) + " " + Name(i) + "\n"; });
    }
}

void BM_ReadList32K(benchmark::State& state) {
    const std::string text = ListText(int(state.range(0)));
    for (auto _ : state) {
        MemoryList list;
        benchmark::DoNotOptimize(list.ReadText(text));
    }
    static const char* const labels[] = {"friendly: distinct groups and persons", "hostile: every group named a",
                                         "hostile: every group holds member a", "friendly: distinct groups"};
    state.SetLabel(labels[state.range(0)]);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ReadList32K)->Arg(DistinctGroups)->Arg(GroupsAlike)->Arg(Distinct)->Arg(PersonsAlike)->Unit(benchmark::kMillisecond);

// A name whose letters' case spells the number: all fold to one text.
std::string CaseAlike(int n) {
    std::string name = "abcdefghijklmnop";
    for (int bit = 0; bit < 16; ++bit)
        if ((n >> bit) & 1) name[std::size_t(bit)] = char(name[std::size_t(bit)] - 'a' + 'A');
    return name;
}

void BM_Conference40KJoinedThenLeft(benchmark::State& state) {
    const int members = 40000;
    const bool hostile = state.range(0) != 0;
    std::vector<CParticipant> people;
    for (int i = 0; i < members; ++i) {
        std::string name = hostile ? CaseAlike(i) : "member" + std::to_string(i);
        people.push_back({CMemberRef(std::uint32_t(i + 1), 0, name), std::string()});
    }
    for (auto _ : state) {
        CParticipantTable table;
        for (const CParticipant& p : people) table.AddParticipant(p);
        // Friendly: the last to come leaves first; hostile: the first.
        for (int i = 0; i < members; ++i)
            table.RemoveParticipant(std::uint32_t(hostile ? i + 1 : members - i));
        benchmark::DoNotOptimize(table.GetParticipantCount());
    }
    state.SetLabel(hostile ? "hostile: names alike in letter case, first in leaves first"
                           : "friendly: distinct names, last in leaves first");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_Conference40KJoinedThenLeft)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A room window's list, as far as the table tells it: a line appended, a
// line deleted at an index.
class IndexedLines : public CParticipantTable {
public:
    int AddListLine(const std::string&) override { return ++lines, 1; }
    void RemoveListLine(int index, const std::string&) override {
        indexSum += index;
        --lines;
    }
    long long indexSum = 0;
    int lines = 0;
};

void BM_ConferenceLines40K(benchmark::State& state) {
    const int members = 40000;
    const bool hostile = state.range(0) != 0;
    std::vector<CParticipant> people;
    for (int i = 0; i < members; ++i)
        people.push_back({CMemberRef(std::uint32_t(i + 1), 0, "member" + std::to_string(i)), std::string()});
    for (auto _ : state) {
        IndexedLines table;
        for (const CParticipant& p : people) table.AddParticipant(p);
        // Friendly: the first line goes each time (a search from the top
        // finds it at once); hostile: the last line.
        for (int i = 0; i < members; ++i) table.RemoveParticipant(std::uint32_t(hostile ? members - i : i + 1));
        benchmark::DoNotOptimize(table.indexSum);
    }
    state.SetLabel(hostile ? "hostile: the newest leaves first, its line the last"
                           : "friendly: the first in leaves first, its line the first");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ConferenceLines40K)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Each iteration builds a list and frees it whole. glibc hands the
    // heap's top back to the kernel when the last block freed lies there
    // (with thresholds it moves after each large free), so one shape pays
    // hundreds of page faults per iteration and another none, by where its
    // last block happened to land: on this machine's kernel a fault costs
    // more than the parse. Fixed thresholds keep the heap, and the figures
    // measure the parse alone, the same way for every shape.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
