#ifndef ZUCHAT_PROMO_OUTLINE_H
#define ZUCHAT_PROMO_OUTLINE_H

// The outline of a promo picture: the colour of its top-left pixel is the
// background, and the shape is traced clockwise around the first pixel of
// another colour. The path runs along the outer pixel edges so that a
// polygon region made from it covers every traced pixel.
#include <cstdint>
#include <vector>

struct OutlinePoint {
    int x, y;
};

enum class OutlineResult {
    None,         // every pixel has the background colour: keep the rectangle
    WholeWindow,  // a lone pixel or a trace that does not close: the whole window
    Path,         // the closed path is in the output
};

// pixels: width x height colours, row by row from the top. The trace ends
// when it comes back to its start pixel, and gives up after
// width x height + 1 steps.
OutlineResult TracePromoOutline(const std::uint32_t* pixels, int width, int height,
                                std::vector<OutlinePoint>* path, int* stepsTaken = nullptr);

#endif
