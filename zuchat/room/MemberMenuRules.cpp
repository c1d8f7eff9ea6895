/*
 * Turns plain facts about a member, the local user and the room into menu item states, text ids
 * and command values. The two menu deciders start from the defaults of their result struct and
 * override what the situation calls for, so an untouched field keeps its default. Nothing is
 * stored between calls.
 */
#include "MemberMenuRules.h"

bool IsStaffSubtype(int subtype) { return subtype >= 16 && subtype <= 31; }

int BanDurationToSend(int duration, bool permanent, int localSubtype) {
    if (permanent) return 0;
    // 24 gives 1440 and passes unchanged; 25 gives 1500 and goes as 24. The product is formed in
    // long long because a duration near the int limit would overflow.
    if (localSubtype != 16 && localSubtype != 18 && (long long)duration * 60 > 1440) return 24;
    return duration;
}

PersonMenuState DecidePersonMenu(const PersonMenuInput& in) {
    PersonMenuState s;
    s.retrievePicture = in.picturePending ? kItemEnabled : kItemGrayed;
    if (in.auditorium && in.personOnStage) {
        s.instantMessage = s.alert = s.ignore = s.eject = s.call = s.sendFile = kItemRemoved;
        s.participate = in.participationOpen ? kItemEnabled : kItemGrayed;
    } else {
        s.alert = in.connected && in.localInChatRoom ? kItemEnabled : kItemGrayed;
        s.ignoreChecked = in.ignored;
        s.ejectText = in.localLeadsGame ? 451 : 450;
        s.eject = (in.localLeadsTour || in.localLeadsGame) && in.personInLocalGroup ? kItemEnabled : kItemGrayed;
        s.call = in.conferenceConnected ? kItemEnabled : kItemGrayed;
        if (!in.sendingFilesSetting)
            s.sendFile = kItemRemoved;
        else
            s.sendFile = in.ignored || in.sendFileDialogOpen ? kItemGrayed : kItemEnabled;
    }
    if (IsStaffSubtype(in.localSubtype)) {
        s.staffItems = true;
        s.gag = in.personMaySend ? kItemEnabled : kItemGrayed;
        s.ban = in.personMayChangeData ? kItemEnabled : kItemGrayed;
        if (in.personInChatRoom || in.personInSeatRow) {
            s.ejectFromRoomText = in.localSubtype == 17 || in.localSubtype == 18 ? 454 : 437;
            s.ejectFromRoom = kItemEnabled;
        }
        if (in.localSubtype == 16 || in.localSubtype == 18) s.ejectFromCommunity = kItemEnabled;
    }
    // Staff of subtype 17 or 18 are not offered as someone to bring on stage or take off it.
    if ((in.localSubtype == 17 || in.localSubtype == 18) && in.auditorium && in.personSubtype != 17 &&
        in.personSubtype != 18) {
        s.inviteToStage = kItemEnabled;
        s.inviteText = in.personOnStage ? 452 : 453;
    }
    // This comes last so that it overrides both branches above, whatever the user's own setting
    // says.
    if (!in.sendingFilesEdition) s.sendFile = kItemRemoved;
    return s;
}

MyselfMenuState DecideMyselfMenu(const MyselfMenuInput& in) {
    MyselfMenuState s;
    bool connected = in.connectionState == 1 || in.connectionState == 2;
    if (in.auditorium)
        s.roomText = in.inChatRoom ? 392 : 393;
    else
        s.roomText = in.inChatRoom ? 394 : 395;
    s.roomEnabled = connected && !(in.auditorium && !in.staff && !in.onStage);
    // From here on the flag also asks for a chat room or group. The room item is decided above it,
    // since a user who is in neither must still be able to enter.
    connected = connected && (in.inChatRoom || in.inGroup);
    if (in.inSeatRow)
        s.tourText = 400;
    else if (in.inTour)
        s.tourText = in.isLeader ? 401 : 402;
    else
        s.tourText = 399;
    s.tourEnabled = connected && !in.inGame && (in.inSeatRow || in.inTour || !in.auditorium);
    if (in.inGame && in.frameGame) {
        s.gameText = 0;
        s.gameLiteral = in.isLeader ? "&End Frame" : "&Leave Frame";
    } else if (in.inGame) {
        s.gameText = in.isLeader ? 397 : 398;
    }
    s.gameEnabled = connected && !in.inTour && !in.auditorium;
    if (in.inChatRoom || in.inSeatRow) {
        s.flips = true;
        if (in.moodChoice && !in.avatarService) {
            s.moods = true;
            // Without a Normal picture all moods are offered; with one, just those that have their
            // own. Normal itself is shown by default.
            const bool normalEmpty = !in.moodPictures[0];
            for (int i = 1; i < 4; ++i) s.moodShown[i] = in.moodPictures[i] || normalEmpty;
            s.checkedMood = in.mood;
        }
    }
    return s;
}

int GameMenuSlotItems(int slotCount) {
    if (slotCount < 0) return 0;
    return slotCount > 20 ? 20 : slotCount;
}

int SeatForCommand(unsigned id) { return id >= 32644 && id <= 32663 ? (int)(id - 32643) : 0; }

bool IsDroppedPathSendable(std::size_t length) { return length > 0 && length <= kDroppedPathLimit; }
