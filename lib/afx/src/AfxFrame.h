#ifndef AFX_FRAME_H
#define AFX_FRAME_H

// Frame windows and views. A frame is loaded from one resource id (menu,
// icon, accelerators, title string); it lays out its status bar and its main
// pane, routes commands to its active view first, and keeps menu items up to
// date through the command route when a menu opens.
#include <windows.h>

#include "AfxWnd.h"

class CDocument;
class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Menu items that no handler updates or handles are disabled.
    BOOL m_bAutoMenuEnable = TRUE;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Creates the frame from resource id: menu, icon (for its window class),
    // accelerators and the title (the string's text up to the first '\n').
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    // Lays out the bars (top), the status bar (bottom) and the main pane
    // (the rest).
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument();

    // The status text: the window with id AFX_IDW_STATUS_BAR shows it.
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    CWnd* GetMessageBar() const { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    static const CRect rectDefault;

protected:
    // Builds the client area; the default makes one view of the context's
    // view class in the main pane.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Asks every child to take its strip of the client area (WM_SIZEPARENT);
    // answers what they leave.
    CRect LayoutBars();
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    void OnSetFocus(CWnd* old);
    void OnClose();
    void OnDestroy();
    // The standard help commands: the application's help file, at its
    // contents or at the help on help.
    void OnHelpIndex();
    void OnHelpUsing();
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);

    CView* m_pViewActive = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDResource = 0;
    CMenu m_menu;
    DECLARE_MESSAGE_MAP()
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
    virtual void OnDraw(CDC* dc);

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

#endif
