/*
 * Decides what a directory page shows, without keeping any state between calls. PageShowsRow picks
 * the rows, RowSortsBefore orders them and RowColumnText words them, all three relying on
 * RowDisplayText. The all-places list is cut into parts of kPlacesPerPart, each known by the
 * zero-based index of its first place, which the part functions step and BuildPartHeader words.
 * FindNextRow searches texts its caller supplies.
 */
#include "DirectoryRules.h"

#include <cctype>
#include <cstdio>

#include "PlaceRules.h"
#include "TextCompare.h"

namespace {



std::string Lowered(std::string text) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : text) c = (char)std::tolower(static_cast<unsigned char>(c));
    return text;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const std::string x = Lowered(a), y = Lowered(b);
    return x.compare(y);
}

// The first %d takes a and any later one takes b, so "viewing %d - %d" with 101 and 200 gives
// "viewing 101 - 200".
std::string Format(const std::string& pattern, std::uint32_t a, std::uint32_t b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%u", (unsigned)a);
    std::string out;
    // The patterns come from the resource library: only %d is replaced,
    // so a wrong string can never read arguments that are not there.
    int index = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            std::snprintf(buffer, sizeof buffer, "%u", (unsigned)(index++ == 0 ? a : b));
            out += buffer;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

int RowPopulation(const CPlaceRow& row) {
    if (row.favorite) return row.population;
    return row.people + (IsAuditoriumPlaceType(row.type) ? row.audience : 0);
}

std::string RowDisplayText(const CPlaceRow& row) {
    std::string text = row.title.empty() ? row.url : row.title;
    if (StartsWithNoCase(text, "http://")) text.erase(0, 7);
    return text;
}

bool PageShowsRow(int kind, const CPlaceRow& row, const std::string& closedText) {
    if (row.url.empty()) return false;
    // The empty check is needed because find of an empty string succeeds at 0 and would hide every
    // row. The match respects case and applies to all page kinds.
    if (!closedText.empty() && RowDisplayText(row).find(closedText) != std::string::npos) return false;
    switch (kind) {
    // Both bits must be set; 0x800 or 0x80 alone does not pass.
    case kPageQuorin: return (row.type & 0x880) == 0x880;
    case kPageAllPlaces: return RowPopulation(row) > 0;
    case kPageEvents: return IsAuditoriumPlaceType(row.type);
    default: return true;
    }
}

bool IsRowFull(const CPlaceRow& row) {
    if (row.capacity <= 0) return false;
    return (row.favorite ? row.population : row.people) == row.capacity;
}

std::string RowColumnText(int kind, const CPlaceRow& row) {
    std::string text = RowDisplayText(row);
    if (kind != kPageFavorites && row.kindFlag > 1) text += " " + std::to_string(row.kindFlag);
    return text;
}

// Larger populations come first and ties fall back to the name; any other key sorts by name alone.
// Equal rows answer false both ways, as std::sort requires.
bool RowSortsBefore(int key, const CPlaceRow& a, const CPlaceRow& b) {
    if (key == kSortPopulation) {
        const int x = RowPopulation(a), y = RowPopulation(b);
        if (x != y) return x > y;
    }
    return CompareNoCase(RowDisplayText(a), RowDisplayText(b)) < 0;
}

bool HasPreviousPart(std::uint32_t first) { return first != 0; }

bool HasNextPart(std::uint32_t first, std::uint32_t total) {
    // Widened to 64 bits so that the sum cannot wrap. With first 100, a total of 200 has no next
    // part and 201 has one.
    return (std::uint64_t)first + kPlacesPerPart < (std::uint64_t)total;
}

// Stops at 0 instead of wrapping below it: 250 gives 150, and 50 gives 0.
std::uint32_t PreviousPartIndex(std::uint32_t first) { return first > kPlacesPerPart ? first - kPlacesPerPart : 0; }

std::uint32_t NextPartIndex(std::uint32_t first) { return first + kPlacesPerPart; }

// Indexes count from 0 but are shown from 1: first 100 with 100 rows reads 101 to 200. No rows
// shows 0, and a single row uses the one-number pattern.
void BuildPartHeader(const CHeaderWords& words, std::uint32_t first, std::uint32_t total, size_t rows,
                     std::string* left, std::string* middle, std::string* right) {
    *left = HasPreviousPart(first) ? words.previous : "";
    if (rows == 0)
        *middle = Format(words.viewing, 0, 0);
    else if (rows == 1)
        *middle = Format(words.viewing, first + 1, 0);
    else
        *middle = Format(words.viewingRange, first + 1, first + (std::uint32_t)rows);
    *right = HasNextPart(first, total) ? words.next : "";
}

// Tries every row once, beginning after selected and ending on selected itself, so a sole match is
// found again. With 5 rows and selected 3 the order is 4, 0, 1, 2, 3. A selected below 0 or past
// the end starts at row 0, and a needle that is empty once trimmed matches the first row tried.
int FindNextRow(const std::vector<std::string>& texts, int selected, const std::string& needle, bool matchCase) {
    const int count = (int)texts.size();
    if (count == 0) return -1;
    if (selected < 0) selected = -1;
    if (selected >= count) selected = count - 1;
    const std::string wanted = matchCase ? TrimBlanks(needle) : Lowered(TrimBlanks(needle));
    for (int step = 1; step <= count; ++step) {
        const int row = (selected + step) % count;
        const std::string text = matchCase ? texts[row] : Lowered(texts[row]);
        if (text.find(wanted) != std::string::npos) return row;
    }
    return -1;
}
