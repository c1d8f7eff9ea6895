#ifndef AFX_INSIDE_H
#define AFX_INSIDE_H

#include <windows.h>

// A window goes with the window it lives in: a child with its parent, a
// top-level window with its owner (the system destroys a window's owned
// popups before the window itself). Whatever the framework decides about a
// window's life or its menu from "is it inside the one that goes" asks
// here, so children and owned popups, at any depth, count alike.

// Windows nest far less deep than this; every walk outwards stops there
// whatever a foreign window's links say.
const int AfxMaxNesting = 256;

// The window that window lives in: the parent of a child, the owner of a
// top-level window; null for an unowned top-level window.
HWND AfxOuterWindow(HWND window);

// Whether window lives in outer, through any chain of parents and owners;
// a window is not inside itself.
BOOL AfxIsInside(HWND outer, HWND window);

#endif
