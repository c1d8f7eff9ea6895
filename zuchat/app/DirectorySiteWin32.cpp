// The directory window's browser site.
#include "DirectorySite.h"

#include "ZuChatApp.h"

void CDirectorySite::OnBrowserQuit(const std::string&) { GetZuChatApp()->CloseDirectory(); }

// The browser took a chat URL from the directory: the place is on its way,
// the directory has done its job.
void CDirectorySite::OnBrowserQuit2(const CStartParams*) { GetZuChatApp()->CloseDirectory(); }

// Navigator may rearrange its own window while it loads a page; the window
// is moved onto its own rectangle and repainted. An unchanged rectangle
// brings no size message of its own, so the window is told its size, which
// lays the browser out in it again.
void CDirectorySite::OnDownloadComplete(int) {
    if (!m_window || !::IsWindow(m_window) || ::IsIconic(m_window)) return;
    RECT r;
    ::GetWindowRect(m_window, &r);
    if (HWND parent = (::GetWindowLongA(m_window, GWL_STYLE) & WS_CHILD) ? ::GetParent(m_window) : nullptr)
        ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    ::MoveWindow(m_window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    RECT client;
    ::GetClientRect(m_window, &client);
    ::SendMessageA(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}
