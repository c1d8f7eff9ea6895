#ifndef ZUCHAT_EVENT_SERVICE_RULES_H
#define ZUCHAT_EVENT_SERVICE_RULES_H

// What a message of an auditorium's event services does: the event
// service (type 321), the event transcript service (type 323) and the
// service that hands the local user a new avatar picture (type 325). The
// client place gathers the facts, asks ZuDecideServiceMessage and carries
// out the answer; every message also reaches the game host, whatever the
// answer. Free of windows so the host tests the table.
#include <cstdint>
#include <string>

enum {
    ZuServiceEvent = 321,
    ZuServiceEventTranscript = 323,
    ZuServiceAvatarPicture = 325,
};

struct CServiceMessageFacts {
    std::uint32_t serviceType = 0;
    std::uint16_t code = 0;
    bool auditorium = false;   // the place is an auditorium place
    bool welcomeOpen = false;  // the auditorium's welcome dialog is open
};

enum class CServiceAction {
    Nothing,
    NotifyAdmin,            // DDE send from "AuditoriumAdmin", kind 4 sub-kind 2
    InteractionReceived,    // information 199/294 with the interaction's name
    NoInteraction,          // information 199/295
    StartEvent,             // the event starts; DDE send sub-kind 25
    WelcomePicture,         // the data as a picture for the welcome dialog
    SetEventManagementUrl,  // the text is the event management URL
    OfferInvitation,        // "text,room": the invitation dialog
    ShowTranscript,         // the transcript into the room pane
    NotifyTranscript,       // DDE send from "AuditoriumAdmin", sub-kind 27
    NoTranscript,           // message 199/321
    TranscriptError,        // message 199/161
    NewAvatarPicture,       // the data as the local user's new picture
};

CServiceAction ZuDecideServiceMessage(const CServiceMessageFacts& facts);

// Code 20's text starts with the interaction's number, '1' to '6': the
// index 0 to 5 of its name among the auditorium's six; -1 for anything
// else.
int ZuInteractionIndex(const std::string& text);

// Code 25's text "invitation text,room": split at the first comma; false
// when there is none.
bool ZuSplitInvitation(const std::string& text, std::string* invitationText, std::string* room);

#endif
