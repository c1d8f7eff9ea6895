/*
 * Passes windows to the installed list and ignores them when there is none.
 */
#include "AppWindowList.h"

namespace {
CAppWindowList* g_list = nullptr;
}  // namespace

void ZuSetAppWindowList(CAppWindowList* list) { g_list = list; }

void ZuAddAppWindow(CWnd* wnd) {
    if (g_list) g_list->AddWindow(wnd);
}

void ZuRemoveAppWindow(CWnd* wnd) {
    if (g_list) g_list->RemoveWindow(wnd);
}
