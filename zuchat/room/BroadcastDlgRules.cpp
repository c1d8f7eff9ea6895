/*
 * Turns the dialog's choices into record values and tells from a kind where it is shown.
 */
#include "BroadcastDlgRules.h"

void CleanBroadcastText(std::string* text) {
    std::string kept;
    kept.reserve(text->size());
    for (char ch : *text) {
        // Without the cast, letters above 127 would be negative where char is signed, and the test
        // below would drop them.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) continue;
        // Two blanks, "a", two blanks, "b" and two blanks become "a b" with one blank after it.
        if (c == ' ' && (kept.empty() || kept.back() == ' ')) continue;
        kept.push_back(ch);
    }
    text->swap(kept);
}

int BroadcastKind(bool whatsHot, bool content, bool monitor) {
    if (content) return monitor ? 6 : 2;
    if (monitor) return whatsHot ? 5 : 4;
    return whatsHot ? 1 : 0;
}

void BroadcastNumbers(const BroadcastChoices& c, std::uint16_t numbers[9]) {
    for (int i = 0; i < 9; ++i) numbers[i] = 0;
    numbers[0] = std::uint16_t(BroadcastKind(c.whatsHot, c.content, c.monitor));
    // Only content broadcasts carry an entry time; the exit time goes with any box.
    if (c.content) {
        numbers[7] = std::uint16_t(c.entryTime);
        numbers[8] = std::uint16_t(c.exitTime);
    } else if (c.monitor || c.whatsHot) {
        numbers[8] = std::uint16_t(c.exitTime);
    }
    if (c.nonRectangular) numbers[2] = 1;
    numbers[3] = c.blink ? 1 : 0;
    numbers[4] = c.permanent ? 2 : 1;
}

bool KindShowsInTab(int kind) { return kind == 1 || kind == 5; }
bool KindShowsPromo(int kind) { return kind == 2 || kind == 6; }
bool KindShowsBanner(int kind) { return kind == 4 || kind == 5 || kind == 6; }
