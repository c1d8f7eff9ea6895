/*
 * Registers two framework bases with empty message maps; a dying view leaves its document.
 */
#include "ZuDocView.h"

IMPLEMENT_DYNCREATE(CZuDoc, COleDocument)

BEGIN_MESSAGE_MAP(CZuDoc, COleDocument)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CZuView, CView)

BEGIN_MESSAGE_MAP(CZuView, CView)
END_MESSAGE_MAP()

CZuView::~CZuView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}
