#ifndef ZUCHAT_ROOM_DIALOGS_H
#define ZUCHAT_ROOM_DIALOGS_H

// The dialogs the member windows' commands open that belong to the chat,
// messaging and people work: the identity card, the instant message, Send
// File, the moderation duration, the host warning and Game Details.
#include <cstdint>
#include <string>

class CWnd;
class TmyOctets;
class ZuObject;
class ZuObjectRecord;

// The member's identity card brought to the top, or opened from what the
// place knows of the member (defined with the cards).
void OpenIdentityCard(std::uint32_t id, const std::string& name, int ignored, int onStage);
// The card opened from a person record of the server (Locate, people list).
void OpenIdentityCardFor(const ZuObjectRecord& record, int ignored);
void RaiseIdentityCard(std::uint32_t id);
// The mark shown on the card of the member with this id and server name.
void UpdateIdentityCardIgnore(std::uint32_t id, const std::string& name, int ignored);
// The member's picture as it arrived, for an open card.
void UpdateIdentityCardPicture(std::uint32_t id, const TmyOctets* data);
// The picture the member's avatar window shows, for an open card.
void UpdateIdentityCardFromMember(ZuObject* member);
// The member's Send Instant Message dialog, brought to the top or opened
// (the person table's; defined with the application's dialogs), for a
// person shown in a place or a person record of the server. The dialog is
// made for the member under the name the server gave him; the shown name
// (his real name, perhaps) is only its title.
void OpenInstantMessage(const ZuObject* person);
void OpenInstantMessageFor(const ZuObjectRecord& record);
// The Send Object dialog of the file transfer object (defined with it).
bool IsSendFileDialogOpen();
void OpenSendFile(const ZuObject* person, const std::string& path);
// Moderation: kind 0 eject from community, 1 gag, 2 ban avatar. Opens the
// duration dialog over parent; true on OK with the minutes chosen. With
// onlyForever (a target of community 1) the dialog offers "forever" alone
// and the caller sends 0.
bool AskDuration(CWnd* parent, int kind, bool onlyForever, std::uint32_t* minutes);
// The host warning dialog prefilled with text; true on OK with the text to send.
bool AskHostWarning(CWnd* parent, const std::string& text, std::uint32_t id, std::string* edited);
// Game Details of the game group id for viewing: name and number shown,
// the comment editable when editable (its leader). On OK the comment goes to
// the game as it stands then, looked up again by its id: the game may have
// ended, or its lead passed, while the dialog was open.
void ShowGameDetails(std::uint32_t id, const std::string& name, int capacity, bool editable);

#endif
