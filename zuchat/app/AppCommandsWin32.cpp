// The application's command map: the menu commands and command buttons that
// no window took, their update rules (CommandRules), and the commands that
// start other programs or build web addresses: the directory program, event
// management, the buddy tracker, message URLs, help pages and partner links.
#include "ZuChatApp.h"

#include <shellapi.h>
#include <winsock2.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "AfxOffThread.h"
#include "AfxOtherPrograms.h"
#include "AppShortcuts.h"
#include "Browser.h"
#include "BroadcastPane.h"
#include "BroadcastPaneRules.h"
#include "ButtonRow.h"
#include "ChatFrame.h"
#include "ChatPane.h"
#include "ChatWnd.h"
#include "ClientGroup.h"
#include "ClientMyself.h"
#include "ClientPlace.h"
#include "DirectorySite.h"
#include "EventInteraction.h"
#include "MemberWnd.h"
#include "PartnerListDownload.h"
#include "CommandRules.h"
#include "PlacesManager.h"
#include "SmallDialogs.h"
#include "SpyWnd.h"
#include "StartWait.h"
#include "TmyCommandLine.h"
#include "TmyShellAddress.h"
#include "TrackerArgument.h"
#include "ZuAttributeSet.h"
#include "UiTrace.h"
#include "ZuResourceIds.h"

namespace {

typedef int(__cdecl* UseOldDirectoryFn)(int*);

const char kHelpFile[] = "RUdoz.hlp";
const UINT kHelpCommandFinder = 3;
const UINT kTrackerTokenCode = 7992;  // the tracker's sign-on hand-over
const char kTrackerWindowClass[] = "JoviantList";
const DWORD kTrackerStartWaitMs = 10000;
const int kMaxPartnerSections = 25;

struct CTrackerWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchTrackerWindow(HWND wnd, LPARAM data) {
    CTrackerWindowSearch* search = (CTrackerWindowSearch*)data;
    DWORD owner = 0;
    char name[32] = {};
    ::GetWindowThreadProcessId(wnd, &owner);
    if (owner != search->processId || !::GetClassNameA(wnd, name, sizeof name) ||
        ::lstrcmpiA(name, kTrackerWindowClass) != 0)
        return TRUE;
    search->found = wnd;
    return FALSE;
}

// A top-level window of the tracker's class that the process opened.
HWND FindTrackerWindowOf(DWORD processId) {
    CTrackerWindowSearch search = {processId, nullptr};
    ::EnumWindows(MatchTrackerWindow, (LPARAM)&search);
    return search.found;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string full(path, n < sizeof path ? n : 0);
    size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

// The resource library's answer on the old directory; it returns its flag.
bool UseOldDirectory(HINSTANCE resources) {
    UseOldDirectoryFn fn = resources ? (UseOldDirectoryFn)(void*)::GetProcAddress(resources, "GetUseOldPTG") : nullptr;
    int out = 0;
    return fn && fn(&out) != 0;
}

// The help system of the platform is not always there: a help file that
// does not exist is only recorded, so no empty help viewer comes up.
void OpenHelpFile(HWND owner, const std::string& file, UINT command) {
    const std::string path = ProgramFolder() + file;
    const bool present = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    ZuUiTrace("help WinHelp %s %u %s", file.c_str(), command, present ? "opened" : "missing");
    if (present) ::WinHelpA(owner, path.c_str(), command, 0);
}

// A text of the resource library's built-in list.
std::string BuiltIn(unsigned index) { return ZuBuiltInText(index); }

// Follows the browser, then navigates the client place there.
void FollowAndNavigate(CPlace* place, const CTaggedUrl& url) {
    if (!place || url.empty()) return;
    place->SetNamedRoom(0, place->GetRoomName());
    place->SetFollow(1);
    place->NavigateBrowser(url, 0, 1);
}

// The seven links to the portal firm's services used when the server's
// list cannot be had.
const char* const kBuiltInPartnerLinks[][2] = {
    {"Talmeny Search", "http://www.talmeny.com/search/"},
    {"Talmeny Mail", "http://mail.talmeny.com/"},
    {"Talmeny News", "http://news.talmeny.com/"},
    {"Talmeny Games", "http://games.talmeny.com/"},
    {"Talmeny Shopping", "http://shop.talmeny.com/"},
    {"Talmeny Home Pages", "http://pages.talmeny.com/"},
    {"Talmeny Help", "http://help.talmeny.com/"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CZuChatApp, CWinApp)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_EDIT_UNDO, ID_EDIT_UNDO, OnEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_UNDO, ID_EDIT_UNDO, OnUpdateEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_CUT, ID_EDIT_CUT, OnEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_CUT, ID_EDIT_CUT, OnUpdateEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_COPY, ID_EDIT_COPY, OnEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_COPY, ID_EDIT_COPY, OnUpdateEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_PASTE, ID_EDIT_PASTE, OnEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_PASTE, ID_EDIT_PASTE, OnUpdateEditCommand)
    ON_COMMAND_RANGE(ID_EDIT_CLEAR_ALL, ID_EDIT_CLEAR_ALL, OnEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_CLEAR_ALL, ID_EDIT_CLEAR_ALL, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(ID_GO_ENTER_LEAVE_ROOM, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_TOUR_SETUP, OnUpdateByRule)
    ON_COMMAND(ID_TOOLS_AUDIO_VIDEO, OnStartAudioVideo)
    ON_COMMAND(ID_FILE_BACK_TO_ORB, OnBackToOrb)
    ON_COMMAND(ID_DIRECTORY, OnDirectory)
    ON_UPDATE_COMMAND_UI(ID_DIRECTORY, OnUpdateByRule)
    ON_COMMAND(ID_TOUR_GUIDE, OnGuideTour)
    ON_UPDATE_COMMAND_UI(ID_TOUR_GUIDE, OnUpdateByRule)
    ON_COMMAND(ID_GAME_START, OnStartGame)
    ON_UPDATE_COMMAND_UI(ID_GAME_START, OnUpdateByRule)
    ON_COMMAND(ID_TOUR_SYNCHRONIZE, OnSynchronize)
    ON_UPDATE_COMMAND_UI(ID_TOUR_SYNCHRONIZE, OnUpdateByRule)
    ON_COMMAND(ID_GAME_SYNCHRONIZE, OnSynchronize)
    ON_UPDATE_COMMAND_UI(ID_GAME_SYNCHRONIZE, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_LOCATE, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_LOCATE_KEY, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_BROADCAST, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_AUDITORIUM_INVITEES, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_PRIVATE_ROOM, OnUpdateByRule)
    ON_COMMAND(ID_AVATARS_SHOW, OnShowAvatars)
    ON_UPDATE_COMMAND_UI(ID_AVATARS_SHOW, OnUpdateByRule)
    ON_COMMAND(ID_AVATARS_LARGE, OnLargeAvatars)
    ON_UPDATE_COMMAND_UI(ID_AVATARS_LARGE, OnUpdateByRule)
    ON_COMMAND_RANGE(ID_VIEW_CLASSIC, ID_VIEW_BROWSER_ONLY, OnViewMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_CLASSIC, ID_VIEW_BROWSER_ONLY, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RESET_LAYOUT, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SAVE_LAYOUT, OnUpdateByRule)
    ON_COMMAND(ID_VIEW_LAYOUT_BUTTON, OnLayoutButton)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LAYOUT_BUTTON, OnUpdateByRule)
    ON_COMMAND(ID_TOOLS_CHAT_ROOMS, OnChatRooms)
    ON_COMMAND(ID_TOOLS_HELP, OnWebHelp)
    ON_COMMAND(ID_HELP_WEB, OnWebHelp)
    ON_UPDATE_COMMAND_UI(ID_HELP_WEB, OnUpdateByRule)
    ON_COMMAND(ID_HELP_RELEASE_NOTES, OnReleaseNotes)
    ON_COMMAND(ID_HELP_FILE, OnHelpFile)
    ON_COMMAND(ID_GO_COMMUNITY_CENTER, OnCommunityCenter)
    ON_UPDATE_COMMAND_UI(ID_GO_COMMUNITY_CENTER, OnUpdateByRule)
    ON_COMMAND(ID_GO_SERVER_PAGE, OnServerPage)
    ON_UPDATE_COMMAND_UI(ID_GO_SERVER_PAGE, OnUpdateByRule)
    ON_COMMAND(ID_RECONNECT, OnReconnect)
    ON_UPDATE_COMMAND_UI(ID_RECONNECT, OnUpdateByRule)
    ON_UPDATE_COMMAND_UI(ID_DIRECTORY_VIEW, OnUpdateByRule)
    ON_COMMAND(ID_TOOLS_EVENT_MANAGEMENT, OnEventManagement)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_EVENT_MANAGEMENT, OnUpdateByRule)
    ON_COMMAND_RANGE(ID_PARTNER_LINK_0, ID_PARTNER_LINK_10, OnPartnerLink)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PARTNER_LINK_0, ID_PARTNER_LINK_10, OnUpdateByRule)
    ON_COMMAND(ID_APP_EXIT_ALL, OnExitAll)
    ON_COMMAND(ID_RETURN_TO_ORB, OnReturnToOrb)
    ON_UPDATE_COMMAND_UI(ID_RETURN_TO_ORB, OnUpdateByRule)
END_MESSAGE_MAP()

// -- the update rules ------------------------------------------------------------------------

CCommandState CZuChatApp::GatherCommandState() const {
    CCommandState s;
    s.started = m_started != FALSE;
    s.placeExists = m_place != nullptr;
    if (m_place) {
        s.placeSignedOn = m_place->IsSignedOn();
        s.placeInPlace = m_place->IsInPlace();
        s.placeType = m_place->GetType();
        s.avatarsShown = m_place->GetShowAvatars() != 0;
    }
    s.indicatorState = m_stateIndicator ? m_stateIndicator->GetState() : 0;
    if (CClientGroup* group = m_myself ? m_myself->GetClientGroup() : nullptr) {
        s.groupLeader = m_myself->IsLeader();
        if (group->IsSeatRow())
            s.group = kCmdSeatRow;
        else if (group->IsGame())
            s.group = kCmdGame;
        else if (group->IsOneOnOne())
            s.group = kCmdOneOnOne;
        else
            s.group = kCmdTour;
        s.followsTour = s.group == kCmdTour && !s.groupLeader;
        s.followsGame = s.group == kCmdGame && !s.groupLeader;
    }
    s.avatarsForcedHidden = m_avatarsForcedHidden != FALSE;
    s.largeAvatars = m_settings.m_bigFaces != 0;
    s.viewMode = m_viewMode;
    s.layoutFlag = m_layout.m_changed != 0;
    s.useOldDirectory = UseOldDirectory(m_resources);
    s.directoryPageKnown = !m_community.currentDirectoryPage.empty();
    s.favoritesExist = m_favorites != nullptr;
    s.eventManagementKnown = !m_eventManagementUrl.empty();
    for (size_t i = 0; i < m_partnerLinks.size() && i < (size_t)kPartnerLinkCount; ++i)
        s.partnerLinkOpenable[i] = TmyIsWebAddress(m_partnerLinks[i].url);
    return s;
}

void CZuChatApp::OnUpdateByRule(CCmdUI* cmd) {
    CCommandUpdate update;
    if (!GetCommandUpdate(cmd->m_nID, GatherCommandState(), &update)) return;
    cmd->Enable(update.enable);
    if (update.check >= 0) cmd->SetCheck(update.check);
}

// -- File ----------------------------------------------------------------------------------------

void CZuChatApp::OnBackToOrb() {
    HWND orb = ::FindWindowA("Orb Frame25", nullptr);
    if (!orb) return;
    ::ShowWindow(orb, ::IsZoomed(orb) ? SW_SHOWMAXIMIZED : SW_RESTORE);
    ::BringWindowToTop(orb);
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->ShowWindow(SW_MINIMIZE);
}

// Exit does what closing the main window does.
void CZuChatApp::OnAppExit() {
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->SendMessage(WM_CLOSE);
}

void CZuChatApp::OnExitAll() {
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->ShowWindow(SW_HIDE);
    CloseDirectory();
    if (m_place) m_place->CloseEventWindows();
    ::PostQuitMessage(0);
}

// -- Edit: the active chat pane ------------------------------------------------------------

void CZuChatApp::SetActiveChatPane(CDetachedChatDlg* pane) { m_activeChatPane = pane ? pane->m_hWnd : nullptr; }

// The pane that holds the focus, else the one last made active (kept by
// window handle: a pane closed since is no longer found).
CChatPane* CZuChatApp::GetActiveChatPane() const {
    for (HWND wnd = ::GetFocus(); wnd; wnd = ::GetParent(wnd))
        if (CChatPane* pane = dynamic_cast<CChatPane*>(CWnd::FromHandlePermanent(wnd))) return pane;
    if (!m_activeChatPane || !::IsWindow(m_activeChatPane)) return nullptr;
    return dynamic_cast<CChatPane*>(CWnd::FromHandlePermanent(m_activeChatPane));
}

void CZuChatApp::OnEditCommand(UINT id) {
    if (CChatPane* pane = GetActiveChatPane()) pane->DoEditCommand(id);
}

void CZuChatApp::OnUpdateEditCommand(CCmdUI* cmd) {
    CChatPane* pane = GetActiveChatPane();
    cmd->Enable(pane && pane->CanDoEditCommand(cmd->m_nID));
}

// -- Favourite places: the directory ----------------------------------------------------------

void CZuChatApp::OnDirectory() { OpenDirectory(0); }

void CZuChatApp::OpenDirectory(int mode) {
    CString title;
    title.LoadString(mode == 1 ? IDS_EVENT_MANAGEMENT_61258 : IDS_DIRECTORY);
    const int width = mode == 1 ? 720 : 560, height = mode == 1 ? 600 : 450;
    CRect main(0, 0, 0, 0);
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->GetWindowRect(&main);
    const int x = (main.Width() - width) / 2, y = (main.Height() - height) / 2;
    if (m_ieViewInUse && ::FindWindowA("ZuDirectory", nullptr)) {
        char rect[64];
        std::snprintf(rect, sizeof rect, "%d %d %d %d", x, y, width, height);
        SendCopyData("ZuDirectory", 1547, title);
        SendCopyData("ZuDirectory", 1549, rect);
        SendCopyData("ZuDirectory", mode == 1 ? 1548 : 1542, "");
        return;
    }
    const std::string folder = ProgramFolder();
    const std::string file = folder + "ZuDirectory";
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, " %d %d %d %d %d", mode, x, y, width, height);
    // The resource library's name comes from the settings file and may
    // hold blanks: each text is one argument of the directory program.
    const std::string arguments =
        TmyQuoteArgument((LPCSTR)title) + " " + TmyQuoteArgument(m_settings.m_resources) + numbers;
    // A directory program that is not installed is not reported.
    AfxShellExecute(nullptr, "open", file.c_str(), arguments.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

CBrowserWnd* CZuChatApp::ShowBrowserWindow(int kind, BOOL show) {
    CBrowserWnd* browser = m_browserWindow && ::IsWindow(m_browserWindow)
                               ? DYNAMIC_DOWNCAST(CBrowserWnd, CWnd::FromHandlePermanent(m_browserWindow))
                               : nullptr;
    if (browser) {
        browser->SetKind(kind);
        if (show) {
            browser->ShowWindow(SW_SHOW);
            browser->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        return browser;
    }
    m_browserWindow = nullptr;
    m_makingBrowser = TRUE;
    browser = CreateBrowserWindow(kind, m_directorySite, nullptr, show);
    m_makingBrowser = FALSE;
    // A request that came meanwhile runs after this one's own navigation.
    if (m_browserRequestWhileMade && PostPutOff()) m_putOffWork.push_back(std::move(m_browserRequestWhileMade));
    m_browserRequestWhileMade = nullptr;
    if (!browser) {
        SendCopyData("ZuDirectory", kCopyDirectoryReset, "");
        SendCopyData("ZuDirectory", kCopyDirectoryShown, "");
        return nullptr;
    }
    m_browserWindow = browser->m_hWnd;
    if (m_directorySite) m_directorySite->SetWindow(m_browserWindow);
    return browser;
}

BOOL CZuChatApp::PutOffWhileBrowserMade(std::function<void()> request) {
    if (!m_makingBrowser) return FALSE;
    ZuUiTrace("app BrowserRequestWaits");
    m_browserRequestWhileMade = std::move(request);
    return TRUE;
}

// Closing only hides the window (its browser parked on a blank page): it
// is kept for the next time, with its browser.
void CZuChatApp::CloseDirectory() {
    if (m_ieViewInUse)
        SendCopyData("ZuDirectory", kCopyDirectoryClose, "");
    else if (m_browserWindow && ::IsWindow(m_browserWindow))
        ::SendMessageA(m_browserWindow, WM_CLOSE, 0, 0);
}

void CZuChatApp::GoToStartPage(int clearDirectoryStart) {
    if (!m_place) return;
    if (PutOffWhileBrowserMade([this, clearDirectoryStart] { GoToStartPage(clearDirectoryStart); })) return;
    if (clearDirectoryStart) m_directoryStart = m_directoryBySwitch = 0;
    const std::string* pages[] = {&m_community.directoryPage1, &m_community.directoryPage2,
                                  &m_community.directoryPage3};
    if (m_community.startMode >= 1 && m_community.startMode <= 3) {
        m_community.currentDirectoryPage = *pages[m_community.startMode - 1];
        m_community.startMode = 0;
    }
    if (m_ieViewInUse) {
        OpenDirectory(0);
        return;
    }
    if (CBrowserWnd* browser = ShowBrowserWindow(CBrowserWnd::KindDirectory, TRUE))
        browser->Navigate(CTaggedUrl(m_community.currentDirectoryPage, CUrlOrigin::Server), 0, 0);
}

void CZuChatApp::OnCommunityUnanswered() {
    if (!m_directoryBySwitch) return;
    m_directoryStart = m_directoryBySwitch = 0;
}

void CZuChatApp::OpenEventManagement() {
    if (!m_place) return;
    if (PutOffWhileBrowserMade([this] { OpenEventManagement(); })) return;
    if (m_ieViewInUse) {
        OpenDirectory(1);
        return;
    }
    CBrowserWnd* browser = ShowBrowserWindow(CBrowserWnd::KindEvents, TRUE);
    if (!browser) return;
    const std::string nickname = m_settings.GetIdentityNickName(m_communityServer);
    // The address is the community's (service code 24).
    browser->Navigate(
        CTaggedUrl(BuildEventManagementUrl(m_eventManagementUrl, nickname, m_place->GetBodyName()), CUrlOrigin::Server),
        0, 0);
}

void CZuChatApp::OnEventManagement() { OpenEventManagement(); }

// -- Guided tours and games --------------------------------------------------------------------

CGroupStanding CZuChatApp::GetGroupStanding() const {
    CGroupStanding standing;
    if (CClientGroup* group = m_myself ? m_myself->GetClientGroup() : nullptr) {
        standing.group = group->GetId();
        standing.leader = m_myself->IsLeader() != 0;
    }
    return standing;
}

bool CZuChatApp::TakeGroupMenu(UINT command, CGroupItem item) {
    if (m_shownGroupStanding.Take(GetGroupStanding(), item)) return true;
    ZuUiTrace("app GroupCommandDropped %u", command);
    return false;
}

void CZuChatApp::GroupMenuLoopEnded() {
    if (!m_shownGroupStanding.IsPending() || !m_chatWnd || !m_chatWnd->m_hWnd) return;
    m_chatWnd->PostMessage(WM_ZU_GROUP_MENU_ENDED, (WPARAM)m_shownGroupStanding.LastMenu(), 0);
}

void CZuChatApp::OnGroupMenuEnded(unsigned menu) {
    const bool unused = m_shownGroupStanding.IsPending() && menu == m_shownGroupStanding.LastMenu();
    m_shownGroupStanding.MenuEnded(menu);
    if (unused) ZuUiTrace("app GroupMenuUnused %u", menu);
}

// The menus' Guide a Tour and Start a Game: only what the menu said when it
// dropped (see CShownGroupStanding); a command that came too late does
// nothing, and the menu dropped again says what it now does.
void CZuChatApp::OnGuideTour() {
    if (TakeGroupMenu(ID_TOUR_GUIDE)) ToggleTour();
}

void CZuChatApp::OnStartGame() {
    if (TakeGroupMenu(ID_GAME_START)) ToggleGame();
}

void CZuChatApp::ToggleTour() {
    if (!m_myself || !m_place) return;
    // A seat row is left, nothing more.
    if (m_myself->IsInAuditorium()) {
        m_myself->LeaveGroup();
        return;
    }
    if (CClientGroup* group = m_myself->GetClientGroup()) {
        const bool oneOnOne = group->IsOneOnOne() != 0;
        if (m_myself->IsLeader())
            m_myself->QuitGroup();
        else
            m_myself->LeaveGroup();
        if (!oneOnOne || m_switching) return;
    }
    m_myself->StartTour(m_settings.m_tourCapacity, m_settings.m_tourName, nullptr);
}

void CZuChatApp::ToggleGame() {
    if (!m_myself || !m_place) return;
    if (CClientGroup* group = m_myself->GetClientGroup()) {
        const bool oneOnOne = group->IsOneOnOne() != 0;
        if (m_myself->IsLeader()) {
            // The game ends with its leader (the game host is told when the
            // move out arrives); any other group is quit.
            m_myself->QuitGroup();
        } else {
            m_myself->LeaveGroup();
        }
        if (!oneOnOne || m_switching) return;
    }
    m_myself->StartGame();
}

void CZuChatApp::OnSynchronize() {
    if (!m_myself || !m_place || m_myself->IsLeader()) return;
    // The tour or game leads the user through the place the client place
    // stands in: its page is shown again.
    m_place->NavigateBrowser(CTaggedUrl(m_place->GetBodyName(), CUrlOrigin::Server), 1, 1);
}

// -- Avatars and view ------------------------------------------------------------------------------

void CZuChatApp::OnShowAvatars() {
    if (m_avatarsForcedHidden || !m_place) return;
    const int show = m_place->GetShowAvatars() ? 0 : 1;
    m_place->ShowAvatars(show);
    SetState(show ? CStateIndicator::Participating : CStateIndicator::HidingPeople);
}

void CZuChatApp::SetAvatarsHidden(BOOL hidden) {
    if (hidden) {
        if (m_place && m_place->GetShowAvatars()) OnShowAvatars();
        m_avatarsForcedHidden = TRUE;
    } else {
        m_avatarsForcedHidden = FALSE;
        if (m_place && !m_place->GetShowAvatars()) OnShowAvatars();
    }
}

void CZuChatApp::OnLargeAvatars() {
    // The large-avatar switch is the settings' BigFaces.
    m_settings.m_bigFaces = m_settings.m_bigFaces ? 0 : 1;
    SetAvatarSizes();
    if (m_place) m_place->RelayoutAvatars();
}

void CZuChatApp::OnViewMode(UINT id) {
    static const int modes[] = {0, 3, 2, 1};
    const int mode = modes[id - ID_VIEW_CLASSIC];
    m_viewMode = mode;
    if (m_place) {
        const bool shown = m_place->GetShowAvatars() != 0;
        if (mode == 1 ? shown : !shown) OnShowAvatars();
    }
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->Relayout();
}

// The Layout button: its menu of the four view modes drops below it. A
// chosen mode runs as the menu command would and marks the layout changed;
// closing the menu without a choice changes nothing.
void CZuChatApp::OnLayoutButton() {
    if (!m_place || !m_chatWnd || !m_chatWnd->m_hWnd) return;
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_LAYOUT_MENU));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu) ::DestroyMenu(menu);
        return;
    }
    POINT below = {0, 0};
    CButtonRow* row = m_chatWnd->GetCommandButtonRow();
    const RECT button = row && row->m_hWnd ? row->GetItemRect(2, ID_VIEW_LAYOUT_BUTTON) : RECT{0, 0, 0, 0};
    if (button.right > button.left) {
        below.x = button.left;
        below.y = button.bottom;
        ::ClientToScreen(row->m_hWnd, &below);
    } else {
        // A row without the button (another resource library's layout):
        // the menu drops where the user clicked.
        ::GetCursorPos(&below);
    }
    const UINT chosen = (UINT)AfxTrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, below.x,
                                               below.y, m_chatWnd->m_hWnd, nullptr);
    ::DestroyMenu(menu);
    ZuUiTrace("app LayoutMenu %u", chosen);
    if (!chosen) return;
    m_chatWnd->SendMessage(WM_COMMAND, chosen, 0);
    m_layout.m_changed = m_layout.m_changed ? 0 : 1;
}

// -- Tools and help --------------------------------------------------------------------------------

void CZuChatApp::OnChatRooms() {
    if (UseOldDirectory(m_resources))
        OpenPlacesManager(1);
    else
        GoToStartPage(1);
}

void CZuChatApp::OnWebHelp() {
    if (m_place) {
        m_place->SetNamedRoom(0, m_place->GetRoomName());
        m_place->SetFollow(1);
    }
    RunInstallHelper(HelpPageTarget(m_community.helpPage, BuiltIn(7)));
}

void CZuChatApp::OnReleaseNotes() {
    // The program's own page, or the one the community names.
    const CTaggedUrl page = m_community.releaseNotesPage.empty()
                                ? CTaggedUrl(BuiltIn(6), CUrlOrigin::Own)
                                : CTaggedUrl(m_community.releaseNotesPage, CUrlOrigin::Server);
    FollowAndNavigate(m_place, page);
}

void CZuChatApp::OnHelpFile() { OpenHelpFile(m_chatWnd ? m_chatWnd->m_hWnd : nullptr, kHelpFile, kHelpCommandFinder); }

// -- audio/video conferencing ------------------------------------------------------------------

void CZuChatApp::CAppConferenceLink::ShowFailure(unsigned stringId, const std::string& program) {
    GetZuChatApp()->ShowInfoMessage(IDS_BLANK, stringId, IDS_BLANK, program.c_str());
}

void CZuChatApp::OnStartAudioVideo() {
    // The chosen program is kept in the settings the next start reads.
    CAvAppDlg dialog(&m_settings.m_radioApp, m_chatWnd);
    SetModal(TRUE);
    const INT_PTR answer = dialog.DoModal();
    SetModal(FALSE);
    if (answer != IDOK || m_settings.m_radioApp.empty()) return;
    // The program learns who calls: the member name (never the real-name
    // community's display name, which need not be unique), and the Normal
    // picture when the identity has one.
    std::string user = m_myself ? m_myself->GetBodyName() : std::string();
    if (!m_settings.m_normal.empty()) user += "," + m_settings.m_normal;
    m_conferenceLink.Start(m_settings.m_radioApp, user);
}

void CZuChatApp::CallMember(const ZuObject* person) {
    if (!person || !m_conferenceLink.IsConnected()) return;
    const ZuPersonAttributeSet* body = dynamic_cast<const ZuPersonAttributeSet*>(person->GetBody());
    in_addr address = {};
    address.s_addr = body ? body->GetAddress() : 0;
    m_conferenceLink.Call(::inet_ntoa(address), person->GetBodyName());
}

// -- pages and connection ---------------------------------------------------------------------------

void CZuChatApp::OnCommunityCenter() {
    // The program's own page, or the one the community names.
    const CTaggedUrl page = m_community.communityCenterPage.empty()
                                ? CTaggedUrl(WithWebScheme(BuiltIn(14)), CUrlOrigin::Own)
                                : CTaggedUrl(WithWebScheme(m_community.communityCenterPage), CUrlOrigin::Server);
    if (m_started && m_place)
        if (CSpyWnd* spy = m_place->GetBrowserFrame()) spy->SetLocationText(page, 0);
}

void CZuChatApp::OnServerPage() {
    const CTaggedUrl page = m_community.page32877.empty()
                                ? CTaggedUrl(WithWebScheme(BuiltIn(15)), CUrlOrigin::Own)
                                : CTaggedUrl(WithWebScheme(m_community.page32877), CUrlOrigin::Server);
    if (m_started && m_place)
        if (CSpyWnd* spy = m_place->GetBrowserFrame()) spy->SetLocationText(page, 0);
}

// The user's own Reconnect starts the connection over even while one waits
// for its sign-on.
void CZuChatApp::OnReconnect() { StartCommunityConnection(m_communityServer); }

void CZuChatApp::OnReturnToOrb() {
    if (ConnectToCommunity(m_defaultCommunityServer)) SetCommunityName(m_defaultCommunityServer);
}

// Leaving the online service's community: the notice first, unless the
// user asked not to see it again.
BOOL CZuChatApp::NeedsLeaveNotice(const std::string& server) const {
    return m_started && m_settings.m_showExitDialog && m_communityServer == m_defaultCommunityServer &&
           server != m_communityServer;
}

BOOL CZuChatApp::PutOffSwitchInCallback(const std::string& server, std::function<void()> resume) {
    // While the notice is up its own switch is still undecided: a later one
    // waits for the answer.
    if (server.empty() || !NeedsLeaveNotice(server) || (m_callbackDepth == 0 && !m_leaveNoticeShown)) return FALSE;
    ZuUiTrace("app SwitchPutOff %.100s", server.c_str());
    const BOOL waiting = m_putOffSwitch != nullptr;
    m_putOffSwitch = std::move(resume);
    // Without the main window's queue the switch cannot wait: the
    // community stays, as after Cancel.
    if (!waiting && !PostPutOff()) m_putOffSwitch = nullptr;
    return TRUE;
}

BOOL CZuChatApp::IsOnCommunity(const std::string& server) const {
    return server == m_communityServer && ((m_place && m_place->IsSignedOn()) || !IsDisconnected());
}

// Every way in that names a community (a second start's hand-over, the
// start parameters, a typed or followed URL, a DDE peer's ConnectCommunity,
// the settings): nothing happens when the client is already there, even
// while its sign-on page shows or its sign-on waits for the answer, which a
// new connection would drop along with the typed password and the filter.
int CZuChatApp::ConnectToCommunity(const std::string& server, const std::string& nickname) {
    if (server.empty() || IsOnCommunity(server)) return 0;
    return StartCommunityConnection(server, nickname);
}

int CZuChatApp::StartCommunityConnection(const std::string& server, const std::string& nickname) {
    if (server.empty()) return 0;
    if (m_place && m_place->IsSignedOn() && server == m_communityServer) return 0;
    // A caller inside a callback that did not put its switch off itself:
    // the bare switch is, and nothing of the caller's follows it.
    if (PutOffSwitchInCallback(server, [this, server, nickname] { ConnectToCommunity(server, nickname); })) return 0;
    if (NeedsLeaveNotice(server)) {
        CLeaveCommunityDlg notice(&m_settings.m_showExitDialog, GetSharedBitmap(CChatFrame::BackgroundBitmapId),
                                  m_backgroundBrush, m_chatWnd);
        m_leaveNoticeShown = TRUE;
        const int answer = (int)notice.DoModal();
        m_leaveNoticeShown = FALSE;
        ZuUiTrace("app LeaveCommunityNotice %d show=%d", answer, m_settings.m_showExitDialog);
        // A switch put off while the notice was up comes next, after this
        // one when it goes ahead.
        if (m_putOffSwitch && !PostPutOff()) m_putOffSwitch = nullptr;
        // Cancel stays.
        if (answer != IDOK) return 0;
    }
    // Another community starts from cleared directory flags: a switch that
    // asked for the directory and was superseded before its server answered
    // leaves none behind. A reconnect to this one keeps them.
    if (server != m_communityServer) m_directoryStart = m_directoryBySwitch = 0;
    if (!nickname.empty()) m_settings.m_nickName = nickname;
    m_signedOn[0] = m_signedOn[1] = 0;
    // A new connection: the sign-on page of the last one waits for nothing.
    m_signOnFlow = CSignOnFlow();
    TmyWipeSecret(m_signOn.password);
    m_signOn.wordFilter = 0;
    DropReconnectPassword();
    // The tracker's copy was typed for the community being left.
    TmyWipeSecret(m_trackerPassword);
    m_trackerNickname.clear();
    m_trackerCommunity.clear();
    m_startUrl = CTaggedUrl();
    const std::string name = m_community.communityName;
    m_community = CCommunityConfig();
    m_community.communityName = name;
    m_eventManagementUrl.clear();
    m_signOnMode = 1;
    m_partnerLinks.clear();
    ++m_partnerListAsked;
    if (m_place)
        if (CSpyWnd* spy = m_place->GetBrowserFrame())
            if (spy->IsLoading()) spy->OnStopLoading();
    m_switching = 1;
    m_communityServer = server;
    m_settings.SaveAll(m_settings.IdentitySectionExists(server) ? 0 : 1);
    if (m_myself)
        if (CClientGroup* group = m_myself->GetClientGroup()) {
            if (group->IsGame())
                ToggleGame();
            else
                ToggleTour();
        }
    CString connecting = LoadText(IDS_CONNECTING_TO);
    connecting += server.c_str();
    connecting += "...";
    SetStatusText(connecting);
    SetState(CStateIndicator::Waiting);
    if (CPplManager* people = PeopleFrame()) people->ResetList(0);
    if (m_chatWnd && m_chatWnd->m_hWnd) {
        m_chatWnd->ShowPlaceSeparator(0, "");
        m_chatWnd->ResetBroadcast();
    }
    if (m_placesManager && m_placesManager->m_hWnd) m_placesManager->DestroyWindow();
    m_personTable.Clear();
    // The query's connection moves to the new server, as a start with
    // another server does.
    m_query.Query(server);
    return 1;
}

// -- outside programs --------------------------------------------------------------------------------

BOOL CZuChatApp::RunInstallHelper(const std::string& target) {
    if (m_currentDirectory.IsEmpty() || !TmyIsWebAddress(target)) {
        ZuUiTrace("app ShellOpenRefused %.200s", target.c_str());
        return FALSE;
    }
    ZuUiTrace("app ShellOpen %.200s", target.c_str());
    AfxShellExecute(nullptr, "open", target.c_str(), nullptr, m_currentDirectory, SW_HIDE);
    return TRUE;
}

namespace {

std::string HostWithoutPort(std::string server) {
    const size_t colon = server.find(':');
    if (colon != std::string::npos) server.resize(colon);
    return server;
}

}  // namespace

bool CZuChatApp::IsCommunityOwnPage(const std::string& page) const {
    return CEventInteraction::PageMayInteract(page, m_eventManagementUrl, HostWithoutPort(m_communityServer));
}

std::string CZuChatApp::GetCommunityOwnPage() const {
    if (!m_eventManagementUrl.empty()) return m_eventManagementUrl;
    return "http://" + HostWithoutPort(m_communityServer) + "/";
}

BOOL CZuChatApp::HandleMessageUrl(const std::string& url) {
    std::string member;
    if (!ParseMessageUrl(url, &member)) return FALSE;
    // The link names the member, not an id: the name is looked up on Send.
    if (!member.empty()) m_personTable.OpenImTo(member);
    return TRUE;
}

void CZuChatApp::LaunchTracker() {
    // The tracker signs on at the default community: a password typed for
    // another one is not its to have.
    if (m_trackerNickname.empty() || m_trackerPassword.empty() || m_trackerCommunity != m_communityServer ||
        m_trackerCommunity != m_defaultCommunityServer) {
        ShowOrPostMessage(0, "You must be signed into Zu Chat before using this feature!    ");
        return;
    }
    std::string argument = BuildTrackerArgument(m_defaultCommunityServer, m_trackerNickname, m_trackerPassword,
                                                m_myself ? m_myself->GetType() : 0);
    // Wiped on every way out, the early ones too.
    TmyWipedOnExit wiped(argument);
    // Too long for the tracker's buffer: nothing starts.
    if (argument.empty()) return;
    // The wait below dispatches messages: the tracker is not started a
    // second time from the menu meanwhile.
    CStartWaitGuard guard(&m_launchingTracker);
    if (!guard.Entered()) return;
    const std::string folder = ProgramFolder();
    const std::string file = folder + "pingwell\\pingwell.exe";
    // Only host and member go on the command line, which every program
    // can read; the whole argument goes to the tracker's window.
    const std::string commandLine = TrackerCommandLine(argument);
    ZuUiTrace("app LaunchTracker %s", commandLine.c_str());
    std::string line = TmyQuoteArgument(file, true) + " " + commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessA(file.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &started))
        return;
    ::CloseHandle(started.hThread);
    // The password goes only to a window of the process just started: a
    // second copy ends at once, and any other program may have opened a
    // window of the tracker's class. Its window is waited for here, this
    // window answering meanwhile.
    HWND tracker = nullptr;
    const DWORD until = ::GetTickCount() + kTrackerStartWaitMs;
    for (;;) {
        tracker = FindTrackerWindowOf(started.dwProcessId);
        if (tracker || ::WaitForSingleObject(started.hProcess, 0) != WAIT_TIMEOUT ||
            (LONG)(until - ::GetTickCount()) <= 0)
            break;
        // A request to quit ends the wait: no hand-over to a program that
        // is closing with us.
        if (!PumpMessagesWhileWaiting(50)) {
            tracker = nullptr;
            break;
        }
    }
    ::CloseHandle(started.hProcess);
    // The tracker just started may be slow to take it, or take nothing:
    // the hand-over goes with the other records to other programs, off
    // this thread, which goes on answering; the record is wiped once sent.
    // The tracker waits for it only so long: it goes before the records
    // still waiting for slower receivers.
    if (tracker)
        SendCopyDataTo(tracker, kTrackerTokenCode, argument.c_str(), m_chatWnd ? m_chatWnd->m_hWnd : nullptr, true);
}

// -- partner links ---------------------------------------------------------------------------------------

void CZuChatApp::LoadPartnerLinks() {
    // A list asked for earlier and still on its way is not used: this one
    // (or the built-in one) takes its place.
    const unsigned asked = ++m_partnerListAsked;
    const std::string list = WithWebScheme(m_community.partnerLinks);
    if (!list.empty()) {
        // The host may take its time or never answer: the list comes off
        // the window's thread, which goes on answering, and the menu is
        // built when it is here, or from the built-in links at the limit.
        // The download keeps its own limit, so its place in the pool comes
        // back; one at a time: a host that never answers holds one place,
        // and a list asked for meanwhile has the built-in links.
        static AfxOffThreadQuota partnerLists(1);
        auto body = std::make_shared<std::string>();
        auto ok = std::make_shared<bool>(false);
        if (AfxRunOffThread(
                partnerLists, [list, body, ok] { *ok = DownloadPartnerList(list, kPartnerListWaitMs, body.get()); },
                kPartnerListWaitMs + 2000, [this, asked, body, ok](bool finished) {
                    if (asked != m_partnerListAsked) return;
                    const std::string saved = finished && *ok ? SavePartnerList(*body) : std::string();
                    SetPartnerLinks(saved);
                    if (!saved.empty()) ::DeleteFileA(saved.c_str());
                }))
            return;
    }
    SetPartnerLinks(std::string());
}

void CZuChatApp::SetPartnerLinks(const std::string& cached) {
    m_partnerLinks.clear();
    const bool downloaded = !cached.empty();
    if (downloaded) {
        std::vector<char> names(32768);
        DWORD n = ::GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), cached.c_str());
        for (const char* name = names.data(); n && *name && (int)m_partnerLinks.size() < kMaxPartnerSections;
             name += std::strlen(name) + 1) {
            char url[513] = {}, bullet[513] = {};
            ::GetPrivateProfileStringA(name, "url", "ERROR", url, sizeof url, cached.c_str());
            ::GetPrivateProfileStringA(name, "bul", "", bullet, sizeof bullet, cached.c_str());
            m_partnerLinks.push_back({name, url, bullet});
        }
    }
    if (m_partnerLinks.empty())
        for (const auto& link : kBuiltInPartnerLinks) m_partnerLinks.push_back({link[0], link[1], ""});
    ZuUiTrace("app PartnerLinks %u %s", (unsigned)m_partnerLinks.size(), downloaded ? "downloaded" : "built-in");
    // A new list brings new news lines: the What's Hot pane shows them
    // unless a broadcast is up.
    if (m_chatWnd && m_chatWnd->m_hWnd) m_chatWnd->ResetBroadcast();

    // The maker's menu: the first links become its items, the rest of its
    // items go. Only eleven ids are the links' own.
    HMENU bar = m_chatWnd && m_chatWnd->m_hWnd ? ::GetMenu(m_chatWnd->m_hWnd) : nullptr;
    if (!bar) return;
    for (int i = 0; i < kPartnerLinkCount; ++i) {
        const UINT id = kPartnerLinkFirstId + i;
        if (::GetMenuState(bar, id, MF_BYCOMMAND) == (UINT)-1) continue;
        if (i < (int)m_partnerLinks.size())
            ::ModifyMenuA(bar, id, MF_BYCOMMAND | MF_STRING, id, m_partnerLinks[i].name.c_str());
        else
            ::DeleteMenu(bar, id, MF_BYCOMMAND);
    }
    if (!m_partnerLinks.empty() && m_partnerLinks[0].url.find("http://no") != std::string::npos)
        ::DeleteMenu(bar, ID_TOOLS_AUDIO_VIDEO, MF_BYCOMMAND);
}

void CZuChatApp::OnPartnerLink(UINT id) {
    const size_t index = id - kPartnerLinkFirstId;
    if (index < m_partnerLinks.size()) RunInstallHelper(m_partnerLinks[index].url);
}

// The news lines of the What's Hot pane, one for each of the list's first
// 25 sections: the section's name is the line's text; a section with a
// "bul" address is a headline whose link is that address marked
// "EXBULLET", any other keeps its menu target as the link.
void CZuChatApp::GetNewsLines(std::vector<NewsLine>* lines) const {
    lines->clear();
    for (const CPartnerLink& link : m_partnerLinks) {
        if ((int)lines->size() >= kNewsLineCount) break;
        NewsLine line;
        line.text = link.name.substr(0, kNewsTextLimit);
        line.link = link.bullet.empty() ? link.url : link.bullet + "EXBULLET";
        lines->push_back(line);
    }
}

int CZuChatApp::CountBulletLines() const {
    std::vector<NewsLine> lines;
    GetNewsLines(&lines);
    return ::CountBulletLines(lines.data(), (int)lines.size());
}

int CZuChatApp::CountPlainLines() const {
    std::vector<NewsLine> lines;
    GetNewsLines(&lines);
    return ::CountPlainLines(lines.data(), (int)lines.size());
}

// -- the game host's pending values ---------------------------------------------------------------------

void CZuChatApp::AddPendingValue(std::uint32_t value) {
    // A game component may notify without end and nothing takes the codes
    // back: the oldest go once the list is full.
    if (m_pendingValues.size() >= kMaxPendingValues) {
        ZuUiTrace("game PendingValue %u dropped", (unsigned)*m_pendingValues.front());
        delete m_pendingValues.front();
        m_pendingValues.erase(m_pendingValues.begin());
    }
    m_pendingValues.push_back(new std::uint32_t(value));
}

void CZuChatApp::RemovePendingValue(std::uint32_t value) {
    for (size_t i = m_pendingValues.size(); i-- > 0;)
        if (*m_pendingValues[i] == value) {
            delete m_pendingValues[i];
            m_pendingValues.erase(m_pendingValues.begin() + (std::ptrdiff_t)i);
            return;
        }
}
