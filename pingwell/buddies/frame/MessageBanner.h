#ifndef PINGWELL_MESSAGE_BANNER_H
#define PINGWELL_MESSAGE_BANNER_H

// The promotion banner of a message window: the program's banner service
// puts a banner window into the window's banner area, through the
// promotion client the main frame hands to the instant-message manager.
// Without a client (or when the service makes no window) the area keeps
// its own picture.
#include <cstdint>

#include "Afx.h"

class CPromoClient;

class CMessageBanner {
public:
    CMessageBanner() = default;
    ~CMessageBanner() { Remove(); }
    CMessageBanner(const CMessageBanner&) = delete;
    CMessageBanner& operator=(const CMessageBanner&) = delete;

    // Places a banner in the area (a CPromoClient or null); the area takes
    // the banner's size, since the banner always sits at its parent's top
    // left corner. 1 when a banner is there.
    int Place(void* promoClient, CWnd* area);
    // After the area moved: the banner is moved with the client again.
    void Move();
    // Gives the banner back to the service (before the area goes).
    void Remove();
    int HasBanner() const { return handle_ != nullptr; }
    void* GetHandle() const { return handle_; }

private:
    CPromoClient* client_ = nullptr;
    void* handle_ = nullptr;
    std::uint16_t cx_ = 0, cy_ = 0;
};

#endif
