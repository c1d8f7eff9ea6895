#include "BannerPanelRules.h"

void BannerPanelRules::SetPosition(int left, int top, int right, int bottom) {
    m_panel = BannerRect{left, top, right, bottom};
    m_picture = BannerRect{left + 3, top + 3, left + 128, top + 93};
}

bool BannerPanelRules::HitTest(int x, int y) const {
    return m_panel.left < x && x < m_panel.right && m_panel.top < y && y < m_panel.bottom;
}

void BannerPanelRules::ShowDefault() {
    m_item = Item::Default;
    m_keep = true;
}

void BannerPanelRules::Receive(int permanence, int seconds) {
    // A broadcast that comes during the sender's preview is what the panel
    // shows from now on: the preview's end puts nothing back over it.
    m_preview = false;
    m_keep = permanence == 2;
    m_interval = seconds;
}

void BannerPanelRules::BeginPreview(int seconds) {
    // A second preview before the first ends keeps what was up before both.
    if (!m_preview) {
        m_savedItem = m_item;
        m_savedInterval = m_interval;
    }
    m_preview = true;
    m_keep = false;
    m_interval = seconds;
}

BannerPanelRules::TickAction BannerPanelRules::OnTick(int id) {
    if (id != 1) return TickAction::None;
    if (m_preview) {
        m_preview = false;
        m_interval = m_savedInterval;
        if (m_savedItem == Item::Default) ShowDefault();
        else m_item = m_savedItem;
        return TickAction::RestoreSaved;
    }
    if (!m_keep) {
        ShowDefault();
        return TickAction::ShowDefault;
    }
    return TickAction::None;
}

unsigned BannerPanelRules::PeriodOf(int seconds) {
    const int longest = 0x7fffffff / 1000;
    if (seconds < 1) seconds = 1;
    if (seconds > longest) seconds = longest;
    return unsigned(seconds) * 1000u;
}
