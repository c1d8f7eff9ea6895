#include "BuddyStandIns.h"

#include <windows.h>

#include "PwUiTrace.h"

// -- conversation windows ------------------------------------------------------

int CMessageWindowStandIn::Create(std::uint32_t memberId, const std::string& name, CImManager*, void*, void*) {
    memberId_ = memberId;
    name_ = name;
    PwUiTrace("ImWindow Open %u %s", unsigned(memberId), name.c_str());
    return 1;
}

void CMessageWindowStandIn::Close() { PwUiTrace("ImWindow Close %u", unsigned(memberId_)); }

void CMessageWindowStandIn::Activate() { PwUiTrace("ImWindow Activate %u", unsigned(memberId_)); }

int CMessageWindowStandIn::GetPosition(int* x, int* y) {
    *x = x_, *y = y_;
    return 1;
}

void CMessageWindowStandIn::MoveTo(int x, int y) { x_ = x, y_ = y; }

void CMessageWindowStandIn::AddLine(const std::string& speaker, const std::string& text, int own) {
    lines_.push_back({speaker, text, own});
    PwUiTrace("ImWindow Line %u speaker=%s own=%d %s", unsigned(memberId_), speaker.c_str(), own, text.c_str());
}

int CMessageWindowStandIn::GetRect(ImRect* rect) {
    *rect = {x_, y_, x_ + 300, y_ + 200};
    return 1;
}

void CMessageWindowStandIn::SaveLines(std::vector<ImSavedLine>* lines) {
    lines->insert(lines->end(), lines_.begin(), lines_.end());
}

// -- the Send Message dialog -----------------------------------------------------

int CSendDialogStandIn::Create(std::uint32_t memberId, const std::string& displayName, const std::string&,
                               CImManager*, void*) {
    memberId_ = memberId;
    PwUiTrace("SendMessage Open %u %s", unsigned(memberId), displayName.c_str());
    return 1;
}

void CSendDialogStandIn::Close() { PwUiTrace("SendMessage Close %u", unsigned(memberId_)); }

void CSendDialogStandIn::Activate() { PwUiTrace("SendMessage Activate %u", unsigned(memberId_)); }

void CSendDialogStandIn::SetAvailability(std::uint32_t memberId) {
    PwUiTrace("SendMessage Available %u", unsigned(memberId));
}

// -- small dialogs -------------------------------------------------------------------

int ImportListStandIn() {
    PwUiTrace("Dialog ImportList answer=Load");
    return 1;
}

int EditAwayMessageStandIn(std::string*, int*) {
    PwUiTrace("Dialog EditAwayMessage answer=Cancel");
    return 0;
}

int AwayNoticeStandIn(const std::string& name, const std::string& awayMessage) {
    PwUiTrace("Dialog AwayNotice %s: %s answer=Cancel", name.c_str(), awayMessage.c_str());
    return 0;
}
