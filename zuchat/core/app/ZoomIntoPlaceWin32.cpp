// Entering a place: the local user's window (and its group's) appear once
// the user stands in the room. The zoom animation that will lead there has
// not been built, so it "cannot start" and the windows show at once.
#include "AppShortcuts.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "ZuChatApp.h"

void CZuChatApp::ZoomIntoPlace(int shown, int value) {
    CPlace* place = m_place;
    if (!place || !place->GetShowAvatars()) return;
    CMyselfWnd* wnd = m_myself ? m_myself->GetMyselfWnd() : nullptr;
    if (wnd && wnd->m_hWnd && wnd->IsWindowVisible()) {
        // Hidden first, so the zoom starts from the page rather than the avatar.
        wnd->ShowWindow(SW_HIDE);
        if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->PostMessage(WM_ZU_ZOOM_INTO_PLACE, shown, value);
        return;
    }
    if (m_stateIndicator && m_stateIndicator->m_hWnd) m_stateIndicator->ShowFrameOnce(m_stateIndicator->GetState());
    ShowAvatarWindows(1);
}

void CZuChatApp::ShowAvatarWindows(int flag) {
    SetState(CStateIndicator::Participating);
    CPlace* place = m_place;
    if (!place || !m_myself || !m_myself->IsInChatRoom() || !place->GetShowAvatars()) return;
    CClientGroup* group = m_myself->GetClientGroup();
    CMyselfWnd* wnd = m_myself->GetMyselfWnd();
    if (wnd && wnd->m_hWnd && (!group || flag)) wnd->ShowInPlace(TRUE);
    if (!group) return;
    if (CMemberWnd* groupWnd = group->GetWnd())
        if (groupWnd->m_hWnd) groupWnd->ShowWindow(SW_SHOWNA);
    for (ZuObject* member : MembersOf(group))
        if (CMemberWnd* memberWnd = GetObjectWnd(member))
            if (memberWnd->m_hWnd) memberWnd->ShowWindow(SW_SHOWNA);
}
