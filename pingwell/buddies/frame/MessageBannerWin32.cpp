/*
 * Holds at most one banner of the promotion client and keeps it matched to the area it sits in.
 * Place drops an earlier banner, creates the new one and sizes the area to it; Move and Remove do
 * nothing without one.
 */
#include "MessageBanner.h"

#include "PromoClient.h"

int CMessageBanner::Place(void* promoClient, CWnd* area) {
    Remove();
    CPromoClient* client = static_cast<CPromoClient*>(promoClient);
    if (!client || !area || !area->GetSafeHwnd()) return 0;
    void* handle = nullptr;
    if (!client->CreateBanner(area, &handle) || !handle) return 0;
    // Stored only after success, so client_ and handle_ are either both set or both null.
    client_ = client;
    handle_ = handle;
    client_->GetBannerSize(handle_, &cx_, &cy_);
    // The area's own picture would paint over its child otherwise.
    area->ModifyStyle(0, WS_CLIPCHILDREN);
    if (cx_ && cy_) area->SetWindowPos(nullptr, 0, 0, cx_, cy_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Move();
    return 1;
}

void CMessageBanner::Move() {
    if (!client_ || !handle_) return;
    client_->MoveBanner(handle_, 0, 0, cx_, cy_);
}

void CMessageBanner::Remove() {
    if (client_ && handle_) client_->RemoveBanner(handle_);
    client_ = nullptr;
    handle_ = nullptr;
    cx_ = cy_ = 0;
}
