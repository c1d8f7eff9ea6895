// Peer text through the transcript: normalisation, wrapping at widths the
// input picks, separators, scrolling, selection and the line limit. Every
// cached row must name an existing line and every selection index must lie
// inside its row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TranscriptLayout.h"

namespace {

// Characters of varied widths, as a proportional font gives them.
class VariedMeasure : public CTextMeasure {
public:
    int Width(const char* text, size_t length) override {
        int width = 0;
        for (size_t i = 0; i < length; ++i) width += 3 + ((unsigned char)text[i] % 7);
        return width;
    }
};

void CheckRows(const CTranscriptLayout& layout) {
    const unsigned lines = layout.GetLineCount();
    for (const auto& row : layout.ActiveRows()) {
        if (row.line < 0 || (unsigned)row.line >= lines) std::abort();
        if (row.selected && (row.selectionStart < 0 || row.selectionEnd >= (int)row.text.size())) std::abort();
    }
    if (layout.GetTopRow() < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    VariedMeasure measure;
    CTranscriptLayout layout(measure);
    CTranscriptLayout::s_lineLimit = 40;
    layout.SetFontMetrics(1 + data[0] % 9, 1 + data[1] % 15);
    layout.Resize(data[2] * 3, 20 + data[2] % 200);
    size_t at = 3;
    while (at < size) {
        const uint8_t op = data[at++];
        const size_t length = at < size ? data[at++] : 0;
        const std::string text((const char*)data + at, std::min(length, size - at));
        at += text.size();
        switch (op % 8) {
        case 0:
        case 1: layout.AddLine(text.substr(0, 8), text, op); break;
        case 2: layout.AddSeparator(text.substr(0, 12), true); break;
        case 3: layout.ReplaceSeparator(text.substr(0, 12)); break;
        case 4: layout.Scroll(op % 8 == 4 ? (int)(length % 8) : 0, (int)length); break;
        case 5: layout.Resize((int)length * 4, 10 + (int)(op % 120)); break;
        case 6: {
            const int rows = (int)layout.ActiveRows().size();
            if (rows) layout.MarkSelection((int)length % rows, (int)op % 40, (int)(op * 7) % rows, (int)length % 50);
            (void)layout.GetSelectedText();
            break;
        }
        default:
            if (op & 0x80) layout.ClearAll();
            (void)layout.GetSaveText();
            break;
        }
        CheckRows(layout);
    }
    CTranscriptLayout::s_lineLimit = 1000;
    return 0;
}
