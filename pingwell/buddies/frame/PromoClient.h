#ifndef PINGWELL_PROMO_CLIENT_H
#define PINGWELL_PROMO_CLIENT_H

// How message and conference windows embed the program's promotion
// banners: the main frame's banner service makes and keeps the banner
// windows; the windows hold a CPromoClient on it, handed to the
// instant-message and conference managers as their promotion client.
#include <cstdint>

#include "Afx.h"

// The banner service's share the windows use. A handle is the service's
// own; a handle it does not know is ignored (size 0 x 0, moved nowhere).
class IBannerService {
public:
    virtual ~IBannerService() {}
    // The new banner's handle, or null.
    virtual void* CreateBanner(CWnd* parent) = 0;
    virtual SIZE GetBannerSize(void* handle) = 0;
    virtual int MoveBanner(void* handle, int x, int y, int cx, int cy) = 0;
    virtual void RemoveBanner(void* handle) = 0;
};

class CPromoClient {
public:
    explicit CPromoClient(IBannerService* service) : m_service(service) {}
    // 1 with the handle, 0 without a service, parent or window.
    int CreateBanner(CWnd* parent, void** handle);
    void GetBannerSize(void* handle, std::uint16_t* cx, std::uint16_t* cy);
    void RemoveBanner(void* handle);
    void MoveBanner(void* handle, std::uint16_t x, std::uint16_t y, std::uint16_t cx, std::uint16_t cy);

private:
    IBannerService* m_service;
};

#endif
