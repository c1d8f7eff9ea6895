#ifndef ZUCHAT_BALLOON_MANAGER_H
#define ZUCHAT_BALLOON_MANAGER_H

// Stand-in for the speech balloons over avatar windows: records each
// balloon asked for through ZuUiTrace ("balloon ..."), until the balloon
// windows exist. The main window owns one and hands it the timer ids that
// are not its own.
#include <cstdint>

#include "Afx.h"
#include "UiTrace.h"

class CGesture;

class CBalloonManager {
public:
    // A balloon with the text (and the gesture, played in it) over the
    // window, shown for the given seconds, in a parent window.
    void Show(CWnd* over, LPCSTR text, CGesture* gesture, unsigned seconds, COLORREF colour, unsigned style,
              CWnd* parent) {
        ZuUiTrace("balloon Show %s|%d|%u|%06lx|%u", text ? text : "", gesture ? 1 : 0, seconds,
                  (unsigned long)colour, style);
    }
    void Remove(CWnd* over) { ZuUiTrace("balloon Remove"); }
    // Removes the balloons of the members of a seat row window.
    void RemoveRowBalloons(CWnd* row) { ZuUiTrace("balloon RemoveRowBalloons"); }
    // True when the timer was one of the balloons'; the stand-in has none.
    BOOL OnTimer(UINT_PTR id) {
        ZuUiTrace("balloon OnTimer %u", (unsigned)id);
        return FALSE;
    }
};

#endif
