#ifndef ZUCHAT_PEOPLE_FRAME_H
#define ZUCHAT_PEOPLE_FRAME_H

// Stand-in for the people frame (the right pane of the main window): shows
// its name, keeps whether the room command buttons sit in it, and records
// the people list's requests through ZuUiTrace ("people ...").
#include "Placeholders.h"
#include "UiTrace.h"

class CPplManager : public CPlaceholderPane {
    DECLARE_DYNCREATE(CPplManager)
public:
    // The room command buttons move here in the auditorium and in mode 3.
    void ShowButtonRow(BOOL show) { m_buttonRowShown = show; }
    BOOL IsButtonRowShown() const { return m_buttonRowShown; }
    void ResetList(int keepMyself) { ZuUiTrace("people ResetList %d", keepMyself); }

protected:
    BOOL m_buttonRowShown = FALSE;
    LPCSTR Caption() const override { return "People"; }
    COLORREF Background() const override { return RGB(0xee, 0xee, 0xdd); }
};

#endif
