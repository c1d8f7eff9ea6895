/*
 * Works out the fitted picture size, the bulleted news text and the four-byte click number.
 * IsBulletLine decides for the counters, the text builder and the hit test alike which lines are
 * bullets, so text rows and pointer rows count the same lines. Nothing is kept between calls;
 * callers pass the line array with its count.
 */
#include "BroadcastPaneRules.h"

#include <cstring>

bool FitBroadcastPicture(int w, int h, int W, int H, int* fittedWidth, int* fittedHeight) {
    if (h < H && w < W) {
        *fittedWidth = w;
        *fittedHeight = h;
        return true;
    }
    if (H <= 0 || W <= 0) return false;
    const double byHeight = double(h) / H, byWidth = double(w) / W;
    // The larger ratio divides both sides, so neither exceeds the window: 200 x 100 in 100 x 100
    // gives divisor 2 and 100 x 50.
    const double divisor = byHeight > byWidth ? byHeight : byWidth;
    if (divisor <= 0) return false;
    *fittedWidth = int(w / divisor);
    *fittedHeight = int(h / divisor);
    return true;
}

bool IsBulletLine(const NewsLine& line) { return line.link.find("EXBULLET") != std::string::npos; }

int CountBulletLines(const NewsLine* lines, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (IsBulletLine(lines[i])) ++n;
    return n;
}

int CountPlainLines(const NewsLine* lines, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (!IsBulletLine(lines[i]) && !lines[i].text.empty()) ++n;
    return n;
}

std::string BuildNewsText(const NewsLine* lines, int count) {
    static const char kBullet[] = "\xB0 ";
    std::string text;
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsBulletLine(lines[i])) continue;
        ++seen;
        std::string piece = (seen == 1 ? std::string(kBullet) : std::string("\n") + kBullet) + lines[i].text;
        // The terminating zero takes the last byte of the buffer.
        if (text.size() + piece.size() + 1 > std::size_t(kNewsTextBuffer)) break;
        text += piece;
    }
    return text;
}

int NewsLineAtY(const NewsLine* lines, int count, int y) {
    // Rows of 16 pixels from y 7; the division truncates toward zero, so
    // the few pixels above the first row still count as row 0.
    const int row = (y - 7) / 16;
    if (row < 0) return -1;
    int k = row;
    for (int i = 0; i < count; ++i) {
        if (!IsBulletLine(lines[i])) continue;
        // Only bullet lines use up k: y 40 gives row 2, the third bullet line. One with empty text
        // still takes its row but yields -1.
        if (k-- == 0) return lines[i].text.empty() ? -1 : i;
    }
    return -1;
}

std::string NewsLineTarget(const NewsLine& line) {
    std::string link = line.link;
    // Cuts eight characters, the length of EXBULLET, from the end; a shorter link becomes empty.
    link.erase(link.size() >= 8 ? link.size() - 8 : 0);
    return TmyIsWebAddress(link) ? link : std::string();
}

std::uint32_t ClickReportNumber(const std::uint8_t* data, std::size_t length) {
    if (!data || length < 4) return 0;
    return (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) | (std::uint32_t(data[2]) << 8) | data[3];
}

// Inverse of ClickReportNumber, high byte first: 258 becomes 0, 0, 1, 2.
void ClickReportPayload(std::uint32_t number, std::uint8_t payload[4]) {
    payload[0] = std::uint8_t(number >> 24);
    payload[1] = std::uint8_t(number >> 16);
    payload[2] = std::uint8_t(number >> 8);
    payload[3] = std::uint8_t(number);
}
