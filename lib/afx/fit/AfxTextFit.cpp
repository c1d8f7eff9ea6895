#include "AfxTextFit.h"

#include <algorithm>

size_t AfxFirstWider(size_t low, size_t high, int limit, const std::function<int(size_t)>& widthOf) {
    if (low >= high) return high;
    // Steps of 1, 2, 4, ... from low: the last probe that fits and the
    // first that does not bracket the answer.
    size_t probe = low, step = 1;
    size_t fits = 0;
    bool anyFits = false;
    while (widthOf(probe) <= limit) {
        fits = probe;
        anyFits = true;
        if (probe == high - 1) return high;
        probe = high - 1 - probe > step ? probe + step : high - 1;
        step *= 2;
    }
    if (!anyFits) return low;
    size_t wider = probe;
    while (wider - fits > 1) {
        const size_t middle = fits + (wider - fits) / 2;
        if (widthOf(middle) > limit)
            wider = middle;
        else
            fits = middle;
    }
    return wider;
}

size_t CAfxTextMeasure::FitCount(const char* text, size_t length, int limit) {
    if (limit < 0) return 0;
    // Counts from 1: the empty prefix is 0 wide and always fits.
    return AfxFirstWider(1, length + 1, limit, [&](size_t count) { return Width(text, count); }) - 1;
}

std::string AfxShortenWithDots(const std::string& text, int width, CAfxTextMeasure& measure, size_t firstCut) {
    if (width >= 0 && measure.FitCount(text.data(), text.size(), width) == text.size()) return text;
    const int room = width - measure.Width("..", 2);
    const size_t most = text.size() > firstCut ? text.size() - firstCut : 0;
    // Narrower than the room: at most one pixel less.
    const size_t kept = room > 0 ? measure.FitCount(text.data(), most, room - 1) : 0;
    return text.substr(0, kept) + "..";
}

std::string AfxPadPast(const std::string& text, char fill, int limit, size_t most, CAfxTextMeasure& measure) {
    // No text is narrower than nothing.
    if (limit < 0) return text;
    std::string out = text;
    out.append(most, fill);
    const size_t fits = measure.FitCount(out.data(), out.size(), limit);
    // The text itself wider: nothing to add. Otherwise one fill past the
    // longest padding that still fits, as many as allowed at most.
    const size_t fills = fits < text.size() ? 0 : std::min(fits - text.size() + 1, most);
    out.resize(text.size() + fills);
    return out;
}
