/*
 * Forwards banner calls to the service; without one, creation returns 0, sizes read 0 x 0 and the
 * rest do nothing.
 */
#include "PromoClient.h"

int CPromoClient::CreateBanner(CWnd* parent, void** handle) {
    // Cleared before any check, so every refusal leaves the caller a null handle, not an old
    // value.
    if (handle) *handle = nullptr;
    if (!m_service || !parent) return 0;
    void* banner = m_service->CreateBanner(parent);
    if (!banner) return 0;
    if (handle) *handle = banner;
    return 1;
}

void CPromoClient::GetBannerSize(void* handle, std::uint16_t* cx, std::uint16_t* cy) {
    SIZE size = m_service ? m_service->GetBannerSize(handle) : SIZE{0, 0};
    if (cx) *cx = std::uint16_t(size.cx);
    if (cy) *cy = std::uint16_t(size.cy);
}

void CPromoClient::RemoveBanner(void* handle) {
    if (m_service) m_service->RemoveBanner(handle);
}

void CPromoClient::MoveBanner(void* handle, std::uint16_t x, std::uint16_t y, std::uint16_t cx, std::uint16_t cy) {
    if (m_service) m_service->MoveBanner(handle, x, y, cx, cy);
}
