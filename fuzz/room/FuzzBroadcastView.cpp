// Arbitrary bytes as the pictures, news lists and records a server or a
// file may hand the broadcast views: the outline trace must end within its
// step limit with a path inside the picture, the news text must stay in
// its buffer, and the click number and text cleaning must take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BroadcastDlgRules.h"
#include "BroadcastPaneRules.h"
#include "PromoOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int mode = data[0] % 4;
    data++;
    size--;
    if (mode == 0) {
        // A picture of up to 16 x 16 with a few colours.
        const int w = data[0] % 16 + 1, h = data[1] % 16 + 1;
        data += 2;
        size -= 2;
        std::vector<std::uint32_t> pixels(std::size_t(w) * h);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i < size ? data[i] % 3 : 0;
        std::vector<OutlinePoint> path;
        int steps = 0;
        OutlineResult result = TracePromoOutline(pixels.data(), w, h, &path, &steps);
        if (steps > w * h + 2) std::abort();
        if (result == OutlineResult::Path) {
            if (path.empty()) std::abort();
            for (const auto& p : path)
                if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) std::abort();
        } else if (!path.empty()) {
            std::abort();
        }
    } else if (mode == 1) {
        // 25 news lines split from the bytes.
        NewsLine lines[kNewsLineCount];
        std::size_t at = 0;
        for (auto& line : lines) {
            std::size_t n = at < size ? data[at++] : 0;
            for (std::size_t i = 0; i < n && at < size; ++i) line.text.push_back(char(data[at++]));
            std::size_t m = at < size ? data[at++] % 16 : 0;
            for (std::size_t i = 0; i < m && at < size; ++i) line.link.push_back(char(data[at++]));
            if (at < size && data[at++] & 1) line.link += "EXBULLET";
        }
        std::string text = BuildNewsText(lines, kNewsLineCount);
        if (text.size() >= std::size_t(kNewsTextBuffer)) std::abort();
        for (int y = -40; y < 450; y += 7) {
            int line = NewsLineAtY(lines, kNewsLineCount, y);
            if (line < -1 || line >= kNewsLineCount) std::abort();
            if (line >= 0) {
                if (!IsBulletLine(lines[line])) std::abort();
                std::string target = NewsLineTarget(lines[line]);
                if (!target.empty() && !TmyIsWebAddress(target)) std::abort();
            }
        }
    } else if (mode == 2) {
        std::uint32_t number = ClickReportNumber(data, size);
        std::uint8_t payload[4];
        ClickReportPayload(number, payload);
        if (size >= 4 && ClickReportNumber(payload, 4) != number) std::abort();
    } else {
        std::string text(reinterpret_cast<const char*>(data), size);
        CleanBroadcastText(&text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c == 127) std::abort();
            if (c == ' ' && (i == 0 || text[i - 1] == ' ')) std::abort();
        }
        std::string again = text;
        CleanBroadcastText(&again);
        if (again != text) std::abort();
    }
    return 0;
}
