/*
 * Builds the Person menu from a set of facts, without asking the program itself. The loaded menu
 * is first adjusted by greying, checking or deleting items, then the moderator and stage host
 * commands are appended with texts from the string table.
 */
#include "PeoplePageMenu.h"

#include "ZuObject.h"
#include "ZuObjectType.h"

namespace {

enum : UINT { IdsWarn = 434, IdsGag = 435, IdsBan = 436, IdsEjectFromCommunity = 438, IdsInviteToStage = 453,
              IdsSpeakLoud = 413 };

void Append(CMenu* popup, UINT id, UINT textId, UINT flags = 0) {
    CString text;
    text.LoadString(textId);
    popup->AppendMenu(MF_STRING | flags, id, text);
}

}  // namespace

bool IsSeniorModerator(std::uint32_t type) {
    std::uint32_t subtype = ZuObject::TypeMask100(type);
    return subtype == 272 || subtype == 274;
}

// Subtype 274 passes both this test and IsSeniorModerator; 272 and 273 pass one each.
bool IsStageHost(std::uint32_t type) {
    std::uint32_t subtype = ZuObject::TypeMask100(type);
    return subtype == 273 || subtype == 274;
}

// Meant for a freshly loaded menu: a second run on the same popup would append the commands twice.
void PreparePersonMenu(CMenu* popup, const CPersonMenuFacts& facts) {
    if (!popup) return;
    for (UINT id : {ID_PERSON_ALERT, ID_PERSON_RETRIEVE_PICTURE, ID_PERSON_EJECT_FROM_TOUR})
        popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    popup->CheckMenuItem(ID_PERSON_IGNORE, MF_BYCOMMAND | (facts.ignored ? MF_CHECKED : MF_UNCHECKED));
    // A record carries no address to call.
    popup->EnableMenuItem(ID_PERSON_CALL, MF_BYCOMMAND | MF_GRAYED);
    // With file sending on, the item stays visible but grey; with it off, the item goes
    // altogether.
    if (facts.sendingFiles)
        popup->EnableMenuItem(ID_PERSON_SEND_FILE, MF_BYCOMMAND | MF_GRAYED);
    else
        popup->DeleteMenu(ID_PERSON_SEND_FILE, MF_BYCOMMAND);
    if (IsModeratorType(facts.localType)) {
        popup->AppendMenu(MF_SEPARATOR);
        Append(popup, ID_PERSON_WARN, IdsWarn);
        Append(popup, ID_PERSON_GAG, IdsGag);
        Append(popup, ID_PERSON_BAN, IdsBan);
        if (IsSeniorModerator(facts.localType)) Append(popup, ID_PERSON_EJECT_FROM_COMMUNITY, IdsEjectFromCommunity);
    }
    // Independent of the moderator block above, so one user may get both sets. Another host is
    // never offered an invitation.
    if (IsStageHost(facts.localType) && facts.auditorium && !IsStageHost(facts.targetType)) {
        Append(popup, ID_PERSON_INVITE_TO_STAGE, IdsInviteToStage);
        if (facts.localInChatRoom)
            Append(popup, ID_PERSON_SPEAK_LOUD, IdsSpeakLoud, facts.allowedSpeaker ? MF_CHECKED : MF_UNCHECKED);
    }
}

// The returned popup belongs to the caller's menu object, which must outlive its use.
CMenu* LoadPersonMenu(CMenu& menu, const CPersonMenuFacts& facts) {
    if (!menu.LoadMenu(253)) return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    PreparePersonMenu(popup, facts);
    return popup;
}
