#include "PresenceApp.h"

#include <objbase.h>
#include <stdlib.h>

#include <string>

#include "MainFrame.h"
#include "PwLibraryEvents.h"
#include "PwStrings.h"
#include "PwUiTrace.h"
#include "TmySafeSave.h"
#include "TmySettingsNotice.h"
#include "ZuTrace.h"

namespace {
CPresenceApp theApp;

// The libraries' trace lines (a failed settings write, what the protocol
// library refused of the server) join the program's own.
void TraceLibraryLine(const char* line) { PwUiTrace("%s", line); }

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, n < sizeof path ? n : 0);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder;
}
}  // namespace

CPresenceApp* PwTheApp() { return &theApp; }

CPresenceApp::CPresenceApp() : CWinApp("Pingwell") {}

BOOL CPresenceApp::InitInstance() {
    ::OleInitialize(nullptr);
    PwInstallBoxLog();
    PwInstallWaitingWork();
    // A settings write the file refuses warns the user once, waiting like
    // the library's other warnings.
    TmySetSettingsNotice(PwLoadString(IDS_PW_APP_NAME).c_str(), PwLoadString(IDS_PW_SETTINGS_NOT_SAVED).c_str(),
                         TraceLibraryLine);
    ZuSetTraceSink(TraceLibraryLine);
    // One copy only: a running one is brought back and this one ends
    // without passing its command line on.
    if (HWND running = ::FindWindowA("JoviantList", nullptr)) {
        ::ShowWindow(running, SW_RESTORE);
        PwUiTrace("App SecondStart restored");
        return FALSE;
    }
    // What saves cut short by a crash left beside the settings and lists.
    TmySafeSaveRemoveLeftoversIn(ProgramFolder());
    m_frame = new CMainFrame(0);
    if (!m_frame->Create()) {
        AfxDeleteLater(m_frame);
        m_frame = nullptr;
        return FALSE;
    }
    m_frame->ShowWindow(SW_SHOW);
    m_pMainWnd = m_frame;
    // Exactly one argument is a sign-on token; none or several: the usual start.
    // The chat client names only server and member ("SERVER:MEMBER@KIND;",
    // its member always with "@host" or "@buddy") and hands the whole token
    // to the window once it exists: the tracker waits for it rather than
    // asking the user. Any other token without a password is broken.
    const std::string argument = __argc == 2 ? __argv[1] : "";
    const size_t colon = argument.find(':');
    if (__argc == 2 && colon != std::string::npos && colon > 0 && !argument.empty() && argument.back() == ';' &&
        argument.find(';') == argument.size() - 1 && argument.find('@', colon) != std::string::npos)
        m_frame->AwaitHandOver(argument);
    else if (__argc == 2)
        m_frame->StartWithToken(argument);
    else
        m_frame->StartNormal(0);
    PwUiTrace("App Started");
    return TRUE;
}

int CPresenceApp::ExitInstance() {
    if (m_frame) {
        m_frame->Shutdown();
        if (m_frame->m_hWnd && ::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
        m_pMainWnd = nullptr;
        AfxDeleteLater(m_frame);
        m_frame = nullptr;
    }
    int code = CWinApp::ExitInstance();
    ::OleUninitialize();
    return code;
}
