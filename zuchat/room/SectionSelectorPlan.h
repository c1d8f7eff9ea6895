#ifndef ZUCHAT_ROOM_SECTION_SELECTOR_PLAN_H
#define ZUCHAT_ROOM_SECTION_SELECTOR_PLAN_H

// The auditorium's floor plan: 108 four-cornered sections in eight arcs
// around the stage below the middle of the plan (9, 11 and 13 sections in
// the three inner arcs, 15 in each outer one), numbered from the stage
// outwards and from left to right within an arc. Corners are relative to
// the selector's origin and lie within x 7 to 176 and y 8 to 182.
struct CPlanPoint {
    int x = 0, y = 0;
};

struct CPlanSection {
    CPlanPoint corner[4];
};

enum { kPlanSections = 108, kPlanWidth = 187, kPlanHeight = 260 };

const CPlanSection& PlanSection(int section);
// Alternate-fill test of the section's polygon.
bool PlanSectionContains(int section, int x, int y);
// The first section holding the point, or -1.
int PlanHitTest(int x, int y);
// The centre of the section's bounding box.
CPlanPoint PlanSectionCentre(int section);

#endif
