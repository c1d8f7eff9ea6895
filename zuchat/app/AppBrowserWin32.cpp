// The application's share of the browser coupling: the choice of browser
// view at start-up, the browser frames made from the document template,
// sign-on URLs, the Home command and the Quick Directory window.
#include "ZuChatApp.h"

#include "AfxBoxQueue.h"
#include "AfxHolder.h"
#include "Browser.h"
#include "BrowserCommands.h"
#include "ChatWnd.h"
#include "ClientPlace.h"
#include "IEBrowser.h"
#include "NetscapeWWW.h"
#include "PlacesManager.h"
#include "SpyWnd.h"
#include "StartParams.h"
#include "TextCompare.h"
#include "UiTrace.h"
#include "HostOfUrl.h"
#include "ZuResourceIds.h"

#include <shellapi.h>

#include <memory>

namespace {

CMultiDocTemplate* BrowserTemplate(CWinApp* app) {
    POSITION at = app->GetFirstDocTemplatePosition();
    while (at) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(at);
        if (CMultiDocTemplate* found = DYNAMIC_DOWNCAST(CMultiDocTemplate, docTemplate)) return found;
    }
    return nullptr;
}

// The Quick Directory is the app's: every close of it (its close box, Go,
// another program's WM_CLOSE) and its end by any other way clear the app's
// pointer first.
class CQuickDirectoryHolder : public CWndHolder {
public:
    void CloseHeld(CWnd* held) override {
        HeldWindowGone(held);
        held->DestroyWindow();
    }
    void HeldWindowGone(CWnd* held) override {
        if (GetZuChatApp()->GetPlacesManager() == held) GetZuChatApp()->PlacesManagerDestroyed();
    }
};

CQuickDirectoryHolder g_quickDirectoryHolder;

}  // namespace

const CRuntimeClass* CZuChatApp::ChooseBrowserView() {
    std::string path;
    m_ieViewInUse = FALSE;
    const bool ie = IsIeInstalled(&path) != 0;
    const bool wantNetscape = m_settings.m_netscape || ResourceSwitch("GetNetscapeDefault") || !ie;
    if (wantNetscape && IsNetscapeInstalled(&path)) return RUNTIME_CLASS(CNetscapeWWW);
    if (ie) {
        m_ieViewInUse = TRUE;
        return RUNTIME_CLASS(CIEBrowser);
    }
    return RUNTIME_CLASS(CBrowser);
}

void CZuChatApp::ForceBrowserCacheSetting() {
    if (m_ieViewInUse)
        m_browserCache.Force("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "SyncMode", 3);
    else if (m_browserView == RUNTIME_CLASS(CNetscapeWWW))
        m_browserCache.Force("Software\\Netscape\\Netscape Navigator\\Main", "Check Server", 0);
}

CBrowserWnd* CZuChatApp::CreateBrowserWindow(int kind, CBrowserSite* site, CWnd* spyFrame, BOOL show) {
    CMultiDocTemplate* docTemplate = BrowserTemplate(this);
    if (!docTemplate) return nullptr;
    CDocument* doc = docTemplate->CreateNewDocument();
    if (!doc) return nullptr;
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CBrowserWnd::SetCreatingSpyBrowser(spyFrame);
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, nullptr);
    CBrowserWnd::SetCreatingSpyBrowser(nullptr);
    doc->m_bAutoDelete = autoDelete;
    CBrowserWnd* browser = frame ? DYNAMIC_DOWNCAST(CBrowserWnd, frame) : nullptr;
    if (!browser) {
        if (frame) frame->DestroyWindow();
        delete doc;
        return nullptr;
    }
    docTemplate->InitialUpdateFrame(frame, doc, FALSE);
    // Open destroys the frame (and with it document and view) on failure.
    if (!browser->Open(kind, site, show)) return nullptr;
    if (spyFrame) ::SetWindowPos(browser->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return browser;
}

void CZuChatApp::SignOnFromUrl(const CSignOnIdentity& identity, const CTaggedUrl& chosenBy, BOOL pageView) {
    if (GateFor(chosenBy, true, pageView != FALSE) == CGateAnswer::Ask) {
        // Asked for the community of now: after a switch under the box the
        // answer would sign on to another one, so it is dropped.
        const std::string server = m_communityServer;
        const std::string nickname =
            identity.HasSignOnData() ? identity.m_nickname : m_settings.GetIdentityNickName(m_communityServer);
        AskStrongPower(SignOnQuestion(CommunityInQuestion(), nickname), chosenBy, [this, identity, server] {
            if (server != m_communityServer) {
                ZuUiTrace("gate Dropped community");
                return;
            }
            SignOnWithIdentity(identity);
        });
        return;
    }
    SignOnWithIdentity(identity);
}

void CZuChatApp::SignOnWithIdentity(const CSignOnIdentity& identity) {
    if (identity.HasSignOnData()) identity.Apply(m_settings, m_communityServer, m_signOn);
    // The buddy tracker signs on with the same nickname and password; they
    // stay in memory only.
    SetTrackerSignOn(identity.m_nickname, identity.m_password);
    SignOn();
}

std::string CZuChatApp::CommunityInQuestion() const {
    if (!m_community.communityName.empty()) return m_community.communityName;
    std::string host = m_communityServer;
    const std::size_t colon = host.find(':');
    if (colon != std::string::npos) host.resize(colon);
    return host;
}

namespace {

// Held by the question's work: when the work goes, run or dropped unrun
// (a program leaving with it waiting), the question no longer stands,
// unless a later one has taken its place.
struct CQuestionMark {
    explicit CQuestionMark(unsigned number) : number(number) {}
    ~CQuestionMark() { GetZuChatApp()->PowerQuestionGone(number); }
    unsigned number;
};

}  // namespace

void CZuChatApp::PowerQuestionGone(unsigned number) {
    if (number == m_powerQuestion) m_powerAsked = FALSE;
}

BOOL CZuChatApp::AskStrongPower(const std::string& question, const CTaggedUrl& chosenBy, std::function<void()> yes) {
    if (m_powerAsked) {
        ZuUiTrace("gate Refused busy %.200s", question.c_str());
        return FALSE;
    }
    m_powerAsked = TRUE;
    const auto mark = std::make_shared<CQuestionMark>(++m_powerQuestion);
    // Who chose it, and the host of its chooser page (a page's address may
    // carry secrets of its own), with the question.
    ZuUiTrace("gate Asked %s %.100s | %.200s", OriginName(chosenBy.origin),
              chosenBy.chooser.empty() ? "no-page" : UrlHost(chosenBy.chooser).c_str(), question.c_str());
    // Never inside the browser's or a peer's callback, nor inside another
    // modal loop: the box opens from the program's own loop. What yes acts
    // on it looks up again after the box, which dispatches messages (the
    // connection may drop, the place or the community change, the program
    // begin to close).
    const bool queued = AfxOpenFromOwnLoop([this, question, yes, mark] {
        const BOOL wasModal = m_modal;
        if (!wasModal) SetModal(TRUE);
        const int answer = AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (!wasModal) SetModal(FALSE);
        PowerQuestionGone(mark->number);
        const bool granted = answer == IDYES && m_chatWnd && m_chatWnd->m_hWnd;
        ZuUiTrace("gate %s", granted ? "Yes" : "No");
        if (granted) yes();
    });
    if (!queued) {
        ZuUiTrace("gate Refused queue");
        return FALSE;
    }
    return TRUE;
}

void CZuChatApp::GoHome() {
    CTaggedUrl home = m_homePage;
    if (home.empty()) return;
    if (home.url.find("://") == std::string::npos) home.url = "http://" + home.url;
    if (!m_started) return;
    if (!m_goHome) {
        // The first Home after a start with a place only arms the next.
        m_goHome = 1;
        return;
    }
    if (m_place)
        if (CSpyWnd* spy = m_place->GetBrowserFrame()) spy->SetLocationText(home, 0);
}

BOOL CZuChatApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (!m_browserCommands) m_browserCommands = new CBrowserCommands;
    if (m_browserCommands->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CZuChatApp::OpenPlacesManager(int mode) {
    if (m_placesManager && m_placesManager->m_hWnd) {
        m_placesManager->SetMode(mode);
        if (m_placesManager->IsIconic()) m_placesManager->ShowWindow(SW_RESTORE);
        m_placesManager->ShowWindow(SW_SHOW);
        m_placesManager->BringWindowToTop();
        return;
    }
    CPlacesManager* manager = new CPlacesManager;
    AfxSetHolder(manager, &g_quickDirectoryHolder);
    m_placesManager = manager;
    if (!manager->Create(mode)) {
        // A frame made in part goes with its window.
        if (manager->m_hWnd)
            manager->DestroyWindow();
        else
            AfxDeleteLater(manager);
        m_placesManager = nullptr;
    }
}

void CZuChatApp::OpenStartDirectory() {
    if (!m_ieViewInUse || !m_chatWnd || !m_chatWnd->m_hWnd) return;
    OpenDirectory(0);
}
