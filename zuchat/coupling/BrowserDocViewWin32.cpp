/*
 * Lets MFC create the browser frames' document and view classes at run time.
 */
#include "BrowserDocView.h"

IMPLEMENT_DYNCREATE(CZuDoc, COleDocument)
IMPLEMENT_DYNCREATE(CZuView, CView)

CZuView::~CZuView() = default;
