/*
 * Measures text with GDI and finds how many characters fit a width, trying short starts first.
 */
#include "AfxDcTextFit.h"

#include <algorithm>
#include <climits>

namespace {

// About a line of text: most fits are answered by the first call.
const size_t kFirstStart = 128;

}  // namespace

int CAfxDcTextMeasure::Width(const char* text, size_t length) {
    SIZE size = {0, 0};
    // An empty text skips the call and is 0 wide.
    if (length) ::GetTextExtentPoint32A(m_dc, text, (int)std::min<size_t>(length, INT_MAX), &size);
    return size.cx;
}

size_t CAfxDcTextMeasure::FitCount(const char* text, size_t length, int limit) {
    if (limit < 0 || !length) return 0;
    length = std::min<size_t>(length, INT_MAX);
    // For 300 characters the starts are 128, 256 and 300; comparing with half the length keeps the
    // doubling from overflowing.
    for (size_t start = kFirstStart;; start = start > length / 2 ? length : 2 * start) {
        const size_t asked = std::min(start, length);
        int fit = 0;
        SIZE size = {0, 0};
        if (!::GetTextExtentExPointA(m_dc, text, (int)asked, limit, &fit, nullptr, &size))
            return CAfxTextMeasure::FitCount(text, length, limit);
        // A fit shorter than asked means the width ran out, so more text cannot change it.
        if ((size_t)fit < asked || asked == length) return (size_t)fit;
    }
}
