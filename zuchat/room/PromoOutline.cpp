/*
 * Walks from shape pixel to neighbouring shape pixel, while AddEdge appends the corners on the
 * outer side at each step. Picture counts everything beyond the borders as background, so the walk
 * can look at all eight neighbours without range checks of its own. Callers get points only with
 * the Path result; the other results leave the path empty.
 */
#include "PromoOutline.h"

namespace {

// Directions 0 west, then clockwise (y grows downwards).
const int kDx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
const int kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

struct Picture {
    const std::uint32_t* pixels;
    int width, height;
    std::uint32_t background;
    bool IsShape(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] != background;
    }
};

// The outer edge of a pixel as the trace leaves it in a direction: the
// outside lies to the left of the way the trace goes.
void AddEdge(std::vector<OutlinePoint>* path, int x, int y, int direction) {
    OutlinePoint corners[3];
    int count = 0;
    auto add = [&](int px, int py) { corners[count++] = OutlinePoint{px, py}; };
    switch (direction) {
    case 4: add(x, y); add(x + 1, y); break;                            // east: top edge
    case 6: add(x + 1, y); add(x + 1, y + 1); break;                    // south: right edge
    case 0: add(x + 1, y + 1); add(x, y + 1); break;                    // west: bottom edge
    case 2: add(x, y + 1); add(x, y); break;                            // north: left edge
    case 3: add(x, y + 1); add(x, y); add(x + 1, y); break;             // north-east
    case 5: add(x, y); add(x + 1, y); add(x + 1, y + 1); break;         // south-east
    case 7: add(x + 1, y); add(x + 1, y + 1); add(x, y + 1); break;     // south-west
    default: add(x + 1, y + 1); add(x, y + 1); add(x, y); break;        // north-west
    }
    for (int i = 0; i < count; ++i) {
        // Neighbouring edges share a corner, which is kept once: two steps east from (2,3) add
        // (2,3), (3,3) and then only (4,3).
        if (!path->empty() && path->back().x == corners[i].x && path->back().y == corners[i].y) continue;
        path->push_back(corners[i]);
    }
}

}  // namespace

OutlineResult TracePromoOutline(const std::uint32_t* pixels, int width, int height,
                                std::vector<OutlinePoint>* path, int* stepsTaken) {
    path->clear();
    if (stepsTaken) *stepsTaken = 0;
    if (!pixels || width <= 0 || height <= 0) return OutlineResult::None;
    Picture picture{pixels, width, height, pixels[0]};
    int startX = -1, startY = -1;
    for (int y = 0; y < height && startX < 0; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.IsShape(x, y)) {
                startX = x;
                startY = y;
                break;
            }
    if (startX < 0) return OutlineResult::None;

    // Multiplied in 64 bits so that a large picture cannot overflow int.
    const long long limit = (long long)width * height + 1;
    // The start is the first shape pixel in row order, so its west, north-west, north and
    // north-east neighbours are background, and the clockwise search can begin among them.
    int x = startX, y = startY, search = 1;
    long long steps = 0;
    for (;;) {
        int found = -1;
        for (int i = 0; i < 8; ++i) {
            const int d = (search + i) % 8;
            if (picture.IsShape(x + kDx[d], y + kDy[d])) {
                found = d;
                break;
            }
        }
        // Happens only at the start pixel: any later pixel has at least the one the walk came from
        // as a neighbour.
        if (found < 0) {
            path->clear();
            return OutlineResult::WholeWindow;
        }
        if (++steps > limit) {
            path->clear();
            if (stepsTaken) *stepsTaken = int(steps);
            return OutlineResult::WholeWindow;
        }
        AddEdge(path, x, y, found);
        x += kDx[found];
        y += kDy[found];
        // The way back is found + 4, so the search resumes one direction clockwise of it and tries
        // the pixel just left last. After a step east (4) that is (4 + 5) % 8 = 1, north-west.
        search = (found + 5) % 8;
        if (x == startX && y == startY) break;
    }
    if (stepsTaken) *stepsTaken = int(steps);
    // Closed: the last corner joins the first.
    if (path->size() > 1 && path->back().x == path->front().x && path->back().y == path->front().y) path->pop_back();
    return OutlineResult::Path;
}
