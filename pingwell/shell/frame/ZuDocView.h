#ifndef PINGWELL_ZU_DOC_VIEW_H
#define PINGWELL_ZU_DOC_VIEW_H

// The tracker's document and view bases. No document template is
// registered; CZuView is the base of the people list's view.
#include "Afx.h"

class CZuDoc : public COleDocument {
    DECLARE_DYNCREATE(CZuDoc)
public:
    CZuDoc() = default;

protected:
    DECLARE_MESSAGE_MAP()
};

class CZuView : public CView {
    DECLARE_DYNCREATE(CZuView)
public:
    CZuView() = default;
    // Leaves its document before the view base goes.
    ~CZuView() override;

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
