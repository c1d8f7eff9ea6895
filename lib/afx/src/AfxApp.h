#ifndef AFX_APP_H
#define AFX_APP_H

// The application object: one global instance per program. WinMain (from
// this library) fills in the start arguments, calls InitInstance, runs the
// message loop with idle turns, and ends with ExitInstance.
#include <windows.h>

#include "AfxCmdTarget.h"
#include "AfxColl.h"
#include "AfxString.h"

class CDocTemplate;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;  // the title of boxes and windows
    CString m_strExeName;
    CWnd* m_pMainWnd = nullptr;
    // The WinHelp file: the program's path with ".hlp" unless set.
    CString m_strHelpFilePath;

    virtual BOOL InitInstance();
    // The message loop; returns the exit code from ExitInstance.
    virtual int Run();
    // Called while no message waits, with a count that restarts after each
    // message. Turn 0 updates the command states of the main window's
    // children and frees temporary wrappers. TRUE asks for more turns.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual int ExitInstance();
    // The application's route for AfxMessageBox.
    virtual int DoMessageBox(LPCSTR text, UINT type, UINT helpId);

    // Routes commands that no window handled: the app's own message map.
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templates.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) { return (CDocTemplate*)m_templates.GetNext(pos); }

    // Icons and cursors of the current resource source, or the system's.
    HICON LoadIcon(UINT id) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const { return ::LoadCursorA(nullptr, name); }
    HICON LoadStandardIcon(LPCSTR name) const { return ::LoadIconA(nullptr, name); }

    // Kept for the start-up sequences written against them: dialogs have the
    // three-dimensional look on every system this runs on, and the programs
    // keep no recent-file list.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    void LoadStdProfileSettings(UINT = 4) {}

    // Opens the help file with a WinHelp command (HELP_CONTENTS, ...).
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // One pass of the loop: takes one message and dispatches it. FALSE on
    // WM_QUIT.
    BOOL PumpMessage();

protected:
    CPtrList m_templates;
    MSG m_msgCur{};
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
// Where strings, dialogs, menus, bitmaps and cursors come from: the program
// itself until a resource library is set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

// Initialises OLE for this thread (once); FALSE when it is not available.
// AfxOleTerm undoes it; WinMain calls it at exit when still needed.
BOOL AfxOleInit();
void AfxOleTerm();
// OLE control containment: the browser coupling hosts its controls itself,
// so there is nothing to switch on here.
inline void AfxEnableControlContainer() {}

// Frees the temporary wrappers made by FromHandle calls.
void AfxDeleteTempObjects();

// The body of WinMain: runs the global application object.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);

#endif
