/*
 * Looks a text up through the sink and replaces it in place; without a sink or an answer it stays
 * unchanged.
 */
#include "TextFilterHook.h"

#include "BuddyList.h"

int CTextFilterHook::ToDisplayName(std::string* text) {
    if (!sink_) return 0;
    std::string display = sink_->GetDisplayName(*text);
    if (display.empty()) return 0;
    *text = display;
    return 1;
}

void CTextFilterHook::ToMemberName(std::string* text) {
    if (!sink_) return;
    std::string member = sink_->GetMemberName(*text);
    if (!member.empty()) *text = member;
}
