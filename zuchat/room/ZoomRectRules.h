#ifndef ZUCHAT_ZOOM_RECT_RULES_H
#define ZUCHAT_ZOOM_RECT_RULES_H

// The flight of a focus rectangle from one screen rectangle to another:
// how many steps it takes and where each rectangle lies. Window-free, so
// the animation only draws what this computes.

struct ZoomRect {
    int left, top, right, bottom;
};

inline bool operator==(const ZoomRect& a, const ZoomRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct ZoomPlan {
    ZoomRect source{0, 0, 0, 0};
    ZoomRect destination{0, 0, 0, 0};
    int steps = 0;          // rectangles 0 .. steps are drawn
    int xDirection = 1;     // +1 right, -1 left
    int yDirection = 1;     // +1 down, -1 up
    int sizeDirection = 1;  // +1 grow, -1 shrink
    double xStep = 0, yStep = 0, widthStep = 0, heightStep = 0;
};

// Pixels per step on a screen of this height: small screens fly in
// shorter steps so the flight still takes several frames.
int DefaultZoomPixelsPerStep(int screenHeight);

// A non-positive pixelsPerStep takes the default for a large screen.
ZoomPlan PlanZoom(const ZoomRect& source, const ZoomRect& destination, int sizeDirection, int pixelsPerStep);

// Rectangle k of the flight; k is clamped to 0 .. steps, and the last one
// is the destination itself.
ZoomRect ZoomRectAt(const ZoomPlan& plan, int k);

#endif
