/*
 * Walks outwards from a window, one parent or owner at a time, to test containment.
 */
#include "AfxInside.h"

HWND AfxOuterWindow(HWND window) {
    if (!window || !::IsWindow(window)) return nullptr;
    if (!(::GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) return ::GetWindow(window, GW_OWNER);
    HWND parent = ::GetAncestor(window, GA_PARENT);
    // A child placed directly on the desktop counts as having no outer window.
    return parent == ::GetDesktopWindow() ? nullptr : parent;
}

BOOL AfxIsInside(HWND outer, HWND window) {
    if (!outer || !window || outer == window) return FALSE;
    HWND at = window;
    for (int step = 0; step < AfxMaxNesting; ++step) {
        at = AfxOuterWindow(at);
        if (!at) return FALSE;
        if (at == outer) return TRUE;
    }
    return FALSE;
}
