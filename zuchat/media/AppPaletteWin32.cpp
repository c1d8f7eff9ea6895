/*
 * Loads one shared palette from a bitmap resource and selects it into device contexts for
 * painting. Both realise calls go through RealizeAs, which loads on demand and notes the palette
 * it replaced for Restore. There is a single slot for that palette, so a paint should restore
 * before another context is realised.
 */
#include "AppPalette.h"

#include "Dib.h"

CAppPalette theAppPalette;

CAppPalette::CAppPalette() : CDibData(0) {}

void CAppPalette::SetResource(UINT id) {
    m_nResourceId = id;
    m_bLoaded = 0;
    Load();
}

int CAppPalette::Load() {
    if (m_bLoaded)
        return 1;
    if (!m_nResourceId)
        return 0;
    // Colours without a usable palette do not count as loaded.
    if (LoadFromResource(ZuMediaResourceModule(), MAKEINTRESOURCEA(m_nResourceId)) && GetPalette())
        m_bLoaded = 1;
    return m_bLoaded;
}

int CAppPalette::RealizeAs(HDC dc, BOOL background) {
    if (!m_nResourceId || !Load())
        return 0;
    HPALETTE replaced = SelectPalette(dc, GetPalette(), background);
    // Realising again in a paint that already did must not lose the palette
    // the first realisation replaced.
    if (replaced && replaced != GetPalette())
        m_hReplaced = replaced;
    return static_cast<int>(RealizePalette(dc));
}

int CAppPalette::RealizeForeground(HDC dc) {
    return RealizeAs(dc, FALSE);
}

int CAppPalette::Realize(HDC dc) {
    return RealizeAs(dc, TRUE);
}

void CAppPalette::Restore(HDC dc) {
    if (!m_bLoaded || !m_hReplaced)
        return;
    SelectPalette(dc, m_hReplaced, TRUE);
    RealizePalette(dc);
    // Cleared so that a second Restore does nothing.
    m_hReplaced = nullptr;
}
