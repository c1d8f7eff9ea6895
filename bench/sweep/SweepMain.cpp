// The cost sweep: every row's hostile input at n, 2n and 4n units, each
// beside a friendly input of the same size, counted in steps (see
// CostCounter.h). A row fails when its cost from n to 4n grows more than
// four times the growth of its input, with the slack below; when it costs
// more than kRatioLimit times its friendly input of the same kind; and when
// the reader makes of it anything but the outcome the row names (read, or
// the protocol's refusal of such input). The sweep fails when a reader's
// key has no row.
//
// The counts are the same on every run: the sweep fixes the keys of the
// id and text hashes and runs without address randomisation (the outline
// tree's balance mixes node addresses), re-starting itself once for it.
//
//   sweep_cost_link|sweep_cost_tracker [--full] [--only REGEX] [--source DIR]
//
// --only picks the rows whose "key | shape" the expression finds.
//
// The short form (the default, run by the test command) starts each count
// at up to 2,048 units and each string at a quarter of its limit; --full
// starts every row at a quarter of the frame's or the field's limit (at
// most 16,384 units).
#include <sys/personality.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "CostCounter.h"
#include "SweepTable.h"
#include "TmyIdHash.h"
#include "TmyWarningBox.h"

#ifndef ZU_SWEEP_SOURCE_ROOT
#define ZU_SWEEP_SOURCE_ROOT "."
#endif

namespace {

using namespace sweep;

// How much more than linear a row may grow from n to 4n: allocation
// patterns, hash tables doubling and tree depth (log n) all add some.
const double kGrowthSlack = 1.5;
const unsigned kShortStart = 2048;

struct Cost {
    std::uint64_t steps = 0;
    std::size_t bytes = 0;
    std::string outcome;
};

std::uint64_t Baseline(const Reader& reader) {
    std::unique_ptr<Fixture> fixture = reader.make();
    CostMeter meter;
    meter.Start();
    fixture.reset();
    return meter.Stop();
}

Cost Measure(const Reader& reader, const Frames& frames) {
    std::unique_ptr<Fixture> fixture = reader.make();
    CostMeter meter;
    meter.Start();
    for (const Frame& frame : frames) fixture->Feed(frame);
    std::uint64_t steps = meter.Stop();
    std::string outcome = fixture->Outcome();
    meter.Start();
    fixture.reset();
    steps += meter.Stop();
    std::uint64_t base = Baseline(reader);
    Cost cost;
    cost.steps = steps > base ? steps - base : 0;
    cost.bytes = TotalBytes(frames);
    cost.outcome = outcome;
    return cost;
}

// Growth of the steps against growth of the bytes; a cost near nothing
// at n counts as one step so a constant row reads as flat.
double Growth(const Cost& small, const Cost& large) {
    double steps = double(std::max<std::uint64_t>(large.steps, 1)) / double(std::max<std::uint64_t>(small.steps, 1));
    double bytes = double(large.bytes) / double(std::max<std::size_t>(small.bytes, 1));
    return steps / std::max(bytes, 1.0);
}

void Quiet(const char*, const char*) {}

// Once: the same program again, with the addresses every run gets alike.
void WithoutAddressRandomisation(char** argv) {
    const int current = personality(0xffffffff);
    if (current == -1 || (current & ADDR_NO_RANDOMIZE)) return;
    if (personality(current | ADDR_NO_RANDOMIZE) == -1) return;
    execv("/proc/self/exe", argv);
}

// Keys of the sweep's own: any fixed values do, the hashes' spread over
// chosen ids is tested elsewhere.
void FixHashKeys() {
    TmyIdHashKeys keys;
    keys.multiplier = 0x9E3779B97F4A7C15ull;
    keys.addend = 0xD1B54A32D192ED03ull;
    keys.remix = 0xAEF17502108EF2D9ull | 1;
    keys.text0 = 0x0123456789ABCDEFull;
    keys.text1 = 0xFEDCBA9876543210ull;
    if (!TmyIdHashFixKeys(keys)) std::printf("sweep: the hash keys were drawn already; counts may vary\n");
}

}  // namespace

namespace sweep {
std::size_t TotalBytes(const Frames& frames) {
    std::size_t n = 0;
    for (const Frame& f : frames) n += f.size();
    return n;
}
}  // namespace sweep

int main(int argc, char** argv) {
    WithoutAddressRandomisation(argv);
    FixHashKeys();
    bool full = false;
    std::string only, root = ZU_SWEEP_SOURCE_ROOT;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--full")) full = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--source") && i + 1 < argc) root = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--full] [--only REGEX] [--source DIR]\n", argv[0]);
            return 2;
        }
    }
    if (!CountingAvailable()) {
        std::printf("sweep: the code is built without the coverage hooks (use the test tree, build/host)\n");
        return 2;
    }
    TmySetWarningBoxHandler(Quiet);
    std::vector<Row> rows = SweptRows();

    int failures = 0;
    // Every key a reader switches on has a row, and every row a reader.
    std::string error;
    std::vector<std::string> keys = SweptReaderKeys(root, &error);
    if (!error.empty()) {
        std::printf("sweep: reading the readers' keys: %s", error.c_str());
        ++failures;
    }
    std::set<std::string> rowKeys;
    for (const Row& row : rows) rowKeys.insert(row.key);
    for (const std::string& key : keys) {
        if (!rowKeys.count(key)) {
            std::printf("sweep: FAIL no row for '%s', which a reader handles\n", key.c_str());
            ++failures;
        }
    }
    for (const std::string& key : rowKeys) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::printf("sweep: FAIL row '%s' names no key a reader handles\n", key.c_str());
            ++failures;
        }
    }
    std::printf("sweep: %zu reader keys, %zu rows; %s form; steps may grow %.1f times as much as the bytes\n\n", keys.size(),
                rows.size(), full ? "full" : "short", kGrowthSlack);
    std::printf("| key | shape | units n | bytes at the largest | steps n / 2n / 4n | growth to the largest, per byte | hostile/friendly at the largest | outcome at the largest | |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        if (!only.empty() && !std::regex_search(row.key + " | " + row.shape, std::regex(only))) continue;
        // A string's limit is small enough to reach in the short form too.
        unsigned start = full || row.maxUnits <= 32767 ? 16384u : kShortStart;
        unsigned n = std::max(1u, std::min(row.maxUnits / 4, start));
        Cost c1 = Measure(*row.reader, row.hostile(n));
        Cost c2 = Measure(*row.reader, row.hostile(2 * n));
        // A row already past the limit at 2n fails there: at 4n it would
        // cost sixteen times n (minutes for the worst of them).
        bool early = Growth(c1, c2) > kGrowthSlack;
        Cost last = early ? c2 : Measure(*row.reader, row.hostile(4 * n));
        const unsigned units = early ? 2 * n : 4 * n;
        // Beside the row's own friendly input of as many units, else the
        // reader's of as many bytes (shown, not held to the limit: its
        // messages are of another kind).
        const bool ownFriendly = bool(row.friendly);
        Cost friendly = Measure(*row.reader, ownFriendly ? row.friendly(units) : row.reader->friendly(last.bytes));
        double growth = Growth(c1, last);
        double ratio = double(last.steps) / double(std::max<std::uint64_t>(friendly.steps, 1));
        // The steps may grow as the bytes did, times the slack.
        std::string why;
        if (growth > kGrowthSlack) why += " growth";
        if (ownFriendly && ratio > kRatioLimit) why += " ratio";
        if (last.outcome != row.outcome) why += " outcome (expected " + row.outcome + ")";
        if (ownFriendly && friendly.outcome != "read") why += " friendly input not read (" + friendly.outcome + ")";
        std::string large = early ? "(stopped)" : std::to_string(last.steps);
        std::printf("| %s | %s | %u | %zu | %llu / %llu / %s | %.2f%s | %.1f%s | %s | %s |\n", row.key.c_str(),
                    row.shape.c_str(), n, last.bytes, (unsigned long long)c1.steps, (unsigned long long)c2.steps,
                    large.c_str(), growth, early ? " (2n/n)" : "", ratio, ownFriendly ? "" : " (reader's)",
                    last.outcome.c_str(), why.empty() ? "ok" : ("FAIL:" + why).c_str());
        std::fflush(stdout);
        if (!why.empty()) ++failures;
    }
    std::printf("\nsweep: %d failure(s)\n", failures);
    return failures ? 1 : 0;
}
