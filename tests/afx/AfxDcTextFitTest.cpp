// A device context's fit count, which GetTextExtentExPoint answers, against
// the one the widths of its prefixes give, character by character: in the
// fonts the programs fit texts in, for texts shorter and longer than the
// start it asks first, and at every limit around a prefix's width.
#include <windows.h>

#include <string>
#include <vector>

#include "AfxDcTextFit.h"
#include "AfxTestSupport.h"

namespace {

size_t FitOneByOne(CAfxTextMeasure& measure, const std::string& text, int limit) {
    if (limit < 0) return 0;
    size_t count = 0;
    while (count < text.size() && measure.Width(text.data(), count + 1) <= limit) ++count;
    return count;
}

std::string Mixed(size_t length) {
    const std::string pieces[] = {"Wil", "l ", "M\xe9", "\xe6th", "iii", "WW", "--", ".."};
    std::string text;
    for (size_t i = 0; text.size() < length; ++i) text += pieces[i % 8];
    text.resize(length);
    return text;
}

TEST(AfxDcTextFitTest, FitCountIsThePrefixWidthsAnswer) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HFONT arial = ::CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    const HGDIOBJ fonts[] = {::GetStockObject(SYSTEM_FONT), ::GetStockObject(ANSI_VAR_FONT), arial};
    const std::vector<std::string> texts = {"", "a", "Wi", "hello world", std::string("tab\there\x01"), Mixed(127),
                                            Mixed(128), Mixed(129), Mixed(700)};
    const HGDIOBJ old = ::SelectObject(dc, fonts[0]);
    for (HGDIOBJ font : fonts) {
        ::SelectObject(dc, font);
        CAfxDcTextMeasure measure(dc);
        for (const std::string& text : texts) {
            const int whole = measure.Width(text.data(), text.size());
            std::vector<int> limits = {-1, 0, 1, whole - 1, whole, whole + 1, 1 << 20};
            for (size_t k = 1; k < text.size(); k += 1 + text.size() / 7) {
                const int prefix = measure.Width(text.data(), k);
                limits.insert(limits.end(), {prefix - 1, prefix, prefix + 1});
            }
            for (int limit : limits)
                EXPECT_EQ(measure.FitCount(text.data(), text.size(), limit), FitOneByOne(measure, text, limit))
                    << text.size() << " bytes in " << limit;
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(arial);
    ::DeleteDC(dc);
}

}  // namespace
