/*
 * Holds the one published window list and the free functions that work on it through g_list.
 * Constructing a list publishes it and hooks the picture code up to it, so windows from both sides
 * land in the same vector. While none is published, registering, unregistering and repainting do
 * nothing.
 */
#include "WindowList.h"

#include <algorithm>

#include "AppWindowList.h"

namespace {

CWindowList* g_list = nullptr;

// The picture code's own windows join the same list.
class CMediaWindows : public CAppWindowList {
public:
    void AddWindow(CWnd* wnd) override { RegisterWindow(wnd); }
    void RemoveWindow(CWnd* wnd) override { UnregisterWindow(wnd); }
};
CMediaWindows g_mediaWindows;

}  // namespace

CWindowList::CWindowList() {
    g_list = this;
    ZuSetAppWindowList(&g_mediaWindows);
}

CWindowList::~CWindowList() {
    windows_.clear();
    // A list that has since been replaced must not withdraw its successor.
    if (g_list == this) {
        g_list = nullptr;
        ZuSetAppWindowList(nullptr);
    }
}

CWindowList* GetWindowList() { return g_list; }

void RegisterWindow(CWnd* wnd) {
    if (!g_list || !wnd) return;
    auto& w = g_list->windows_;
    if (std::find(w.begin(), w.end(), wnd) == w.end()) w.push_back(wnd);
}

void UnregisterWindow(CWnd* wnd) {
    if (!g_list) return;
    auto& w = g_list->windows_;
    w.erase(std::remove(w.begin(), w.end(), wnd), w.end());
}

void RepaintAllWindows() {
    if (!g_list) return;
    for (CWnd* wnd : g_list->windows_) {
        if (wnd->m_hWnd && ::IsWindow(wnd->m_hWnd)) {
            ::InvalidateRect(wnd->m_hWnd, nullptr, TRUE);
            ::UpdateWindow(wnd->m_hWnd);
        }
    }
}
