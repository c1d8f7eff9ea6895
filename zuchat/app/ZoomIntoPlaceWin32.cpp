// Entering a place: a rectangle flies from the state indicator to the
// local user's window, and the user's window (and its group's) appear when
// it lands. Without a flight (another one blocks it, or no timer) the
// windows show at once.
#include "AppShortcuts.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "MemberWnd.h"
#include "RoomServices.h"
#include "ZoomRectAnimation.h"
#include "ZuChatApp.h"

void CZuChatApp::ZoomIntoPlace() {
    CPlace* place = m_place;
    if (!place || !place->GetShowAvatars()) return;
    CMyselfWnd* wnd = m_myself ? m_myself->GetMyselfWnd() : nullptr;
    if (wnd && wnd->m_hWnd && wnd->IsWindowVisible()) {
        // Hidden first, so the zoom starts from the page rather than the avatar.
        wnd->ShowWindow(SW_HIDE);
        if (m_chatWnd) m_chatWnd->PostZoomIntoPlace();
        return;
    }
    if (m_stateIndicator && m_stateIndicator->m_hWnd) m_stateIndicator->ShowFrameOnce(m_stateIndicator->GetState());
    if (!StartAvatarZoom()) {
        ShowAvatarWindows(1);
        return;
    }
    // A flight that runs on shows the windows when it lands; one that is
    // already over leaves them to be shown now.
    if (!IsZoomAnimating()) ShowAvatarWindows(0);
}

namespace {

CZoomRectAnimation* s_avatarZoom = nullptr;

void AvatarZoomLanded(CZoomRectAnimation*) { GetZuChatApp()->ShowAvatarWindows(1); }

}  // namespace

BOOL CZuChatApp::StartAvatarZoom() {
    CMyselfWnd* wnd = m_myself ? m_myself->GetMyselfWnd() : nullptr;
    if (!wnd || !wnd->m_hWnd || !m_stateIndicator || !m_stateIndicator->m_hWnd) return FALSE;
    CWnd* target = wnd;
    if (CClientGroup* group = m_myself->GetClientGroup())
        if (CMemberWnd* groupWnd = group->GetWnd())
            if (groupWnd->m_hWnd) target = groupWnd;
    RECT indicator, avatar;
    ::GetWindowRect(m_stateIndicator->m_hWnd, &indicator);
    ::GetWindowRect(target->m_hWnd, &avatar);
    if (!s_avatarZoom) s_avatarZoom = new CZoomRectAnimation;
    if (s_avatarZoom->IsRunning()) return FALSE;
    CRoomServices* services = RoomServices();
    if (s_avatarZoom->SetupAvatarZoom(1, indicator, avatar, services ? services->GetPlaceView() : nullptr) != 0)
        return FALSE;
    CZoomRectAnimation::SetEndHandler(&AvatarZoomLanded);
    return s_avatarZoom->Start(TRUE);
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

BOOL CZuChatApp::IsZoomAnimating() const { return s_avatarZoom && s_avatarZoom->IsRunning(); }
