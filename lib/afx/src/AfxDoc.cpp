#include "AfxDoc.h"

#include "AfxFrame.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocument::~CDocument() {
    // Views outliving their document must not reach back into it.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos) ((CView*)m_viewList.GetNext(pos))->m_pDocument = nullptr;
    if (m_pDocTemplate) {
        POSITION mine = m_pDocTemplate->m_docList.Find(this);
        if (mine) m_pDocTemplate->m_docList.RemoveAt(mine);
    }
}

void CDocument::SetTitle(LPCSTR title) { m_strTitle = title; }

void CDocument::AddView(CView* view) {
    if (m_viewList.Find(view)) return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    POSITION pos = m_viewList.Find(view);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    if (m_viewList.IsEmpty() && m_bAutoDelete) delete this;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos) {
        CView* view = (CView*)m_viewList.GetNext(pos);
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.Empty();
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
    m_strPathName = path;
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Destroying the last frame deletes this document (m_bAutoDelete), so
    // keep it alive until every frame is gone.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* view = (CView*)m_viewList.GetHead();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->m_hWnd) {
            frame->DestroyWindow();
        } else {
            RemoveView(view);
        }
        // A view that survived its frame is detached from us all the same.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete) delete this;
}

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
    // Documents still open are deleted by their frames; they must not
    // unregister from a template that is gone.
    POSITION pos = m_docList.GetHeadPosition();
    while (pos) ((CDocument*)m_docList.GetNext(pos))->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    CDocument* doc = object ? AfxDynamicDownCast<CDocument>(object) : nullptr;
    if (!doc) {
        delete object;
        return nullptr;
    }
    doc->m_pDocTemplate = this;
    m_docList.AddTail(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    CFrameWnd* frame = object ? AfxDynamicDownCast<CFrameWnd>(object) : nullptr;
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails to load destroys (and so deletes) itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a failed frame must not take the document along yet
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    BOOL opened = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
    if (!opened) {
        frame->DestroyWindow();  // deletes the document with its view
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
