// The one DDE object of the Netscape views: the chat client's own service
// "Zu Chat    " for Navigator's callbacks, and short conversations with
// Navigator's service for every verb the client sends.
#include "NetscapeWWW.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "BrowserSite.h"
#include "CouplingHost.h"
#include "NavigatorFields.h"
#include "TextCompare.h"
#include "UiTrace.h"

namespace {
const char kNavigator[] = "NETSCAPE";
const char kOwnService[] = "Zu Chat    ";
const char* const kProtocols[] = {"Mirevale,Zu", "Mirevale,ZuS", "Mirevale,ZuM", "Mirevale,Orb"};
// A view Navigator has named no window for yet shows none: Navigator's
// "any window" is no window of that view's.
const std::uint32_t kNoWindow = CNavigatorSlots::kNoWindow;
}  // namespace

CNetscapeDde::CNetscapeDde() : CDdeClientHolder(1) {}

CNetscapeDde::~CNetscapeDde() = default;

CNetscapeDde& CNetscapeDde::Instance() {
    static CNetscapeDde dde;
    return dde;
}

bool CNetscapeDde::RequestOnce(const char* topic, const char* item, CDdeBytes* reply) {
    int id = 0;
    if (!Connect(kNavigator, topic, &id)) return false;
    if (const DWORD process = PeerProcess(id)) m_navigatorProcess = process;
    const bool answered = Request(item, reply, id);
    Disconnect(id);
    return answered;
}

bool CNetscapeDde::OpenInstance() {
    if (!Open(::GetModuleHandleA(nullptr), kOwnService)) return false;
    m_opened = true;
    int id = 0;
    if (Connect(kNavigator, "WWW_RegisterURLEcho", &id)) {
        m_navigatorProcess = PeerProcess(id);
        static const char kNull[] = "<null>";
        Poke("Mirevale", kNull, sizeof kNull, id);
        Disconnect(id);
    }
    return true;
}

int CNetscapeDde::AddView(CNetscapeWWW* view) {
    if (!m_opened) OpenInstance();
    if (!m_protocols) {
        for (const char* protocol : kProtocols) {
            CDdeBytes reply;
            RequestOnce("WWW_RegisterProtocol", protocol, &reply);
        }
        m_protocols = true;
    }
    return m_slots.Add(view);
}

void CNetscapeDde::RemoveView(int index) {
    if (!Slot(index) || !m_slots.Remove(index)) return;
    Close();
    m_opened = false;
    m_protocols = false;
}

bool CNetscapeDde::GetViewUrlAndTitle(std::string* url, std::string* title, int index) const {
    CNetscapeSlot* slot = Slot(index);
    if (!slot) return false;
    *url = slot->url;
    *title = slot->title;
    return true;
}

// The request waits in a message loop: a view told to navigate inside a
// callback (a server message moving the user, a browser event, another
// program's call) asks Navigator once that callback has returned.
void CNetscapeDde::OpenUrl(const std::string& url, int index) {
    CNetscapeSlot* slot = Slot(index);
    if (slot) slot->url = url;
    const std::uint32_t serial = slot ? slot->serial : 0;
    ZuRunOutsideCallback([this, url, index, serial] { OpenUrlNow(url, index, serial); });
}

// A reply too short to hold a window id keeps the window the view had. A
// view gone meanwhile asks nothing.
void CNetscapeDde::OpenUrlNow(const std::string& url, int index, std::uint32_t serial) {
    CNetscapeSlot* slot = Slot(index);
    if (serial && (!slot || slot->serial != serial)) return;
    const std::string item = NavigatorOpenUrlItem(url, slot ? slot->windowId : kNoWindow);
    CDdeBytes reply;
    const bool answered = RequestOnce("WWW_OpenURL", item.c_str(), &reply);
    ZuUiTrace("browser NavigatorOpenUrl %s %s", answered ? "answered" : "unanswered", url.c_str());
    if (!answered) return;
    std::uint32_t window = 0;
    // The view may have gone while Navigator answered, and another taken
    // its slot: that one's window is none of this answer's.
    slot = m_slots.SameSlot(index, serial);
    if (slot && NavigatorReplyWindowId(reply.data(), reply.size(), &window)) slot->windowId = window;
}

// The answer is for the view that asked: a view that went while Navigator
// answered takes it with it, whichever view has its slot now.
int CNetscapeDde::GetWindowInfo(int index) {
    CDdeBytes reply;
    CNetscapeSlot* slot = m_slots.AskAcrossLoop(index, [this, &reply](const CNetscapeSlot& asked) {
        return RequestOnce("WWW_GetWindowInfo", NavigatorWindowId(asked.windowId).c_str(), &reply);
    });
    if (!slot) return 0;
    const std::string text = NavigatorText(reply.data(), reply.size());
    slot->url = NavigatorField(text, 0);
    slot->title = NavigatorPageTitle(NavigatorField(text, 1));
    return 1;
}

std::vector<std::string> CNetscapeDde::TakeEchoed(int index, bool* overflowed) {
    CNetscapeSlot* slot = Slot(index);
    *overflowed = false;
    return slot ? slot->echoed.Take(overflowed) : std::vector<std::string>();
}

CNetscapeWWW* CNetscapeDde::HolderOf(const CNavigatorHandBack& back) const {
    CNetscapeSlot* holder = m_slots.SameSlot(back.heldBySlot, back.heldBySerial);
    return holder ? holder->view : nullptr;
}

void CNetscapeDde::PostTo(CNetscapeSlot* slot, UINT message, WPARAM wParam) {
    if (!slot || !slot->view || !slot->view->m_hWnd) return;
    if (slot->due.Add(message, wParam))
        slot->due.Posted(::PostMessageA(slot->view->m_hWnd, WM_NETSCAPE_DUE, 0, 0) != FALSE);
}

std::vector<CDueMessages<CNavigatorHandBack>::Due> CNetscapeDde::TakeDue(int index) {
    CNetscapeSlot* slot = Slot(index);
    if (!slot) return std::vector<CDueMessages<CNavigatorHandBack>::Due>();
    if (std::size_t dropped = slot->due.TakeDropped()) ZuUiTrace("browser NavigatorMessagesDropped %u", unsigned(dropped));
    return slot->due.Take();
}

void CNetscapeDde::OnIncomingRequest(const char* topic, const char* item, const void** data, DWORD* size) {
    const std::string text = item ? item : "";
    if (std::strcmp(topic, "WWW_OpenURL") == 0) {
        // Navigator hands back a URL of one of the client's protocols: the
        // view of that scheme screens it, as the link or redirect of the
        // page in the window Navigator names, whichever view shows it. The
        // URL is a quoted string that may hold commas and quotes: the
        // window is the field after it, never a number inside it.
        const std::uint32_t window = NavigatorWindowField(text, 2);
        const std::string url = NavigatorField(text, 0);
        const std::size_t end = url.find("://");
        const std::string scheme = end == std::string::npos ? url : url.substr(0, end);
        std::memset(m_reply, 0, sizeof m_reply);
        std::snprintf(m_reply, sizeof m_reply, "%s", NavigatorWindowId(window).c_str());
        *data = m_reply;
        *size = sizeof m_reply;
        CNetscapeSlot* slot = m_slots.FindFirst(
            [&scheme](const CNetscapeSlot& each) { return each.view && each.view->GetScheme() == scheme; });
        if (slot && slot->view->m_hWnd) {
            slot->url = url;
            // Any program may call the service; Navigator is the process
            // whose service the client talks to, and only it names the
            // window of a page of ours.
            CNavigatorHandBack back;
            back.url = url;
            const DWORD peer = IncomingPeerProcess();
            back.fromNavigator = peer != 0 && peer == m_navigatorProcess;
            back.heldBySlot = back.fromNavigator ? m_slots.FindOnlyByWindow(window) : -1;
            back.heldBySerial = back.heldBySlot >= 0 ? m_slots.Slot(back.heldBySlot)->serial : 0;
            // The URL may carry a password: the window, who sent it and how
            // long a URL was read, never the URL.
            ZuUiTrace("browser NavigatorHandBack %s %s %s %u", NavigatorWindowId(window).c_str(),
                      back.fromNavigator ? "navigator" : "program", back.heldBySlot >= 0 ? "view" : "no-view",
                      unsigned(url.size()));
            // A link is judged on the page the reports before it leave: none
            // of them waits past it, and the next link waits behind it.
            if (slot->due.AddBarrier(WM_NETSCAPE_SCREEN, std::move(back)))
                slot->due.Posted(::PostMessageA(slot->view->m_hWnd, WM_NETSCAPE_DUE, 0, 0) != FALSE);
        }
    } else if (std::strcmp(topic, "WWW_BeginProgress") == 0) {
        m_progress = NextNavigatorProgressId(m_progress);
        std::memcpy(m_reply, &m_progress, 4);
        *data = m_reply;
        *size = 4;
        if (CNetscapeSlot* slot = m_slots.FindByWindow(NavigatorWindowField(text, 0))) {
            slot->progressId = m_progress;
            slot->url.clear();
            PostTo(slot, WM_NETSCAPE_DOWNLOAD_BEGIN);
        }
    } else if (std::strcmp(topic, "WWW_MakingProgress") == 0) {
        std::memset(m_reply, 0, 2);
        *data = m_reply;
        *size = 2;
        const std::uint32_t progress = NavigatorNumber(text, 0);
        if (CNetscapeSlot* slot = progress ? m_slots.FindByProgress(progress) : nullptr) {
            slot->status = NavigatorField(text, 1);
            PostTo(slot, WM_NETSCAPE_STATUS);
        }
    }
}

void CNetscapeDde::OnIncomingPoke(const char* topic, const char* item, const void*, DWORD) {
    const std::string text = item ? item : "";
    if (std::strcmp(topic, "WWW_EndProgress") == 0) {
        const std::uint32_t progress = NavigatorNumber(text, 0);
        if (CNetscapeSlot* slot = progress ? m_slots.FindByProgress(progress) : nullptr) {
            slot->progressId = 0;
            PostTo(slot, WM_NETSCAPE_PAGE, 1);
        }
    } else if (std::strcmp(topic, "WWW_URLEcho") == 0) {
        if (text.empty() || EqualsNoCase(text, "<null>")) return;
        CNetscapeSlot* slot = m_slots.FindByWindow(NavigatorWindowField(text, 2));
        const std::string url = NavigatorField(text, 0);
        if (!slot || url.empty()) return;
        const std::string mime = NavigatorField(text, 1);
        if (!EqualsNoCase(mime, "internal/parser") && !EqualsNoCase(mime, "text/html")) {
            // A picture or other part of the page only shows in the status line.
            CNetscapeWWW* view = slot->view;
            if (view && view->GetSite()) view->GetSite()->OnStatusText(url);
        } else if (url != slot->url) {
            slot->url = url;
            slot->echoed.Note(url);
            PostTo(slot, WM_NETSCAPE_DOWNLOAD_BEGIN);
            PostTo(slot, WM_NETSCAPE_PAGE, 1);
        }
    }
}
