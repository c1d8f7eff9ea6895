/*
 * Passes each call on to whichever of the two managers is set. Either pointer may be null, and
 * that manager's share of the call is then skipped.
 */
#include "SessionHub.h"

#include "ImManager.h"

void CSessionHub::Attach(CProtocolAdapter* adapter, void* promo, CTextFilterHook* hook) {
    if (!adapter) return;
    if (im_) im_->Attach(this, adapter, promo, hook);
    // The conference gets its adapter before the message manager, and that manager pointer is
    // passed on even when it is null.
    if (conference_) {
        conference_->Attach(adapter, promo);
        conference_->SetImManager(im_);
    }
}

int CSessionHub::OpenMessageTo(std::uint32_t memberId, const std::string& displayName,
                               const std::string& memberName) {
    return im_ ? im_->OpenMessageTo(memberId, displayName, memberName) : 0;
}

void CSessionHub::SetConnected(int connected) {
    if (im_) im_->SetConnected(connected);
    if (conference_) conference_->SetConnected(connected);
}

void CSessionHub::SetKeepOnTop(int onTop) {
    if (im_) im_->SetKeepOnTop(onTop);
    if (conference_) conference_->SetKeepOnTop(onTop);
}

void CSessionHub::SetAdvertBase(const std::string& text) {
    if (im_) im_->SetAdvertBase(text);
}

void CSessionHub::RequestAdvert() {
    if (im_) im_->RequestAdvert();
}

void CSessionHub::ShowNotice(const std::string& text) {
    // The text is shown only while the manager has a frame; otherwise it is dropped, not kept for
    // later.
    if (im_ && im_->GetFrame()) im_->GetFrame()->ShowNotice(text);
}

void CSessionHub::MemberPresence(int online, std::uint32_t memberId, const std::string& memberName) {
    if (im_) im_->OnPresence(online, memberId, memberName);
}
