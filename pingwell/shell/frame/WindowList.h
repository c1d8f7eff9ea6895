#ifndef PINGWELL_WINDOW_LIST_H
#define PINGWELL_WINDOW_LIST_H

// The tracker's program-wide list of its top-level windows, repainted all
// at once when the shared palette changed. The main frame creates it and
// publishes it for the run; without one, registering does nothing.
#include <vector>

#include "Afx.h"

class CWindowList {
public:
    CWindowList();
    ~CWindowList();
    CWindowList(const CWindowList&) = delete;
    CWindowList& operator=(const CWindowList&) = delete;

    const std::vector<CWnd*>& Windows() const { return windows_; }

private:
    friend void RegisterWindow(CWnd*);
    friend void UnregisterWindow(CWnd*);
    friend void RepaintAllWindows();
    std::vector<CWnd*> windows_;
};

// Adds the window once; a window already listed is not added again.
void RegisterWindow(CWnd* wnd);
void UnregisterWindow(CWnd* wnd);
// Invalidates (erasing the background) and updates every listed window
// that still exists.
void RepaintAllWindows();
CWindowList* GetWindowList();

#endif
