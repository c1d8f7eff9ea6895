#ifndef ZUCHAT_PEN_LINE_H
#define ZUCHAT_PEN_LINE_H

// A one-pixel line in one colour, for the sunken and raised edges the
// dialogs and lists draw themselves; the pen lives only for the line.
#include <windows.h>

inline void ZuPenLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

#endif
