/*
 * Keeps the list of banner windows and the state of the current server banner, which the windows
 * read back from here. A broadcast fills that state, then the front window takes over the picture
 * and all windows repaint; Reset takes the same path with the state cleared. Banners are accepted
 * only while connected and with at least one window open. Clicks travel the other way, through the
 * adapter given to Attach.
 */
#include "Promo.h"

#include "PromoRules.h"
#include "ProtocolAdapter.h"
#include "PwUiTrace.h"

namespace {

const std::uint16_t kLinkTextAttribute = 1018;
const char kProductSite[] = "http://www.pingwell.example/";
const std::uint16_t kClickReport = 101;

}  // namespace

CPromoService::~CPromoService() { RemoveAll(); }

int CPromoService::Attach(CProtocolAdapter* adapter, void*, int) {
    m_adapter = adapter;
    if (adapter) adapter->AttachBanners(this);
    return 1;
}

void CPromoService::Close() {
    if (m_windows.empty()) return;
    // The timer is shared by the banner windows, so asking one of them is enough. It stops before
    // the list is emptied.
    m_windows.front()->StopTimer();
    RemoveAll();
}

void CPromoService::SetConnected(int connected) {
    m_connected = connected;
    // The link text is asked for again at each connect, as it may come from the server; a
    // disconnect leaves the last text in place.
    if (connected) LoadLinkText();
}

void* CPromoService::CreateBanner(CWnd* parent) {
    CPromoDialog* window = NewBannerWindow();
    if (!window) return nullptr;
    if (!window->CreateBanner(this, parent)) {
        // This window has not joined the list yet, so it is only handed over for deletion.
        AfxDeleteLater(window);
        return nullptr;
    }
    // The newest window goes to the front, which makes it the one that UpdateAll asks to take the
    // picture.
    m_windows.push_front(window);
    // The pointer doubles as the caller's handle. FindBanner only compares it with the list
    // entries, so a stale or null handle finds nothing and is not dereferenced.
    return window;
}

SIZE CPromoService::GetBannerSize(void* handle) {
    auto entry = FindBanner(handle);
    return entry == m_windows.end() ? SIZE{0, 0} : (*entry)->GetBannerSize();
}

int CPromoService::MoveBanner(void* handle, int x, int y, int cx, int cy) {
    auto entry = FindBanner(handle);
    return entry == m_windows.end() ? 0 : (*entry)->MoveBanner(x, y, cx, cy);
}

void CPromoService::RemoveBanner(void* handle) {
    auto entry = FindBanner(handle);
    if (entry != m_windows.end()) RemoveEntry(entry);
}

int CPromoService::HasBanner(void* handle) { return FindBanner(handle) != m_windows.end(); }

int CPromoService::IsBannerShown(void* handle) {
    auto entry = FindBanner(handle);
    // This tests that the window exists, so a banner hidden through ShowBanner still counts.
    return entry != m_windows.end() && (*entry)->m_hWnd && ::IsWindow((*entry)->m_hWnd);
}

void CPromoService::ShowBanner(void* handle, int show) {
    auto entry = FindBanner(handle);
    if (entry != m_windows.end()) (*entry)->ShowBanner(show);
}

void CPromoService::OnBroadcast(const char*, const char*, const char* text3, const unsigned char* data1,
                                std::uint32_t length1, const unsigned char*, std::uint32_t,
                                const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers) {
    PromoBroadcast b = PromoFromBroadcast(text3, data1, length1, data3, length3, numbers);
    OnBanner(b.kind, b.linkText, b.picture, b.pictureLength, b.seconds, b.id);
}

void CPromoService::OnBanner(std::uint16_t kind, const std::string& linkText, const unsigned char* picture,
                             std::uint32_t pictureLength, std::uint16_t seconds, std::uint32_t id) {
    // A banner that arrives too early is dropped, not kept for a window created later.
    if (!m_connected || m_windows.empty()) return;
    if (!IsBannerKind(kind)) return;
    PwUiTrace("Banner kind=%u id=%u seconds=%u bytes=%u", unsigned(kind), unsigned(id), unsigned(seconds),
              unsigned(pictureLength));
    // All fields are set before UpdateAll, because the window's UpdateBanner reads them back
    // through this object.
    m_serverBanner = 1;
    m_id = id;
    // The picture is only lent for the update.
    m_picture = picture;
    m_pictureLength = pictureLength;
    m_linkText = linkText;
    m_seconds = seconds;
    UpdateAll();
    m_picture = nullptr;
    m_pictureLength = 0;
}

void CPromoService::Reset() {
    // With this flag cleared, UpdateBanner takes its default branch. The zero id also stops click
    // reports until the next server banner.
    m_serverBanner = 0;
    m_id = 0;
    m_seconds = 0;
    LoadLinkText();
    UpdateAll();
}

void CPromoService::ReportClick() {
    if (!m_id || !m_adapter) return;
    std::uint32_t channel = 0, value = 0;
    std::uint16_t type = PwServiceBanners;
    // Service type goes in and the channel comes out; any result but 0 means there is no channel
    // to send on, and the click is dropped.
    if (m_adapter->Request(&channel, &type, &value) != 0) return;
    unsigned char body[4];
    ClickReportBody(m_id, body);
    PwUiTrace("Banner click id=%u", unsigned(m_id));
    m_adapter->Send(channel, kClickReport, "", body, 4, 0);
}

CPromoDialog* CPromoService::NewBannerWindow() { return new CPromoBannerWnd; }

void CPromoService::LoadLinkText() {
    char text[512] = {};
    // A failed query may have left part of a text, so the buffer is emptied. The last byte is then
    // forced to zero in case an attribute fills all 512 bytes, and an empty text falls back to the
    // product site.
    if (!m_adapter || m_adapter->GetServerAttribute(kLinkTextAttribute, text, sizeof text) != 0) text[0] = 0;
    text[sizeof text - 1] = 0;
    m_linkText = text[0] ? text : kProductSite;
}

std::list<CPromoDialog*>::iterator CPromoService::FindBanner(void* handle) {
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
        if (*it == handle) return it;
    return m_windows.end();
}

void CPromoService::RemoveAll() {
    while (!m_windows.empty()) RemoveEntry(m_windows.begin());
}

void CPromoService::RemoveEntry(std::list<CPromoDialog*>::iterator entry) {
    CPromoDialog* window = *entry;
    // The entry leaves the list before the window closes, so a lookup made during closing no
    // longer finds it. Deletion is deferred because the window may still be handling a message.
    m_windows.erase(entry);
    window->CloseBanner();
    AfxDeleteLater(window);
}

int CPromoService::UpdateAll() {
    if (m_windows.empty()) return 0;
    // One update serves all windows since the picture is shared. If it fails, nothing is
    // repainted.
    if (!m_windows.front()->UpdateBanner()) return 0;
    for (CPromoDialog* window : m_windows) window->RepaintBanner();
    return 1;
}
