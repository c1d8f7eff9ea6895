#ifndef ZUCHAT_TIP_STATE_H
#define ZUCHAT_TIP_STATE_H

// The tips of the day without windows: the fixed table of 22 tips in four
// types, the per-type state (wanted, last tip shown) and its one-line text
// in the settings ("1,Y3;" is type 1, wanted, last row 3).
#include <string>
#include <vector>

struct TipRow {
    int type;
    unsigned textId;
    unsigned pictureId;  // 0: none
    unsigned captionId;
    unsigned labelId;
};

enum { kTipRowCount = 22, kTipTypeMax = 5 };
const TipRow& ZuTipRow(int row);

struct TipStateEntry {
    int type;
    bool wanted;
    int last;  // -1: none shown yet
};

// The entries of the text in order. A part without a comma, with fewer
// than two characters after it, a type outside 0-5 or an index outside
// 0-21 ends the reading; what was read before it is kept.
std::vector<TipStateEntry> ZuParseTipState(const std::string& text);
std::string ZuFormatTipState(const std::vector<TipStateEntry>& entries);

// The row shown after `last` for the type: the next row of the type,
// cyclically, or `last` again when it is the type's only row; -1 when the
// type has no rows.
int ZuNextTipRow(int type, int last);

#endif
