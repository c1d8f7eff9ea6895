// The tips' saved state text from the settings file: every entry read is
// in range, and writing the entries and reading them back gives the same
// entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TipState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text((const char*)data, size);
    const std::vector<TipStateEntry> entries = ZuParseTipState(text);
    for (const TipStateEntry& e : entries) {
        if (e.type < 0 || e.type > kTipTypeMax || e.last < 0 || e.last >= kTipRowCount) std::abort();
        const int next = ZuNextTipRow(e.type, e.last);
        if (next >= kTipRowCount || (next >= 0 && ZuTipRow(next).type != e.type)) std::abort();
    }
    const std::string written = ZuFormatTipState(entries);
    const std::vector<TipStateEntry> again = ZuParseTipState(written);
    if (again.size() != entries.size() || ZuFormatTipState(again) != written) std::abort();
    return 0;
}
