#include "BuddyStandIns.h"

#include <windows.h>

#include "BuddyNode.h"
#include "ChatClientLaunch.h"
#include "MainFrame.h"
#include "PwResourceIds.h"
#include "PwUiTrace.h"

namespace {
const int kPanelId = 0xE900;

// The panel's person commands, until the real panel has its menu: Member
// Profile and Go To Room look its current person up, Launch starts the
// chat client.
WNDPROC g_staticProc = nullptr;
LRESULT CALLBACK PanelProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        CMainFrame* frame = GetMainFrame();
        if (frame && (id == ID_PW_MEMBER_PROFILE || id == ID_PW_GO_TO_ROOM)) {
            char name[256] = {};
            ::GetWindowTextA(wnd, name, sizeof name);
            frame->SetGotoRoom(id == ID_PW_GO_TO_ROOM);
            frame->RequestMemberInfo(name);
            return 0;
        }
        if (id == ID_PW_LAUNCH_CHAT) {
            LaunchChatClient(::GetParent(wnd));
            return 0;
        }
    }
    return ::CallWindowProcA(g_staticProc, wnd, message, wParam, lParam);
}
}  // namespace

// -- the people panel --------------------------------------------------------

CBuddyPanelStandIn::~CBuddyPanelStandIn() {
    HWND window = (HWND)window_;
    if (window && ::IsWindow(window)) ::DestroyWindow(window);
}

int CBuddyPanelStandIn::Create(void* parentWindow) {
    window_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, (HWND)parentWindow,
                                (HMENU)(INT_PTR)kPanelId, ::GetModuleHandleA(nullptr), nullptr);
    if (window_) g_staticProc = (WNDPROC)::SetWindowLongPtrA((HWND)window_, GWLP_WNDPROC, (LONG_PTR)PanelProc);
    return window_ ? 1 : 0;
}

void CBuddyPanelStandIn::SetCurrent(const std::string& name) {
    if (window_) ::SetWindowTextA((HWND)window_, name.c_str());
}

void CBuddyPanelStandIn::Refresh(int refill, int scrollToSelection) {
    PwUiTrace("PeoplePanel Refresh refill=%d scroll=%d", refill, scrollToSelection);
}

void CBuddyPanelStandIn::NodeAdded(CBuddyNode* node) {
    PwUiTrace("PeoplePanel Row %s %s", node->IsGroup() ? "group" : "person", node->GetDisplayName().c_str());
}

void CBuddyPanelStandIn::Notice(const std::string& memberName, int online, const std::string& displayName) {
    PwUiTrace("PeoplePanel Notice %s %s %s", memberName.c_str(), online ? "online" : "offline",
              displayName.c_str());
}

void CBuddyPanelStandIn::Clear() { PwUiTrace("PeoplePanel Clear"); }

// -- conversation windows ------------------------------------------------------

int CMessageWindowStandIn::Create(std::uint32_t memberId, const std::string& name, CImManager*, void*, void*) {
    memberId_ = memberId;
    name_ = name;
    PwUiTrace("ImWindow Open %u %s", unsigned(memberId), name.c_str());
    return 1;
}

void CMessageWindowStandIn::Close() { PwUiTrace("ImWindow Close %u", unsigned(memberId_)); }

void CMessageWindowStandIn::Activate() { PwUiTrace("ImWindow Activate %u", unsigned(memberId_)); }

int CMessageWindowStandIn::GetPosition(int* x, int* y) {
    *x = x_, *y = y_;
    return 1;
}

void CMessageWindowStandIn::MoveTo(int x, int y) { x_ = x, y_ = y; }

void CMessageWindowStandIn::AddLine(const std::string& speaker, const std::string& text, int own) {
    lines_.push_back({speaker, text, own});
    PwUiTrace("ImWindow Line %u speaker=%s own=%d %s", unsigned(memberId_), speaker.c_str(), own, text.c_str());
}

int CMessageWindowStandIn::GetRect(ImRect* rect) {
    *rect = {x_, y_, x_ + 300, y_ + 200};
    return 1;
}

void CMessageWindowStandIn::SaveLines(std::vector<ImSavedLine>* lines) {
    lines->insert(lines->end(), lines_.begin(), lines_.end());
}

// -- the Send Message dialog -----------------------------------------------------

int CSendDialogStandIn::Create(std::uint32_t memberId, const std::string& displayName, const std::string&,
                               CImManager*, void*) {
    memberId_ = memberId;
    PwUiTrace("SendMessage Open %u %s", unsigned(memberId), displayName.c_str());
    return 1;
}

void CSendDialogStandIn::Close() { PwUiTrace("SendMessage Close %u", unsigned(memberId_)); }

void CSendDialogStandIn::Activate() { PwUiTrace("SendMessage Activate %u", unsigned(memberId_)); }

void CSendDialogStandIn::SetAvailability(std::uint32_t memberId) {
    PwUiTrace("SendMessage Available %u", unsigned(memberId));
}

// -- the conference manager --------------------------------------------------------

void CConferenceManagerStandIn::JoinByName(const std::string& room, std::uint32_t requestId) {
    PwUiTrace("ConferenceManager Join %s request=%u", room.c_str(), unsigned(requestId));
}

void CConferenceManagerStandIn::ShowInvitation(const std::string& room, const std::string& message,
                                               std::uint32_t memberId, const std::string& memberName,
                                               std::uint32_t) {
    PwUiTrace("ConferenceManager Invitation %s from=%u %s: %s", room.c_str(), unsigned(memberId),
              memberName.c_str(), message.c_str());
}

void CConferenceManagerStandIn::SetNextRoomRect(const ImRect& r) {
    PwUiTrace("ConferenceManager RoomRect %d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
}

// -- small dialogs -------------------------------------------------------------------

int ImportListStandIn() {
    PwUiTrace("Dialog ImportList answer=Load");
    return 1;
}

int EditAwayMessageStandIn(std::string*, int*) {
    PwUiTrace("Dialog EditAwayMessage answer=Cancel");
    return 0;
}

int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage) {
    PwUiTrace("Dialog AwayNotice %s: %s answer=Cancel", name.c_str(), awayMessage.c_str());
    return 0;
}
