#ifndef ZUCHAT_TAB_ROW_FIELDS_H
#define ZUCHAT_TAB_ROW_FIELDS_H

// What another program (a screen reader, the tests' stand-in) may ask a tab
// row besides the tab control's count and current-tab queries. Any program
// can send a window any message, so no answer is written through an
// address: the row answers ZU_WM_TABFIELD (wParam the tab's index, lParam
// the field) with the value itself, or -1 when there is no such tab or
// field. The caption comes one byte a query.
#define ZU_WM_TABFIELD 0x8118  // WM_APP + 0x118

enum ZuTabField {
    ZuTabLeft = 0,    // the tab's rectangle, client coordinates
    ZuTabTop = 1,
    ZuTabRight = 2,
    ZuTabBottom = 3,
    ZuTabCaptionLength = 4,
    ZuTabCaptionByte = 5,  // + the byte's index
};

#endif
