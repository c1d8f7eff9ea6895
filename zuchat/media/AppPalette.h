#ifndef ZU_APP_PALETTE_H
#define ZU_APP_PALETTE_H

#include "DibData.h"

// The one palette every picture is drawn through, so that all pictures share
// one set of colours on 256-colour displays: the colour table of a bitmap
// resource. Every paint that draws pictures realises it first and restores
// the previous palette after.
class CAppPalette : public CDibData {
public:
    CAppPalette();

    // Remembers the bitmap resource whose colours are the palette and loads it.
    void SetResource(UINT id);
    // Loads the resource once; a failed load is tried again at the next use.
    int Load();

    // Selects the palette into dc and realises it; the colours that changed,
    // or 0 when there is no palette.
    int RealizeForeground(HDC dc);
    int Realize(HDC dc);
    // Puts back the palette the last realisation replaced.
    void Restore(HDC dc);

private:
    int RealizeAs(HDC dc, BOOL background);

    UINT m_nResourceId = 0;
    int m_bLoaded = 0;
    HPALETTE m_hReplaced = nullptr;
};

extern CAppPalette theAppPalette;

#endif
