/*
 * Carries out what the panel's rules decide: loads the picture, paints it into the host window and
 * runs the host's timer. A new item goes through SetItem or ShowBroadcast, which load first and
 * repaint only on success. Broadcasts and previews also restart the timer, and its ticks come back
 * through OnTimer, where the rules say whether the default or the item put aside returns. Name,
 * link and picture here must change together with the item in m_rules.
 */
#include "BannerPanel.h"

#include "AppPalette.h"
#include "Dib.h"
#include "ResourceText.h"

namespace {

const char kBroadcastName[] = "BROADCAST";

}  // namespace

// No picture is loaded yet, so Draw paints nothing until an item is set.
CBannerPanel::CBannerPanel(CWnd* host) : m_host(host), m_pictureName(ZuBuiltInText(0)), m_link(ZuBuiltInText(1)) {}

// Stop reads m_host, so the host object must outlive the panel.
CBannerPanel::~CBannerPanel() { Stop(); }

void CBannerPanel::SetPosition(int left, int top, int right, int bottom) {
    m_rules.SetPosition(left, top, right, bottom);
}

const RECT CBannerPanel::PictureRect() const {
    const BannerRect& r = m_rules.PictureRect();
    return RECT{r.left, r.top, r.right, r.bottom};
}

void CBannerPanel::Draw(HDC dc) {
    if (!m_picture || m_picture->IsEmpty()) return;
    RECT rect = PictureRect();
    theAppPalette.Realize(dc);
    m_picture->Draw(dc, rect);
    theAppPalette.Restore(dc);
}

void CBannerPanel::Repaint() {
    if (!m_host || !m_host->m_hWnd) return;
    RECT rect = PictureRect();
    ::InvalidateRect(m_host->m_hWnd, &rect, TRUE);
    ::UpdateWindow(m_host->m_hWnd);
}

BOOL CBannerPanel::LoadPicture() {
    m_picture.reset(new CDib(1));
    int loaded = m_pictureName.empty() ? m_picture->LoadResource(ZuMediaResourceModule(), DefaultBitmap)
                                       : m_picture->LoadFile(m_pictureName.c_str());
    if (!loaded || m_picture->IsEmpty()) {
        m_picture.reset();
        return FALSE;
    }
    return TRUE;
}

BOOL CBannerPanel::LoadPictureData(const void* bytes, size_t size) {
    m_picture.reset(new CDib(1));
    // No bytes counts as success, so a preview without a picture still takes over the name and
    // link.
    if (!bytes || !size) return TRUE;
    if (!m_picture->LoadMemory(bytes, size) || m_picture->IsEmpty()) {
        m_picture.reset();
        return FALSE;
    }
    return TRUE;
}

void CBannerPanel::SetItem(const std::string& pictureName, const std::string& link) {
    if (!pictureName.empty()) {
        m_pictureName = pictureName;
        m_link = link;
        m_rules.ShowFile();
    } else {
        m_pictureName = ZuBuiltInText(0);
        m_link = ZuBuiltInText(1);
        m_rules.ShowDefault();
    }
    if (LoadPicture()) Repaint();
}

void CBannerPanel::ShowBroadcast(const void* bytes, size_t size, const std::string& link) {
    // Name, link and item change only after the picture could be read.
    if (!LoadPictureData(bytes, size)) return;
    m_pictureName = kBroadcastName;
    m_link = link;
    m_rules.ShowBroadcast();
    Repaint();
}

void CBannerPanel::ReceiveBroadcast(int permanence, int seconds, const void* bytes, size_t size,
                                    const std::string& link) {
    m_rules.Receive(permanence, seconds);
    // What a preview put aside is not put back over this one.
    m_savedPicture.reset();
    SetInterval(seconds);
    // Fewer bytes than a picture header: nothing to show.
    if (bytes && size > 8) ShowBroadcast(bytes, size, link);
}

void CBannerPanel::Preview(const std::string& link, const void* bytes, size_t size, int seconds) {
    // A second preview before the first ends keeps what was up before both.
    if (!m_rules.InPreview()) {
        m_savedName = m_pictureName;
        m_savedLink = m_link;
        m_savedPicture.reset();
        // A broadcast exists only in memory and the preview is about to replace m_picture, so a
        // copy is needed; other pictures are loaded again by name. This must happen before
        // BeginPreview, after which InPreview is true.
        if (m_pictureName == kBroadcastName && m_picture) m_savedPicture.reset(m_picture->Clone());
    }
    m_rules.BeginPreview(seconds);
    SetInterval(seconds);
    ShowBroadcast(bytes, size, link);
}

void CBannerPanel::SetInterval(int seconds) {
    // The old timer goes first, so the new period counts from now. PeriodOf keeps it in range: 4
    // seconds give 4000 ms, 0 gives 1000.
    if (m_timer && m_host && m_host->m_hWnd) m_host->KillTimer(m_timer);
    m_timer = 0;
    if (m_host && m_host->m_hWnd) m_timer = m_host->SetTimer(TimerId, BannerPanelRules::PeriodOf(seconds));
}

void CBannerPanel::OnTimer(UINT_PTR id) {
    // OnTick has already changed the rules' state when it returns; the cases only bring the
    // picture and timer into line.
    switch (m_rules.OnTick(int(id))) {
    case BannerPanelRules::TickAction::None:
        break;
    case BannerPanelRules::TickAction::ShowDefault:
        ShowDefault();
        break;
    case BannerPanelRules::TickAction::RestoreSaved:
        // The timer still runs at the preview's period. After a 10-second preview over an interval
        // of 4, it goes back to 4000 ms.
        SetInterval(m_rules.Interval());
        if (m_savedName == kBroadcastName) {
            // The broadcast that was up comes back from its kept copy.
            m_picture = std::move(m_savedPicture);
            m_pictureName = kBroadcastName;
            m_link.clear();
            Repaint();
        } else if (m_savedName.empty()) {
            ShowDefault();
        } else {
            SetItem(m_savedName, std::string());
        }
        break;
    }
}

void CBannerPanel::Stop() {
    if (m_timer && m_host && m_host->m_hWnd) m_host->KillTimer(m_timer);
    // Zeroed so that a second call, such as the destructor's after an explicit Stop, kills no
    // timer.
    m_timer = 0;
    m_picture.reset();
}
