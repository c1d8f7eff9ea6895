#ifndef ZUCHAT_BROADCAST_DLG_RULES_H
#define ZUCHAT_BROADCAST_DLG_RULES_H

// What the Broadcast dialog puts into a broadcast record: its texts
// cleaned, the kind from the three "Ad." boxes and the option numbers.
#include <cstdint>
#include <string>

// Drops control characters and folds runs of blanks into one; leading
// blanks go, a single trailing blank stays.
void CleanBroadcastText(std::string* text);

// 0 when no box is checked (nothing may be sent).
int BroadcastKind(bool whatsHot, bool content, bool monitor);

struct BroadcastChoices {
    bool whatsHot = false, content = false, monitor = false;
    bool nonRectangular = false, blink = false, permanent = false;
    int entryTime = 0, exitTime = 0;
};

// Numbers 1 to 9 of the record (index 0 is number 1) from the choices.
void BroadcastNumbers(const BroadcastChoices& choices, std::uint16_t numbers[9]);

// Range checks of the two time boxes.
enum { kEntryTimeMax = 100, kExitTimeMax = 500 };

// Where a received record is shown.
bool KindShowsInTab(int kind);     // 1, 5
bool KindShowsPromo(int kind);     // 2, 6
bool KindShowsBanner(int kind);    // 4, 5, 6

#endif
