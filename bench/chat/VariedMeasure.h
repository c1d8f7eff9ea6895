#ifndef BENCH_CHAT_VARIED_MEASURE_H
#define BENCH_CHAT_VARIED_MEASURE_H

// A measure with varied widths, close to a proportional font; like a device
// context it walks every character it is given.
#include <cstddef>

#include "TranscriptLayout.h"

class VariedMeasure : public CTextMeasure {
public:
    int Width(const char* text, size_t length) override {
        int width = 0;
        for (size_t i = 0; i < length; ++i) width += 4 + ((unsigned char)text[i] % 5);
        return width;
    }
};

#endif
