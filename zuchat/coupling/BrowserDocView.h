#ifndef ZUCHAT_BROWSER_DOC_VIEW_H
#define ZUCHAT_BROWSER_DOC_VIEW_H

// The document and view base classes of the browser frames.
#include "Afx.h"

class CZuDoc : public COleDocument {
    DECLARE_DYNCREATE(CZuDoc)
public:
    CZuDoc() { EnableCompoundFile(); }
};

class CZuView : public CView {
    DECLARE_DYNCREATE(CZuView)
public:
    ~CZuView() override;
    void OnDraw(CDC* dc) override {}
};

#endif
