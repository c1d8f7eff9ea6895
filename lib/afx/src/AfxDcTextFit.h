#ifndef AFX_DC_TEXT_FIT_H
#define AFX_DC_TEXT_FIT_H

// The widths of a text in the font selected into a device context, for
// the shared fitting calls of AfxTextFit.h.
#include <windows.h>

#include "AfxTextFit.h"

class CAfxDcTextMeasure : public CAfxTextMeasure {
public:
    explicit CAfxDcTextMeasure(HDC dc) : m_dc(dc) {}
    int Width(const char* text, size_t length) override;
    // GetTextExtentExPoint's own fit count, asked of a start of the text
    // twice as long at each call until the text or the fit ends there: a
    // long text whose first characters fill the width is not measured whole.
    size_t FitCount(const char* text, size_t length, int limit) override;

private:
    HDC m_dc;
};

#endif
