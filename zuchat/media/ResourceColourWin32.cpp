/*
 * Asks the resource library's GetColor export for a colour, giving the caller's fallback when the
 * library or the export is absent.
 */
#include "ResourceColour.h"

#include "Afx.h"

COLORREF ZuResourceColour(unsigned index, COLORREF fallback) {
    typedef unsigned long(__cdecl * GetColorFn)(unsigned);
    HINSTANCE resources = AfxGetResourceHandle();
    GetColorFn getColor = resources ? (GetColorFn)(void*)::GetProcAddress(resources, "GetColor") : nullptr;
    return getColor ? (COLORREF)getColor(index) : fallback;
}
