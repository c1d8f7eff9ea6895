/*
 * Decides what an event service message does by finding its type and code in a fixed table, and
 * takes apart the texts that two of the codes carry. Nothing here keeps state or carries out an
 * action: the facts go in and the decision comes back.
 */
#include "EventServiceRules.h"

namespace {

struct ServiceRule {
    std::uint32_t serviceType;
    std::uint16_t code;
    bool auditoriumOnly;
    CServiceAction action;
};

// Each pair of type and code stands here once, so the order of rows does not matter. The type is
// part of the key because codes 20 and 21 occur under both 321 and 323.
const ServiceRule kRules[] = {
    {ZuServiceEvent, 1, true, CServiceAction::NotifyAdmin},
    {ZuServiceEvent, 20, true, CServiceAction::InteractionReceived},
    {ZuServiceEvent, 21, true, CServiceAction::NoInteraction},
    {ZuServiceEvent, 22, true, CServiceAction::StartEvent},
    {ZuServiceEvent, 23, true, CServiceAction::WelcomePicture},
    {ZuServiceEvent, 24, false, CServiceAction::SetEventManagementUrl},
    {ZuServiceEvent, 25, false, CServiceAction::OfferInvitation},
    {ZuServiceEventTranscript, 20, false, CServiceAction::ShowTranscript},
    {ZuServiceEventTranscript, 21, false, CServiceAction::NotifyTranscript},
    {ZuServiceEventTranscript, 53, false, CServiceAction::NoTranscript},
    {ZuServiceAvatarPicture, 0, false, CServiceAction::NewAvatarPicture},
};

}  // namespace

CServiceAction ZuDecideServiceMessage(const CServiceMessageFacts& f) {
    for (const ServiceRule& rule : kRules) {
        if (rule.serviceType != f.serviceType || rule.code != f.code) continue;
        // A matching row ends the search even when its condition fails: code 22 outside an
        // auditorium gives Nothing.
        if (rule.auditoriumOnly && !f.auditorium) return CServiceAction::Nothing;
        if (rule.action == CServiceAction::WelcomePicture && !f.welcomeOpen) return CServiceAction::Nothing;
        return rule.action;
    }
    // The transcript service answers nothing else; whatever it sends
    // instead means it failed.
    if (f.serviceType == ZuServiceEventTranscript) return CServiceAction::TranscriptError;
    return CServiceAction::Nothing;
}

int ZuInteractionIndex(const std::string& text) {
    // Only the first character is read, so "3" and "3 more" both give 2.
    if (text.empty() || text[0] < '1' || text[0] > '6') return -1;
    return text[0] - '1';
}

bool ZuSplitInvitation(const std::string& text, std::string* invitationText, std::string* room) {
    size_t comma = text.find(',');
    // Without a comma both outputs stay untouched.
    if (comma == std::string::npos) return false;
    invitationText->assign(text, 0, comma);
    room->assign(text, comma + 1, std::string::npos);
    return true;
}
