#ifndef TESTS_CHAT_FIXED_MEASURE_H
#define TESTS_CHAT_FIXED_MEASURE_H

// Every character is the same width: wrapping and padding come out in
// whole characters, so the expected rows can be written down.
#include "TranscriptLayout.h"

class CFixedMeasure : public CTextMeasure {
public:
    explicit CFixedMeasure(int charWidth) : m_charWidth(charWidth) {}
    int Width(const char* text, size_t length) override {
        ++calls;
        return (int)length * m_charWidth;
    }
    long calls = 0;

private:
    int m_charWidth;
};

#endif
