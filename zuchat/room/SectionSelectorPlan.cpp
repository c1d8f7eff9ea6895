/*
 * Computes the four corners of each section once, on first use, and answers lookups, hit tests and
 * centres from that one table. Sections are laid out arc by arc as slots of equal angle, then a
 * few are replaced with fixed corners. Hit tests walk the same corners that callers get for
 * drawing, so both agree on a section's shape.
 */
#include "SectionSelectorPlan.h"

#include <algorithm>
#include <cmath>

namespace {

// These must add up to kPlanSections (9 + 11 + 13 + 5 * 15 = 108): the constructor writes one
// section per slot without a bounds check.
const int kArcSizes[8] = {9, 11, 13, 15, 15, 15, 15, 15};
// The stage's centre, around which the arcs curve.
const double kStageX = 93, kStageY = 190;
const double kPi = 3.14159265358979323846;

// Degrees run from straight up, positive to the right; the cosine is subtracted because y grows
// downwards. Radius 42 at 0 degrees gives (93, 148).
CPlanPoint OnArc(double radius, double degrees) {
    double a = degrees * kPi / 180;
    CPlanPoint p;
    p.x = (int)std::lround(kStageX + radius * std::sin(a));
    p.y = (int)std::lround(kStageY - radius * std::cos(a));
    p.x = std::min(176, std::max(7, p.x));
    p.y = std::min(182, std::max(8, p.y));
    return p;
}

struct Plan {
    CPlanSection sections[kPlanSections];
    Plan() {
        int s = 0;
        for (int arc = 0; arc < 8; ++arc) {
            double inner = 42 + 16.5 * arc;
            double outer = inner + 10 + 6.0 * arc / 7;
            // Outer arcs are as wide as the plan allows.
            double half = std::min(80.0, std::asin(std::min(1.0, 83 / outer)) * 180 / kPi);
            // The first arc has outer radius 52, so the ratio is capped at 1 and half at 80: nine
            // slots of 160 / 9, about 17.8 degrees.
            double slot = 2 * half / kArcSizes[arc];
            double gap = slot * 0.08;
            for (int i = 0; i < kArcSizes[arc]; ++i, ++s) {
                double from = -half + i * slot + gap / 2, to = -half + (i + 1) * slot - gap / 2;
                // Corners go round the outline in order, since the hit test joins each to the
                // next.
                sections[s].corner[0] = OnArc(inner, from);
                sections[s].corner[1] = OnArc(outer, from);
                sections[s].corner[2] = OnArc(outer, to);
                sections[s].corner[3] = OnArc(inner, to);
            }
        }
        // The drawn plan's own corners where the arcs meet its edges and
        // at the middle of the first arc.
        Set(0, {{{52, 182}, {45, 174}, {49, 164}, {56, 172}}});
        Set(1, {{{57, 170}, {50, 164}, {57, 154}, {64, 160}}});
        Set(4, {{{87, 148}, {84, 138}, {101, 138}, {99, 147}}});
        Set(107, {{{161, 46}, {167, 33}, {175, 40}, {169, 52}}});
    }
    void Set(int s, const CPlanSection& corners) { sections[s] = corners; }
};

const Plan& ThePlan() {
    static const Plan plan;
    return plan;
}

}  // namespace

const CPlanSection& PlanSection(int section) {
    // A bad number falls back to section 0 here, whereas PlanSectionContains rejects it.
    if (section < 0 || section >= kPlanSections) section = 0;
    return ThePlan().sections[section];
}

bool PlanSectionContains(int section, int x, int y) {
    if (section < 0 || section >= kPlanSections) return false;
    const CPlanPoint* c = ThePlan().sections[section].corner;
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        // Only an edge with ends on different sides of y counts, so horizontal edges never reach
        // the division.
        if ((c[i].y > y) != (c[j].y > y)) {
            double crossX = c[j].x + (double)(y - c[j].y) * (c[i].x - c[j].x) / (c[i].y - c[j].y);
            if (x < crossX) inside = !inside;
        }
    }
    return inside;
}

int PlanHitTest(int x, int y) {
    for (int s = 0; s < kPlanSections; ++s)
        if (PlanSectionContains(s, x, y)) return s;
    return -1;
}

CPlanPoint PlanSectionCentre(int section) {
    const CPlanPoint* c = PlanSection(section).corner;
    int left = c[0].x, right = c[0].x, top = c[0].y, bottom = c[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, c[i].x);
        right = std::max(right, c[i].x);
        top = std::min(top, c[i].y);
        bottom = std::max(bottom, c[i].y);
    }
    CPlanPoint p;
    // Halves are cut off: section 0 spans x 45 to 56, giving 50.
    p.x = (left + right) / 2;
    p.y = (top + bottom) / 2;
    return p;
}
