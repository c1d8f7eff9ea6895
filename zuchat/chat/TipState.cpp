#include "TipState.h"

#include <cstdint>

namespace {
const TipRow kRows[kTipRowCount] = {
    {1, 275, 0, 271, 272},   {1, 288, 0, 271, 272},  {1, 282, 0, 271, 272},  {1, 283, 0, 271, 272},
    {1, 287, 0, 271, 272},   {1, 276, 451, 271, 272}, {1, 285, 0, 271, 272}, {1, 286, 0, 271, 272},
    {1, 284, 0, 271, 272},   {1, 279, 0, 271, 272},  {1, 277, 0, 271, 272},  {1, 308, 0, 271, 272},
    {1, 309, 0, 271, 272},   {1, 1309, 0, 271, 272}, {1, 1310, 0, 271, 272}, {1, 1311, 0, 271, 272},
    {2, 270, 452, 273, 274}, {2, 278, 0, 273, 274},  {3, 291, 0, 289, 290},  {3, 292, 0, 289, 290},
    {5, 301, 0, 306, 312},   {5, 305, 0, 306, 312},
};

// A decimal number with an optional sign, as far as digits go; digits past
// what fits only keep the value out of every valid range.
long ReadNumber(const std::string& text, size_t from, size_t to) {
    size_t i = from;
    bool negative = false;
    if (i < to && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    return (long)(negative ? -value : value);
}
}  // namespace

const TipRow& ZuTipRow(int row) { return kRows[row]; }

std::vector<TipStateEntry> ZuParseTipState(const std::string& text) {
    std::vector<TipStateEntry> entries;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        if (end == std::string::npos) break;
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos || comma > end) break;
        if (end - comma - 1 < 2) break;
        const long type = ReadNumber(text, start, comma);
        const long last = ReadNumber(text, comma + 2, end);
        if (type < 0 || type > kTipTypeMax || last < 0 || last >= kTipRowCount) break;
        entries.push_back({(int)type, text[comma + 1] == 'Y', (int)last});
        start = end + 1;
    }
    return entries;
}

std::string ZuFormatTipState(const std::vector<TipStateEntry>& entries) {
    std::string text;
    for (const TipStateEntry& e : entries)
        text += std::to_string(e.type) + "," + (e.wanted ? "Y" : "N") + std::to_string(e.last) + ";";
    return text;
}

int ZuNextTipRow(int type, int last) {
    // From the row after the last one shown, round the table once; the
    // scan ends on the last row itself, shown again when it is the only one.
    const int start = last < 0 || last >= kTipRowCount ? 0 : last + 1;
    for (int step = 0; step < kTipRowCount; ++step) {
        const int row = (start + step) % kTipRowCount;
        if (kRows[row].type == type) return row;
    }
    return -1;
}
