#include "AfxApp.h"

#include <commctrl.h>
#include <ole2.h>

#include "AfxBoxQueue.h"
#include "AfxDoc.h"
#include "AfxMessageBox.h"
#include "AfxWindowLife.h"
#include "AfxWnd.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;
bool g_oleStarted = false;
}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : ""; }

HINSTANCE AfxGetInstanceHandle() {
    if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

BOOL AfxOleInit() {
    if (g_oleStarted) return TRUE;
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    g_oleStarted = true;
    return TRUE;
}

void AfxOleTerm() {
    if (!g_oleStarted) return;
    g_oleStarted = false;
    ::OleUninitialize();
}

void AfxDeleteTempObjects() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
    POSITION pos = m_templates.GetHeadPosition();
    while (pos) delete (CDocTemplate*)m_templates.GetNext(pos);
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.AddTail(docTemplate); }

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    HWND stop = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    return CWnd::WalkPreTranslateTree(stop, msg);
}

BOOL CWinApp::PumpMessage() {
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

// Messages that arrive all the time without anything changing; they do not
// restart the idle turns.
static bool IsIdleMessage(const MSG& msg) {
    return msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || msg.message == WM_PAINT ||
           msg.message == 0x0118;  // system caret blink
}

namespace {
// A timer's tick may change what the command states show, so it restarts
// the idle turns; but a fast timer (a zoom's or a marquee's 1 ms) would
// then walk every descendant window at each tick. After a tick the walk
// runs at most once in this many milliseconds, and once more when the
// ticks stop, so the last tick's change still shows.
const DWORD kTickUpdateGapMs = 100;
}  // namespace

int CWinApp::Run() {
    bool idle = true;
    LONG idleCount = 0;
    // A tick's update put off until the gap since the last walk has passed.
    bool owed = false;
    DWORD lastWalk = ::GetTickCount() - kTickUpdateGapMs;
    for (;;) {
        MSG peek;
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idleCount == 0) {
                lastWalk = ::GetTickCount();
                owed = false;
            }
            if (!OnIdle(idleCount++)) idle = false;
        }
        if (!idle && owed) {
            const DWORD since = ::GetTickCount() - lastWalk;
            const DWORD wait = since >= kTickUpdateGapMs ? 0 : kTickUpdateGapMs - since;
            if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_TIMEOUT) {
                idle = true;
                idleCount = 0;
                continue;
            }
            // Woken by a sent message, which the peek runs: wait on.
            if (!::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) continue;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            // Back in the program's own loop: objects let go of under a
            // nested loop (whose caller may have held them) are freed now.
            CWindowLife::RunDueReleases();
            if (m_msgCur.message == WM_TIMER) {
                if (::GetTickCount() - lastWalk >= kTickUpdateGapMs) {
                    idle = true;
                    idleCount = 0;
                } else if (!idle || idleCount > 0) {
                    owed = true;
                }
            } else if (!IsIdleMessage(m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG count) {
    if (count <= 0) {
        // Command states of bars and other children that show them.
        if (m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    if (count == 1) {
        AfxDeleteTempObjects();
    }
    return FALSE;
}

int CWinApp::DoMessageBox(LPCSTR text, UINT type, UINT) {
    HWND owner = nullptr;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        owner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
        if (!::IsWindowEnabled(owner)) owner = nullptr;
    }
    return AfxShowMessageBox(owner, text, AfxGetAppName(), type);
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelpA(owner, m_strHelpFilePath, command, data);
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(instance, path, MAX_PATH);
    CString exe(path);
    if (app->m_strHelpFilePath.IsEmpty()) {
        int dot = exe.ReverseFind('.');
        app->m_strHelpFilePath = (dot > exe.ReverseFind('\\') ? exe.Left(dot) : exe) + ".hlp";
    }
    exe = exe.Mid(exe.ReverseFind('\\') + 1);
    int dot = exe.ReverseFind('.');
    app->m_strExeName = dot > 0 ? exe.Left(dot) : exe;
    if (!app->m_pszAppName) app->m_pszAppName = app->m_strExeName;

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    int result;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        result = app->Run();
    }
    // Warnings the program owed the user when its loop ended (a settings
    // file it could not write as it closed) open now or never.
    AfxOpenKeptBoxes();
    AfxDeleteTempObjects();
    AfxOleTerm();
    return result;
}
