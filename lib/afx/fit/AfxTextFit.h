#ifndef AFX_TEXT_FIT_H
#define AFX_TEXT_FIT_H

// Fitting a text into a width: the one search every place that cuts a
// text to fit, pads it past a width or finds the character under a point
// goes through. Window-free: widths come from a measure, a device
// context's in the programs (AfxDcTextFit.h) and a made-up one in host
// tests and benchmarks.
//
// A text may come from another member and be as long as a message allows.
// Measuring it again for each character it loses or gains costs the square
// of its length (a nickname of 32,767 characters held the program for half
// a minute); these calls measure counts about as long as the answer,
// doubling and then halving, so the work follows the answer times its
// logarithm, however long the text is.
#include <cstddef>
#include <functional>
#include <string>

class CAfxTextMeasure {
public:
    virtual ~CAfxTextMeasure() = default;
    // Width in pixels of the first length bytes of text. A longer prefix is
    // never narrower than a shorter one.
    virtual int Width(const char* text, size_t length) = 0;
    // The most leading bytes of text, at most length, whose width is at
    // most limit: 0 when the limit is negative. The default searches over
    // Width; a device context answers in a call or two.
    virtual size_t FitCount(const char* text, size_t length, int limit);
};

// The least count in [low, high) whose width is more than limit, or high
// when none is; widthOf(count) never falls as count grows. The probes run
// low, low + 1, low + 3, low + 7, ... until one is too wide, then halve the
// last step: some 2 log2(answer - low) calls of widthOf.
size_t AfxFirstWider(size_t low, size_t high, int limit, const std::function<int(size_t)>& widthOf);

// The text whole when it is at most width wide. Otherwise its longest
// prefix, at least firstCut bytes shorter than the text, narrower than
// width less the width of "..", followed by "..".
std::string AfxShortenWithDots(const std::string& text, int width, CAfxTextMeasure& measure, size_t firstCut);

// The text followed by the fewest fill characters, at most most of them,
// that make it wider than limit (none when it is already).
std::string AfxPadPast(const std::string& text, char fill, int limit, size_t most, CAfxTextMeasure& measure);

#endif
