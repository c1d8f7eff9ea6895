#ifndef ZUCHAT_BROADCAST_PANE_RULES_H
#define ZUCHAT_BROADCAST_PANE_RULES_H

// Window-free rules of the "What's Hot" pane: where the picture is drawn,
// the bulleted news text and which news line lies under the pointer, and
// the click report sent back to the server.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TmyShellAddress.h"  // TmyIsWebAddress

// The fitted picture rectangle (left and top 0) for a w x h picture in a
// W x H window; false (rectangle unchanged) when the window is empty.
// A picture is never enlarged and keeps its proportions.
bool FitBroadcastPicture(int w, int h, int W, int H, int* fittedWidth, int* fittedHeight);

// One line of the partner link list's news.
struct NewsLine {
    std::string text;
    std::string link;
};
enum { kNewsLineCount = 25, kNewsTextBuffer = 4096, kNewsTextLimit = 254 };

bool IsBulletLine(const NewsLine& line);
int CountBulletLines(const NewsLine* lines, int count);
int CountPlainLines(const NewsLine* lines, int count);

// The bullet lines, each after the byte 0xB0 and a blank, joined with line
// feeds. A line that would take the text past its buffer (including the
// terminating zero) is left out whole, with the lines after it.
std::string BuildNewsText(const NewsLine* lines, int count);

// The news line index under a pane y coordinate, or -1 past the last line.
// The k-th row is the k-th bullet line shown, so the pointer and the text
// agree whatever order the plain lines come in; -1 also for a row without
// a bullet line.
int NewsLineAtY(const NewsLine* lines, int count, int y);

// The link a news line opens, without its "EXBULLET" mark; empty when the
// link is not an http:// or https:// address, since it is shell-opened.
std::string NewsLineTarget(const NewsLine& line);

// The click report number: the first four bytes of the record's third
// data in network order, 0 when it is shorter.
std::uint32_t ClickReportNumber(const std::uint8_t* data, std::size_t length);
void ClickReportPayload(std::uint32_t number, std::uint8_t payload[4]);

#endif
