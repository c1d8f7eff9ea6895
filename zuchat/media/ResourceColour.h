#ifndef ZUCHAT_RESOURCE_COLOUR_H
#define ZUCHAT_RESOURCE_COLOUR_H

// Colours the resource library exports by index (GetColor): 0 the
// pictures' transparent colour, 3 a dashed rule, 4 a private room's
// separator, 5 the user's own lines, 9 the attached panes' background.
#include <windows.h>

COLORREF ZuResourceColour(unsigned index, COLORREF fallback);

#endif
