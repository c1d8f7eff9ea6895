#ifndef ZU_APP_WINDOW_LIST_H
#define ZU_APP_WINDOW_LIST_H

// The application's list of its open windows, which it redraws when the
// shared palette changed. Windows register themselves at construction and
// leave at destruction through this seam, so that the picture code needs no
// application object: without one (tests, another program) nothing is kept.
#include "Afx.h"

class CAppWindowList {
public:
    virtual void AddWindow(CWnd* wnd) = 0;
    virtual void RemoveWindow(CWnd* wnd) = 0;

protected:
    ~CAppWindowList() = default;
};

// Installs the application's list for the rest of the run (null: none).
void ZuSetAppWindowList(CAppWindowList* list);
void ZuAddAppWindow(CWnd* wnd);
void ZuRemoveAppWindow(CWnd* wnd);

#endif
