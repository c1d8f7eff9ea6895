/*
 * Turns two rectangles into a plan of step count, directions and per-step amounts, from which any
 * rectangle of the flight is computed directly, so rounding never accumulates.
 */
#include "ZoomRectRules.h"

#include <cmath>
#include <cstdlib>

int DefaultZoomPixelsPerStep(int screenHeight) { return screenHeight <= 500 ? 30 : 60; }

ZoomPlan PlanZoom(const ZoomRect& source, const ZoomRect& destination, int sizeDirection, int pixelsPerStep) {
    ZoomPlan plan;
    plan.source = source;
    plan.destination = destination;
    plan.sizeDirection = sizeDirection < 0 ? -1 : 1;
    plan.xDirection = source.left < destination.left ? 1 : -1;
    plan.yDirection = source.top < destination.top ? 1 : -1;
    if (pixelsPerStep <= 0) pixelsPerStep = 60;
    // Doubles: screen coordinates far apart must not overflow the squares.
    const double dx = std::fabs(double(source.left) - double(destination.left));
    const double dy = std::fabs(double(source.top) - double(destination.top));
    // The distance is between the top left corners: 300 across and 400 down at 60 pixels gives 500
    // / 60, cut to 8 steps.
    double steps = std::trunc(std::sqrt(dx * dx + dy * dy) / pixelsPerStep);
    // Far-off rectangles from a broken window position would otherwise make
    // a flight of millions of frames.
    if (steps > 10000) steps = 10000;
    plan.steps = steps < 2 ? 2 : int(steps);
    // Dividing by steps + 1 makes the last move a double one: with 8 steps over 300 pixels,
    // rectangle 7 is 233 across and rectangle 8 lands on 300.
    const double divisor = plan.steps + 1;
    plan.xStep = dx / divisor;
    plan.yStep = dy / divisor;
    const double sw = double(source.right) - source.left, dw = double(destination.right) - destination.left;
    const double sh = double(source.bottom) - source.top, dh = double(destination.bottom) - destination.top;
    // Only the amount is kept; sizeDirection supplies the sign for width and height alike.
    plan.widthStep = std::fabs(sw - dw) / divisor;
    plan.heightStep = std::fabs(sh - dh) / divisor;
    return plan;
}

ZoomRect ZoomRectAt(const ZoomPlan& plan, int k) {
    if (k <= 0) return plan.source;
    // Returning the destination itself makes the end exact, whatever the truncated steps add up
    // to.
    if (k >= plan.steps) return plan.destination;
    const ZoomRect& s = plan.source;
    ZoomRect r;
    r.left = s.left + int(std::trunc(plan.xDirection * plan.xStep * k));
    r.top = s.top + int(std::trunc(plan.yDirection * plan.yStep * k));
    r.right = r.left + (s.right - s.left) + int(std::trunc(k * plan.sizeDirection * plan.widthStep));
    r.bottom = r.top + (s.bottom - s.top) + int(std::trunc(k * plan.sizeDirection * plan.heightStep));
    return r;
}
