// The member windows' menus and commands: the Person, Myself, Bus and Game
// menus made ready before they show, the commands they send, the moods and
// flips of the local user, files dropped on a person, and the hand-over of
// a member's name to the tracker.
#include <cstring>

#include "AppMessages.h"
#include "AvatarPictureRules.h"
#include "BalloonManager.h"
#include "ClientSettings.h"
#include "DropRules.h"
#include "ImageBlob.h"
#include "MemberHost.h"
#include "MemberMenuRules.h"
#include "MemberWnd.h"
#include "ResourceText.h"
#include "RoomDialogs.h"
#include "RoomServices.h"
#include "TrackerName.h"
#include "ZuAttributeSet.h"
#include "ZuGroup.h"
#include "ZuNamedAttribute.h"
#include "ZuObjectAddress.h"
#include "ZuPerson.h"
#include "ZuPlace.h"
#include "ZuResourceIds.h"

namespace {

// These ids tie the two halves together: PrepareMenu changes or appends items under them and
// OnCommand gets them back. First to last seat is a run of twenty, 32644 to 32663, the same range
// SeatForCommand turns into seats 1 to 20.
enum : UINT {
    kCmdIdentity = 32801,
    kCmdInstantMessage = 32783,
    kCmdAlert = 32784,
    kCmdMail = 32785,
    kCmdCall = 32831,
    kCmdIgnore = 32809,
    kCmdRetrievePicture = 32781,
    kCmdEjectFromGroup = 32820,
    kCmdSendFile = 32858,
    kCmdAddToPingwell = 32898,
    kCmdWarn = 32816,
    kCmdGag = 32813,
    kCmdBan = 32815,
    kCmdEjectFromCommunity = 32811,
    kCmdEjectFromRoom = 32819,
    kCmdInviteToStage = 32834,
    kCmdParticipate = 32860,
    kCmdEnterLeaveRoom = 32782,
    kCmdGuideTour = 32789,
    kCmdStartGame = 32833,
    kCmdEditIdentity = 32775,
    kCmdMoodNormal = 32793,
    kCmdMoodHappy = 32794,
    kCmdMoodAngry = 32806,
    kCmdMoodSad = 32807,
    kCmdFlipHorizontal = 32861,
    kCmdFlipVertical = 32862,
    kCmdJoinTour = 32795,
    kCmdJoinGame = 126,
    kCmdGameDetails = 32638,
    kCmdJoinGameAs = 32669,
    kCmdFirstSeat = 32644,
    kCmdLastSeat = 32663,
};

// Both attributes are set on the local person as text: the mirroring by ToggleFlip, the mood
// picture's number by SetMood.
const std::uint16_t kAttributeMirror = 30;
const std::uint16_t kAttributeMood = 31;


CString Text(UINT id) { return LoadText(id); }

// A removed item is deleted from the menu, so later changes by its id find nothing to act on.
void SetItem(CMenu* menu, UINT id, int state) {
    if (state == kItemRemoved)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    else
        menu->EnableMenuItem(id, MF_BYCOMMAND | (state == kItemEnabled ? MF_ENABLED : MF_GRAYED));
}

// ModifyMenu replaces an item's flags together with its text, so the grayed and checked bits are
// read first and passed back in. Otherwise a new text would enable and uncheck the item.
void SetItemText(CMenu* menu, UINT id, const char* text) {
    UINT state = menu->GetMenuState(id, MF_BYCOMMAND);
    // GetMenuState gives -1 for an item the menu does not have; its bits must not be taken for
    // flags.
    if (state == (UINT)-1) return;
    menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), id, text);
}

bool Connected() { return RoomConnected(); }

// The subtype is the low seven bits of the type: 0x92 gives 0x12, which is 18. No person gives 0,
// which is not a staff subtype.
int Subtype(const ZuObject* person) { return person ? (int)(person->GetType() & 0x7f) : 0; }

// The result points into the attribute itself, so it has to be used before that attribute is
// changed or removed. It is null when the object, its body or the attribute is absent.
const std::string* AttributeText(const ZuObject* object, std::uint16_t id) {
    ZuAttributeSet* body = object ? object->GetBody() : nullptr;
    ZuNamedAttribute* attribute = body ? body->FindAttribute(id) : nullptr;
    return attribute ? &attribute->GetText() : nullptr;
}

// Pending means the body announces shared data but does not hold it yet. An object that offers
// none is not pending.
bool PicturePending(const ZuObject* object) {
    ZuAttributeSet* body = object ? object->GetBody() : nullptr;
    return body && body->HasSharedData() && !body->GetSharedData();
}

}  // namespace

// -- the Person menu -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPresenceWnd, CMemberWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDown)
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int CPresenceWnd::OnCreate(LPCREATESTRUCT cs) {
    // A result of -1 means the window was not created, and no drop target is registered for it.
    // OnDropFiles reads the setting again, so switching it off later still stops files.
    int result = CMemberWnd::OnCreate(cs);
    // Files come as a real drag's data, never as a handle a message names.
    if (result != -1 && !IsMyselfWnd() && MemberSettings().m_enableSendingFiles)
        m_fileDrop.Register(m_hWnd, [this](HDROP drop) { OnDropFiles(drop); });
    return result;
}

void CPresenceWnd::OnDestroy() {
    // The drop target's callback holds this window's pointer, so it is withdrawn before the base
    // class takes the window down.
    m_fileDrop.Revoke();
    CMemberWnd::OnDestroy();
}

// Gathers the facts into a PersonMenuInput, lets DecidePersonMenu judge them and carries the
// result over to the menu. If place, member or local user is missing, the menu stays as it came.
void CPresenceWnd::PrepareMenu(CMenu* menu, int x, int y) {
    CRoomPlace* place = RoomPlace();
    CRoomMyself* myself = RoomMyself();
    ZuPerson* person = PersonObject();
    if (!place || !person || !myself) return;
    ZuPerson* me = myself->AsZuPerson();
    PersonMenuInput in;
    in.auditorium = place->IsAuditorium();
    // A member whose parent is the open area counts as on stage; the rules use this together with
    // the auditorium flag, so in an ordinary room it changes nothing.
    in.personOnStage = person->GetParent() == place->OpenArea();
    in.personInSeatRow = m_person->IsInAuditorium();
    in.personInChatRoom = m_person->IsInChatRoom();
    in.connected = place->IsSignedOn();
    in.localInChatRoom = myself->IsInChatRoom();
    in.ignored = IsIgnoredMember(person);
    CRoomGroup* myGroup = myself->GetRoomGroup();
    // The tour test leaves games out, so leading a game does not set both flags. They need to stay
    // apart because the eject item's text depends on which one holds.
    in.localLeadsTour = myGroup && myGroup->IsTour() && !myGroup->IsGame() && me->IsLeader();
    in.localLeadsGame = myGroup && myGroup->IsGame() && me->IsLeader();
    in.personInLocalGroup = myGroup && person->GetParent() == myGroup->AsZuGroup();
    CRoomServices* services = RoomServices();
    // Without room services the conference and participation flags are both false, which grays
    // Call and Participate where they are shown.
    in.conferenceConnected = services && services->IsConferenceConnected();
    in.sendingFilesSetting = MemberSettings().m_enableSendingFiles != 0;
    in.sendingFilesEdition = RoomEditionSwitch("GetSendFile", 1) != 0;
    in.sendFileDialogOpen = IsSendFileDialogOpen();
    in.picturePending = PicturePending(person);
    in.participationOpen = services && services->IsParticipationOpen();
    in.localSubtype = Subtype(me);
    in.personSubtype = Subtype(person);
    in.personMaySend = person->GetOptions().MaySend();
    in.personMayChangeData = person->GetOptions().MayChangeData();
    PersonMenuState s = DecidePersonMenu(in);
    SetItem(menu, kCmdRetrievePicture, s.retrievePicture);
    SetItem(menu, kCmdInstantMessage, s.instantMessage);
    SetItem(menu, kCmdAlert, s.alert);
    SetItem(menu, kCmdCall, s.call);
    SetItem(menu, kCmdIgnore, s.ignore);
    if (s.ignore != kItemRemoved) menu->CheckMenuItem(kCmdIgnore, MF_BYCOMMAND | (s.ignoreChecked ? MF_CHECKED : 0));
    if (s.eject != kItemRemoved) SetItemText(menu, kCmdEjectFromGroup, Text(s.ejectText));
    SetItem(menu, kCmdEjectFromGroup, s.eject);
    SetItem(menu, kCmdSendFile, s.sendFile);
    // From here on items are appended instead of changed. Running this twice on the same menu
    // would therefore show them twice.
    if (s.participate != kItemRemoved)
        menu->AppendMenu(MF_STRING | (s.participate == kItemEnabled ? 0 : MF_GRAYED), kCmdParticipate,
                         Text(IDS_PARTICIPATE));
    if (s.staffItems) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdWarn, Text(IDS_WARN));
        menu->AppendMenu(MF_STRING | (s.gag == kItemEnabled ? 0 : MF_GRAYED), kCmdGag, Text(IDS_GAG));
        menu->AppendMenu(MF_STRING | (s.ban == kItemEnabled ? 0 : MF_GRAYED), kCmdBan, Text(IDS_BAN_AVATAR));
        if (s.ejectFromRoom != kItemRemoved)
            menu->AppendMenu(MF_STRING | (s.ejectFromRoom == kItemEnabled ? 0 : MF_GRAYED), kCmdEjectFromRoom,
                             Text(s.ejectFromRoomText));
        if (s.ejectFromCommunity != kItemRemoved)
            menu->AppendMenu(MF_STRING, kCmdEjectFromCommunity, Text(IDS_EJECT_FROM_COMMUNITY));
    }
    if (s.inviteToStage != kItemRemoved) menu->AppendMenu(MF_STRING, kCmdInviteToStage, Text(s.inviteText));
}

BOOL CPresenceWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A window waiting to be disposed of swallows its commands, before its member is looked at.
    if (m_disposePending) return TRUE;
    ZuPerson* person = PersonObject();
    if (!person) return CMemberWnd::OnCommand(wParam, lParam);
    switch (id) {
    case kCmdIdentity: OnIdentity(); return TRUE;
    case kCmdInstantMessage:
        OpenInstantMessage(person);
        return TRUE;
    case kCmdAlert: OnAlert(); return TRUE;
    case kCmdMail: {
        // The cast gives null for a body of another kind, and the link then opens as a bare
        // "mailto:" with no address.
        ZuPersonAttributeSet* texts = dynamic_cast<ZuPersonAttributeSet*>(person->GetBody());
        if (CRoomPlace* place = RoomPlace()) place->OpenMemberLink("mailto:" + (texts ? texts->GetEmail() : std::string()));
        return TRUE;
    }
    case kCmdCall:
        if (CRoomServices* services = RoomServices()) services->CallMember(person);
        return TRUE;
    case kCmdIgnore: OnIgnore(); return TRUE;
    case kCmdEjectFromGroup: OnEjectFromGroup(); return TRUE;
    case kCmdSendFile:
        OpenSendFile(person, std::string());
        return TRUE;
    case kCmdAddToPingwell: OnAddToPingwell(); return TRUE;
    // These four share one handler, which tells them apart by the command id.
    case kCmdWarn:
    case kCmdGag:
    case kCmdBan:
    case kCmdEjectFromCommunity: OnModeration(id); return TRUE;
    case kCmdEjectFromRoom: OnEjectFromRoom(); return TRUE;
    case kCmdInviteToStage: OnInviteToStage(); return TRUE;
    case kCmdParticipate:
        if (CRoomServices* services = RoomServices()) services->Participate();
        return TRUE;
    default: return CMemberWnd::OnCommand(wParam, lParam);
    }
}

void CPresenceWnd::OnIdentity() {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    if (!person) return;
    // The place may be missing here; the card still opens, with the member shown as not on stage.
    const bool onStage = place && place->IsAuditorium() && person->GetParent() == place->OpenArea();
    OpenIdentityCard(person->GetId(), MemberDisplayName(person), IsIgnoredMember(person) ? 1 : 0, onStage ? 1 : 0);
}

void CPresenceWnd::OnAlert() {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    // The library refuses without a local person, outside a place or the
    // local person's area; a forbidding option comes back as refusal 8.
    if (!person || !place || !RoomMyself()) return;
    person->Attention();
}

void CPresenceWnd::OnIgnore() {
    ZuPerson* person = PersonObject();
    if (!person) return;
    // The command is a toggle: the new mark is the opposite of the present one. An identity card
    // gets the same value, so that card and people list do not disagree.
    const bool ignored = !IsIgnoredMember(person);
    ZuMemberHost()->SetIgnored(person, ignored);
    UpdateIdentityCardIgnore(person->GetId(), person->GetBodyName(), ignored ? 1 : 0);
    Invalidate(TRUE);
}

void CPresenceWnd::OnEjectFromGroup() {
    ZuPerson* person = PersonObject();
    if (person) person->MoveMember(GetPlacePosition());
}

void CPresenceWnd::OnEjectFromRoom() {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    CRoomMyself* myself = RoomMyself();
    if (!person || !place) return;
    person->SendToOpenArea();
    const int subtype = Subtype(myself ? myself->AsZuPerson() : nullptr);
    // In an auditorium, stage staff also send the request that OnInviteToStage uses for someone
    // already in the open area. Others just send the member to the open area.
    if ((subtype == 17 || subtype == 18) && place->IsAuditorium())
        place->AsClientPlace()->RequestAddressed2(1, place->OpenArea()->GetId(), ZuObjectAddress(*person, true));
}

// The dialogs here run their own message loop, and the member, the place or this window can go in
// the meantime. So after each dialog IsClosing is tested and the pointers that are still needed
// are fetched again.
void CPresenceWnd::OnModeration(UINT command) {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    if (!person || !place) return;
    ZuObjectAddress address(*person, true);
    if (command == kCmdWarn) {
        std::string text;
        // The test for closing has to come second, because it is the dialog before it that gives
        // the window time to close.
        if (!AskHostWarning(this, std::string(Text(246)), person->GetId(), &text) || IsClosing()) return;
        // The place may have gone while the dialog ran.
        if ((place = RoomPlace()) != nullptr) place->AsClientPlace()->SendWarning(1, address, text, std::string());
        return;
    }
    // The number matches the request sent at the end: 1 goes with SendModeration1, 2 with
    // SendModeration2 and 0 with SendModeration0.
    const int kind = command == kCmdGag ? 1 : command == kCmdBan ? 2 : 0;
    // A member of community 1 can only be moderated for good, which is sent as 0.
    const bool permanent = person->GetCommunity() == 1;
    std::uint32_t minutes = 0;
    if (!AskDuration(this, kind, permanent, &minutes) || IsClosing()) return;
    // The window may have lost its member or the place while the dialog ran.
    person = PersonObject();
    place = RoomPlace();
    if (!person || !place) return;
    ZuClientPlace* requests = place->AsClientPlace();
    CRoomMyself* myself = RoomMyself();
    // BanDurationToSend takes an int, so larger values are held at its maximum; 0x80000000 would
    // otherwise turn negative and slip under the limit check.
    const int duration = minutes > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)minutes;
    // Gag and community eject send the minutes as entered. The ban's value goes through
    // BanDurationToSend, which depends on the local user's subtype. All three send 0 for a
    // permanent one.
    if (command == kCmdGag)
        requests->SendModeration1(1, address, permanent ? 0u : minutes, std::string());
    else if (command == kCmdBan)
        requests->SendModeration2(
            1, address,
            (std::uint32_t)BanDurationToSend(duration, permanent, Subtype(myself ? myself->AsZuPerson() : nullptr)),
            std::string());
    else
        requests->SendModeration0(1, address, permanent ? 0u : minutes, std::string());
}

// One command works both ways, matching the two texts its menu item can have. A member in the open
// area who is not stage staff gets the first request and nothing more; others get an invitation.
void CPresenceWnd::OnInviteToStage() {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    if (!person || !place) return;
    ZuClientPlace* requests = place->AsClientPlace();
    ZuObjectAddress address(*person, true);
    const int subtype = Subtype(person);
    if (person->GetParent() == place->OpenArea() && subtype != 17 && subtype != 18) {
        requests->RequestAddressed2(1, place->OpenArea()->GetId(), address);
        return;
    }
    // The invitation has two parts, the addressed request for the open area and then a whisper to
    // the invited member.
    requests->RequestAddressed(1, place->OpenArea()->GetId(), address);
    const unsigned char invite[2] = {4, 3};
    TmyOctets payload;
    payload.Assign(2, invite);
    place->Whisper(place->MemberOf(person), requests->GetBodyName(), payload);
}

void CPresenceWnd::OnAddToPingwell() {
    ZuPerson* person = PersonObject();
    if (!person) return;
    SendNameToTracker(MemberDisplayName(person));
}

void SendNameToTracker(const std::string& name) {
    // A false result means the name did not reach the tracker, and the user is told so.
    if (!ZuSendNameToTracker(name)) ZuShowTextMessage(0, kZuTrackerMissing);
}

// Gives the message id of the first reason that applies, or 0 when a file may be sent. The order
// decides which reason the user sees: a member who is ignored and on stage is reported as ignored.
UINT CPresenceWnd::CheckFileDrop() const {
    ZuPerson* person = PersonObject();
    CRoomPlace* place = RoomPlace();
    if (!person) return IDS_SEND_FILE;
    if (IsIgnoredMember(person)) return IDS_YOU_CAN_NOT_SEND_A;
    if (IsSendFileDialogOpen()) return IDS_A_SEND_FILE_DIALOG_IS;
    if (place && place->IsAuditorium() && person->GetParent() == place->OpenArea()) return IDS_YOU_CAN_NOT_SEND_FILES;
    return 0;
}

// The member and the setting are checked again at the time of the drop, since either may have
// changed after the window registered. Of several files dropped together, the first is taken.
void CPresenceWnd::OnDropFiles(HDROP drop) {
    ZuPerson* person = PersonObject();
    if (!person || IsMyselfWnd() || !MemberSettings().m_enableSendingFiles) return;
    std::string name = MemberDisplayName(person);
    UINT refusal = CheckFileDrop();
    if (refusal) {
        // The text for an ignored member has a place for the name; the other refusals are shown
        // without one.
        if (refusal == IDS_YOU_CAN_NOT_SEND_A)
            ZuShowMessage(IDS_SEND_FILE, refusal, name.c_str());
        else
            ZuShowMessage(IDS_SEND_FILE, refusal);
        return;
    }
    // A path longer than the limit is refused rather than cut: a cut path
    // can name another file, which would then go to the peer.
    UINT length = ::DragQueryFileA(drop, 0, nullptr, 0);
    // With a null buffer DragQueryFile gives the length without the terminator. A length of 0
    // means there is no path, and that ends without a message.
    if (!IsDroppedPathSendable(length)) {
        if (length) ZuShowTextMessage(0, "This file's path is too long to send.");
        return;
    }
    // The extra byte holds the terminator, so a path of exactly 120 characters arrives whole.
    char path[kDroppedPathLimit + 1] = {};
    ::DragQueryFileA(drop, 0, path, sizeof path);
    OpenSendFile(person, path);
}

// A press of the left, middle or right button takes the balloon away before the press is handled
// further.
void CPresenceWnd::OnLButtonDown(UINT flags, CPoint point) {
    RemoveBalloon();
    CZuWnd::OnLButtonDown(flags, point);
}

LRESULT CPresenceWnd::OnMButtonDown(WPARAM, LPARAM) {
    RemoveBalloon();
    return Default();
}

void CPresenceWnd::OnRButtonDown(UINT flags, CPoint point) {
    RemoveBalloon();
    CZuWnd::OnRButtonDown(flags, point);
}

// A double-click opens the identity card just as the menu command does; CMyselfWnd replaces this
// for the user's own window.
void CPresenceWnd::OnLButtonDblClk(UINT flags, CPoint point) { OnIdentity(); }

void CMemberWnd::PopupMenuEnded() {
    // Without this, a menu closed with no choice made would leave the note from NoteGroupMenuShown
    // behind for a later command.
    if (CMemberHost* host = ZuMemberHost()) host->GroupMenuLoopEnded();
}

// -- the Myself menu ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMyselfWnd, CPresenceWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

int CMyselfWnd::OnCreate(LPCREATESTRUCT cs) { return CMemberWnd::OnCreate(cs); }

// On the user's own window a double-click edits the identity instead of opening the card.
void CMyselfWnd::OnLButtonDblClk(UINT flags, CPoint point) { ZuMemberHost()->RunMainCommand(kCmdEditIdentity); }

// Works like the Person menu: facts in, DecideMyselfMenu, then the result is applied. Room, tour
// and game items are renamed in place, while flips and moods are appended when the rules offer
// them.
void CMyselfWnd::PrepareMenu(CMenu* menu, int x, int y) {
    CRoomPlace* place = RoomPlace();
    CRoomMyself* myself = RoomMyself();
    if (!place || !myself) return;
    ZuPerson* me = myself->AsZuPerson();
    CRoomGroup* group = myself->GetRoomGroup();
    CRoomGame* game = group ? group->GetRoomGame() : nullptr;
    MyselfMenuInput in;
    in.auditorium = place->IsAuditorium();
    in.inChatRoom = me->GetParent() == place->OpenArea();
    in.inGroup = group != nullptr;
    in.inSeatRow = group && group->IsSeatRow();
    in.inTour = group && group->IsTour() && !group->IsGame();
    in.inGame = group && group->IsGame();
    in.isLeader = me->IsLeader();
    in.frameGame = game && game->IsFrameHead();
    // Without services the state is 0, which the rules treat as not connected.
    in.connectionState = RoomServices() ? RoomServices()->GetConnectionState() : 0;
    in.staff = Subtype(me) >= 16 && Subtype(me) <= 31;
    // On stage and in the chat room are the same test, the open area as parent. The rules read
    // this flag for auditoriums alone.
    in.onStage = in.inChatRoom;
    const CClientSettings& settings = MemberSettings();
    in.moodChoice = settings.HasMoodChoice();
    in.avatarService = RoomEditionSwitch("IsUseAvatarService", 0) != 0;
    in.moodPictures[0] = !settings.m_normal.empty();
    in.moodPictures[1] = !settings.m_happy.empty();
    in.moodPictures[2] = !settings.m_angry.empty();
    in.moodPictures[3] = !settings.m_sad.empty();
    in.mood = settings.m_sel;
    MyselfMenuState s = DecideMyselfMenu(in);
    // Records where the user stands as the menu drops. OnCommand below does not compare it, as the
    // tour and game windows do; it passes Guide Tour and Start Game on to the host.
    ZuMemberHost()->NoteGroupMenuShown(CGroupItem::Named);
    SetItemText(menu, kCmdEnterLeaveRoom, Text(s.roomText));
    menu->EnableMenuItem(kCmdEnterLeaveRoom, MF_BYCOMMAND | (s.roomEnabled ? MF_ENABLED : MF_GRAYED));
    SetItemText(menu, kCmdGuideTour, Text(s.tourText));
    menu->EnableMenuItem(kCmdGuideTour, MF_BYCOMMAND | (s.tourEnabled ? MF_ENABLED : MF_GRAYED));
    // Text id 0 means the literal frame text is to be used. The temporary CString lives until the
    // call is over, so the pointer taken from it stays valid.
    SetItemText(menu, kCmdStartGame, s.gameText ? (LPCSTR)Text(s.gameText) : s.gameLiteral.c_str());
    menu->EnableMenuItem(kCmdStartGame, MF_BYCOMMAND | (s.gameEnabled ? MF_ENABLED : MF_GRAYED));
    menu->EnableMenuItem(kCmdEditIdentity, MF_BYCOMMAND | (m_identityLocked ? MF_GRAYED : MF_ENABLED));
    if (s.flips) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdFlipHorizontal, Text(IDS_FLIP_HORIZONTALLY));
        menu->AppendMenu(MF_STRING, kCmdFlipVertical, Text(IDS_FLIP_VERTICALLY));
    }
    if (s.moods) {
        // Both tables follow the order of moodShown, where index i stands for mood i + 1: a
        // checked mood of 2 marks Happy at index 1.
        static const UINT ids[4] = {kCmdMoodNormal, kCmdMoodHappy, kCmdMoodAngry, kCmdMoodSad};
        static const UINT texts[4] = {IDS_NORMAL, IDS_HAPPY, IDS_ANGRY, IDS_SAD};
        menu->AppendMenu(MF_SEPARATOR);
        for (int i = 0; i < 4; ++i)
            if (s.moodShown[i])
                menu->AppendMenu(MF_STRING | (s.checkedMood == i + 1 ? MF_CHECKED : 0), ids[i], Text(texts[i]));
    }
}

BOOL CMyselfWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (m_disposePending) return TRUE;
    switch (id) {
    case kCmdEnterLeaveRoom: ZuMemberHost()->EnterOrLeaveRoom(); return TRUE;
    case kCmdGuideTour:
    case kCmdStartGame:
    case kCmdEditIdentity: ZuMemberHost()->RunMainCommand(id); return TRUE;
    case kCmdMoodNormal: SetMood(1); return TRUE;
    case kCmdMoodHappy: SetMood(2); return TRUE;
    case kCmdMoodAngry: SetMood(3); return TRUE;
    case kCmdMoodSad: SetMood(4); return TRUE;
    case kCmdFlipHorizontal: ToggleFlip(0); return TRUE;
    case kCmdFlipVertical: ToggleFlip(1); return TRUE;
    default: return CMemberWnd::OnCommand(wParam, lParam);
    }
}

// Makes the new mood known first and then loads its picture. Going from mood 1 to 3, setting and
// attribute become 3; if the Angry file cannot be loaded, its path is cleared and 1 is published
// again.
void CMyselfWnd::SetMood(int mood) {
    CRoomMyself* myself = RoomMyself();
    ZuPerson* me = myself ? myself->AsZuPerson() : nullptr;
    if (!me || !me->GetOptions().MayChangeData()) return;
    CClientSettings& settings = MemberSettings();
    const int oldMood = settings.m_sel;
    // Setting, shared attribute and redraw go together here, so the change and its reversal cannot
    // differ in a step.
    auto publish = [&](int which) {
        settings.m_sel = which;
        me->SetAttribute(ZuNamedAttribute(kAttributeMood, std::to_string(MoodPictureForMood(which))));
        Invalidate(TRUE);
    };
    publish(mood);
    // A pointer to the setting itself, so that a path that fails can be cleared in place. Values
    // other than 2, 3 and 4 mean Normal.
    std::string* file = mood == 2 ? &settings.m_happy : mood == 3 ? &settings.m_angry : mood == 4 ? &settings.m_sad
                                                                                                  : &settings.m_normal;
    if (!SetAvatarPicture(*file)) {
        file->clear();
        // The others must not keep the mood that failed.
        publish(oldMood);
    }
}

// An empty file name is not a failure: it sets no picture and returns TRUE. So a mood without a
// file of its own can still be chosen.
BOOL CMyselfWnd::SetAvatarPicture(const std::string& fileName) {
    CRoomMyself* myself = RoomMyself();
    if (!myself) return FALSE;
    ZuPerson* me = myself->AsZuPerson();
    std::unique_ptr<CImageBlob> blob;
    if (!fileName.empty()) {
        blob = LoadImageBlob(fileName.c_str());
        if (blob) blob->Decode();
        // A file that loads but gives no bitmap is refused as well. This happens before SetData,
        // so the picture in use stays.
        if (!blob || !blob->GetDib()) {
            ZuShowMessage(IDS_BLANK, 202, fileName.c_str());
            return FALSE;
        }
    }
    me->SetData(std::move(blob));
    // The mirroring belonged to the former picture; a new one starts unflipped.
    me->RemoveAttribute(kAttributeMirror);
    Invalidate(TRUE);
    return TRUE;
}

void CMyselfWnd::ToggleFlip(int axis) {
    // Axis 0 is the horizontal flip and 1 the vertical one.
    if (axis != 0 && axis != 1) return;
    CRoomMyself* myself = RoomMyself();
    if (!myself) return;
    ZuPerson* me = myself->AsZuPerson();
    // The present text is null for a picture not yet flipped. The new text is worked out before
    // SetAttribute runs, so the pointer into the old attribute is no longer needed when that is
    // replaced.
    me->SetAttribute(ZuNamedAttribute(kAttributeMirror, ToggleMirroring(AttributeText(me, kAttributeMirror), axis)));
    Invalidate(TRUE);
}

// -- the Bus and Game menus ------------------------------------------------------------------------------

namespace {

// How the local user stands to one group at one moment. It is worked out anew for a menu, a
// command or a double-click, and not kept, because it can change while a menu is open.
struct GroupStanding {
    bool inThis = false;
    bool leader = false;
    bool inChatRoom = false;
    bool mayJoin = false;
};

CGroupItem ItemOf(const GroupStanding& g) { return GroupWindowItem(g.inThis, g.leader, g.inChatRoom); }

// Without a local user or a place all flags stay false, so the menus show their join item grayed.
GroupStanding StandingIn(ZuObject* group) {
    GroupStanding g;
    CRoomMyself* myself = RoomMyself();
    CRoomPlace* place = RoomPlace();
    if (!myself || !place) return g;
    const bool leads = myself->AsZuPerson()->IsLeader();
    CRoomGroup* mine = myself->GetRoomGroup();
    g.inThis = mine && mine->AsZuGroup() == group;
    // Leading some other group does not count here.
    g.leader = g.inThis && leads;
    // The group counts as being in the chat room when it lies below the open area in the object
    // tree.
    g.inChatRoom = IsAncestorOf(place->OpenArea(), group);
    // Someone leading a tour or game cannot join another group. A plain member of another tour
    // can, as far as this flag goes; the game window adds a test of its own.
    g.mayJoin = !(leads && mine && (mine->IsTour() || mine->IsGame()));
    return g;
}

}  // namespace

void CTourWnd::PrepareMenu(CMenu* menu, int x, int y) {
    GroupStanding g = StandingIn(m_object);
    // The note is made from the same standing as the texts below, so what the command is later
    // compared with is what the user read.
    ZuMemberHost()->NoteGroupMenuShown(ItemOf(g));
    if (!g.inThis) {
        SetItemText(menu, kCmdJoinTour, Text(IDS_JOIN_TOUR));
        menu->EnableMenuItem(kCmdJoinTour, MF_BYCOMMAND | (Connected() && g.mayJoin ? MF_ENABLED : MF_GRAYED));
    } else if (g.leader) {
        // For the leader the item depends on where the tour is: within the chat room it ends the
        // tour, outside it takes the leader in.
        SetItemText(menu, kCmdJoinTour, Text(g.inChatRoom ? IDS_END_TOUR : IDS_ENTER_ROOM));
        menu->EnableMenuItem(kCmdJoinTour, MF_BYCOMMAND | MF_ENABLED);
    } else {
        SetItemText(menu, kCmdJoinTour, Text(IDS_LEAVE_TOUR));
    }
    menu->EnableMenuItem(kCmdRetrievePicture, MF_BYCOMMAND | (PicturePending(m_object) ? MF_ENABLED : MF_GRAYED));
}

BOOL CTourWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_disposePending) return TRUE;
    if (LOWORD(wParam) != kCmdJoinTour) return CMemberWnd::OnCommand(wParam, lParam);
    CRoomMyself* myself = RoomMyself();
    if (!myself) return TRUE;
    // Only what the item said when the menu dropped, or nothing.
    const CGroupItem item = ItemOf(StandingIn(m_object));
    // If the menu said Join and the user was taken into the tour while it was open, the item is
    // now Leave; the note no longer matches and nothing happens.
    if (!ZuMemberHost()->TakeGroupMenu(kCmdJoinTour, item)) return TRUE;
    switch (item) {
    case CGroupItem::Join: myself->JoinGroup(m_object); break;
    case CGroupItem::Leave: myself->LeaveGroup(); break;
    // Ending is left to the main window's own Guide Tour command.
    case CGroupItem::End: ZuMemberHost()->RunMainCommand(kCmdGuideTour); break;
    case CGroupItem::EnterRoom: ZuMemberHost()->EnterOrLeaveRoom(); break;
    default: break;
    }
    return TRUE;
}

void CTourWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    GroupStanding g = StandingIn(m_object);
    CRoomMyself* myself = RoomMyself();
    // Stricter than the menu: a leader of whatever group is refused, as no menu text has told the
    // user what a join would do.
    if (myself && Connected() && !g.inThis && !myself->AsZuPerson()->IsLeader()) myself->JoinGroup(m_object);
}

void CGameWnd::PrepareMenu(CMenu* menu, int x, int y) {
    // Without a game or its attribute 1 there is nothing to offer, so the menu is emptied.
    // Position 0 is deleted again and again because the remaining items move up.
    if (!m_game || !m_object->GetBody()->FindAttribute(1)) {
        while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
        return;
    }
    GroupStanding g = StandingIn(m_object);
    // Its join item and its seats all do the one thing the standing says.
    ZuMemberHost()->NoteGroupMenuShown(ItemOf(g));
    CRoomMyself* myself = RoomMyself();
    CRoomGroup* mine = myself ? myself->GetRoomGroup() : nullptr;
    // Being in another game rules out joining this one, even as a plain member; mayJoin in the
    // standing covers leaders alone.
    const bool inOtherGame = mine && mine->IsGame() && mine != m_group;
    const bool mayJoin = g.mayJoin && !inOtherGame && Connected();
    CString joinText = Text(IDS_JOIN_GAME);
    // True while the item means joining. Once the user is in this game it means End, Enter Room or
    // Leave, and choosing a seat makes no sense.
    bool joinIsPlain = true;
    if (g.inThis) {
        joinIsPlain = false;
        if (g.leader && g.inChatRoom) {
            joinText = Text(IDS_END_GAME);
            SetItemText(menu, kCmdGameDetails, Text(IDS_SET_GAME_DETAILS));
        } else if (g.leader) {
            joinText = Text(IDS_ENTER_ROOM);
        } else {
            joinText = Text(IDS_LEAVE_GAME);
        }
    }
    if (joinIsPlain) SetItemText(menu, kCmdGameDetails, Text(IDS_SHOW_GAME_DETAILS));
    menu->EnableMenuItem(kCmdRetrievePicture, MF_BYCOMMAND | (PicturePending(m_object) ? MF_ENABLED : MF_GRAYED));
    const int slots = m_game->GetSlotCount();
    // The walk below runs from the last position to the first, so a deletion does not move items
    // still to be looked at.
    if (!joinIsPlain || slots == 0) {
        // The submenu entry and Join Game As go; one plain join item instead.
        for (int pos = (int)menu->GetMenuItemCount() - 1; pos >= 0; --pos)
            if (::GetSubMenu(menu->m_hMenu, pos)) menu->DeleteMenu(pos, MF_BYPOSITION);
        menu->DeleteMenu(kCmdJoinGameAs, MF_BYCOMMAND);
        // Just the join can be grayed; leaving, ending and entering the room stay enabled.
        menu->AppendMenu(MF_STRING | (joinIsPlain && !mayJoin ? MF_GRAYED : 0), kCmdJoinGame, joinText);
        return;
    }
    // The point is in screen coordinates, and 0 means there is no seat under it.
    m_seatUnderMenu = (short)SeatAt(x, y);
    if (m_seatUnderMenu) {
        std::string seatName = m_game->GetSlotName(m_seatUnderMenu);
        // A seat without a name of its own is shown by its number.
        if (seatName.empty()) {
            CString format = Text(IDS_SLOT);
            char buffer[64];
            wsprintfA(buffer, (LPCSTR)format, m_seatUnderMenu);
            seatName = buffer;
        }
        std::string text = std::string(Text(IDS_SIT_HERE)) + "(" + seatName + ")";
        SetItemText(menu, kCmdJoinGameAs, text.c_str());
        menu->EnableMenuItem(kCmdJoinGameAs,
                             MF_BYCOMMAND | (mayJoin && IsSeatFree(m_seatUnderMenu) ? MF_ENABLED : MF_GRAYED));
    } else {
        SetItemText(menu, kCmdJoinGameAs, "Sit Here");
        menu->EnableMenuItem(kCmdJoinGameAs, MF_BYCOMMAND | MF_GRAYED);
    }
    // The seat list hangs below an entry that has no command id, so it is found by looking for the
    // items with a submenu.
    for (int pos = 0; pos < (int)menu->GetMenuItemCount(); ++pos) {
        HMENU sub = ::GetSubMenu(menu->m_hMenu, pos);
        if (!sub) continue;
        CMenu* seats = CMenu::FromHandle(sub);
        bool any = false;
        // With six slots, seats 7 to 20 go, that is ids 32650 to 32663.
        const int shown = GameMenuSlotItems(slots);
        for (int seat = 1; seat <= 20; ++seat) {
            const UINT id = kCmdFirstSeat + seat - 1;
            if (seat > shown) {
                seats->DeleteMenu(id, MF_BYCOMMAND);
                continue;
            }
            std::string name = m_game->GetSlotName(seat);
            // An unnamed seat keeps the text the menu came with.
            if (!name.empty()) SetItemText(seats, id, name.c_str());
            const bool enabled = mayJoin && IsSeatFree(seat);
            any = any || enabled;
            seats->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        }
        // The entry can be opened when at least one seat below it can be taken.
        menu->EnableMenuItem(pos, MF_BYPOSITION | (any ? MF_ENABLED : MF_GRAYED));
    }
}

BOOL CGameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_disposePending) return TRUE;
    const UINT id = LOWORD(wParam);
    if (id == kCmdJoinGame || id == kCmdJoinGameAs || (id >= kCmdFirstSeat && id <= kCmdLastSeat)) {
        // A seat is only ever joined: the seats show only to a user out
        // of this game.
        const bool seat = id != kCmdJoinGame;
        const CGroupItem item = ItemOf(StandingIn(m_object));
        // TakeGroupMenu is asked first, whatever the item. A seat command also needs the standing
        // to be Join, so it cannot turn into leaving or ending the game.
        if (!ZuMemberHost()->TakeGroupMenu(id, item) || (seat && item != CGroupItem::Join)) return TRUE;
        if (id >= kCmdFirstSeat)
            SitOnSeat(id);
        else
            JoinOrLeave(item, id == kCmdJoinGame ? 0 : m_seatUnderMenu);
    } else if (id == kCmdGameDetails) {
        ZuGroup* game = m_game ? m_game->AsZuGroup() : nullptr;
        GroupStanding g = StandingIn(m_object);
        if (game) ShowGameDetails(game->GetId(), game->GetBodyName(), game->GetCapacity(), g.leader && g.inThis);
    } else {
        return CMemberWnd::OnCommand(wParam, lParam);
    }
    return TRUE;
}

// The seat matters for Join alone; the plain item passes 0, a join with no particular seat.
void CGameWnd::JoinOrLeave(CGroupItem item, int seat) {
    CRoomMyself* myself = RoomMyself();
    if (!myself) return;
    switch (item) {
    case CGroupItem::Join: myself->JoinGroupSlot(m_object, seat); break;
    case CGroupItem::Leave: myself->LeaveGroup(); break;
    // Ending goes through the same main window command that starts a game.
    case CGroupItem::End: ZuMemberHost()->RunMainCommand(kCmdStartGame); break;
    case CGroupItem::EnterRoom: ZuMemberHost()->EnterOrLeaveRoom(); break;
    default: break;
    }
}

// Joins directly, with no menu, so users already in this or another game and leaders of whatever
// group are turned away. A game without slots is joined as a whole; otherwise the click must hit a
// seat.
void CGameWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CRoomMyself* myself = RoomMyself();
    if (!myself || !m_game || !Connected()) return;
    GroupStanding g = StandingIn(m_object);
    CRoomGroup* mine = myself->GetRoomGroup();
    if (g.inThis || myself->AsZuPerson()->IsLeader() || (mine && mine->IsGame())) return;
    if (m_game->GetSlotCount() == 0) {
        myself->JoinGroupSlot(m_object, 0);
        return;
    }
    // The mouse message gives client coordinates, but SeatAt works on screen coordinates, as in
    // PrepareMenu.
    POINT screen = {point.x, point.y};
    ClientToScreen(&screen);
    const int seat = SeatAt(screen.x, screen.y);
    const std::string* a8 = AttributeText(m_object, 8);
    // A click beside the seats gives 0 and joins nothing. A missing attribute 8 counts the same as
    // a value other than "Y".
    if (seat > 0) myself->JoinGroupSlot(m_object, DecideDropSeat(a8 && *a8 == "Y", seat));
}
