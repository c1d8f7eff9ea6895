/*
 * Holds the rules for places, disconnects, game windows and idle time as functions that work on
 * the values passed in and keep no state between calls. The largest, DecideDisconnectOutcome,
 * turns a disconnect reason into an outcome built by the small helpers above it. The game slot
 * functions work in full-size coordinates and scale by 0.75 when big faces are off.
 */
#include "PlaceRules.h"

#include <climits>
#include <cstdlib>

#include "TmyList.h"
#include "ZuGroup.h"
#include "ZuObject.h"
#include "ZuObjectType.h"

bool IsAuditoriumPlaceType(std::uint32_t type) { return ZuObject::TypeMask800(type) == 0x801; }

bool IsPrivateRoomPlaceType(std::uint32_t type) { return IsPlaceKind820(type); }

bool IsPagePlaceType(std::uint32_t type) { return IsPlainPlaceType(type); }

bool IsStaffPersonType(std::uint32_t type) {
    std::uint32_t masked = ZuObject::TypeMask100(type);
    return masked == 273 || masked == 274;
}

namespace {

CDisconnectOutcome Make(CDisconnectOutcome::Kind kind, unsigned textId, std::uint32_t number) {
    CDisconnectOutcome outcome;
    outcome.kind = kind;
    outcome.textId = textId;
    outcome.number = number;
    return outcome;
}

CDisconnectOutcome Message(unsigned textId, std::uint32_t number) {
    return Make(CDisconnectOutcome::Message, textId, number);
}

CDisconnectOutcome Retry(unsigned textId, std::uint32_t number) {
    return Make(CDisconnectOutcome::Retry, textId, number);
}

// The Server Inaccessible dialog is offered once per run; after that the
// same reasons reconnect automatically.
CDisconnectOutcome DialogOrRetry(const CDisconnectContext& c, unsigned textId) {
    // The dialog carries the reason and no text; textId serves the retry alone. This function only
    // reads firstInaccessible, so the caller must clear it after the first time.
    if (c.firstInaccessible) return Make(CDisconnectOutcome::Dialog, 0, (std::uint32_t)c.reason);
    return Retry(textId, (std::uint32_t)c.reason);
}

// A sign-on page shows the text; without one the nickname was the problem
// and is forgotten, so that the user is asked for another.
CDisconnectOutcome PlainOrClearNickname(const CDisconnectContext& c, unsigned textId) {
    CDisconnectOutcome outcome = c.hasSignOnPage ? Make(CDisconnectOutcome::Plain, textId, 0)
                                                 : Make(CDisconnectOutcome::ClearNickname, 0, 0);
    // Notification is off in both cases, whether the text is shown or the nickname cleared.
    outcome.notify = false;
    return outcome;
}

}  // namespace

// Maps each reason to one outcome. The number passed along is usually the reason itself; 220 and
// 225 are the exceptions. A reason without a case of its own gets message 181 with its number.
CDisconnectOutcome DecideDisconnectOutcome(const CDisconnectContext& c) {
    const std::uint32_t reason = (std::uint32_t)c.reason;
    switch (c.reason) {
    case 0: {
        CDisconnectOutcome none;
        none.notify = false;
        return none;
    }
    case 203: return Message(129, reason);
    case 204: return Message(134, 204);
    case 205: return Message(130, reason);
    case 206:
    case 210:
    case 218:
    case 222: return DialogOrRetry(c, 135);
    case 207: return Retry(165, reason);
    case 208: return DialogOrRetry(c, 137);
    case 209: return DialogOrRetry(c, 159);
    case 211: return DialogOrRetry(c, 138);
    case 212: return Message(131, reason);
    case 214: {
        CDisconnectOutcome outcome = PlainOrClearNickname(c, 136);
        // Sign-on goes on only in the case where the nickname was cleared.
        outcome.continueSignOn = !c.hasSignOnPage;
        return outcome;
    }
    case 217: return Retry(139, reason);
    // A nonzero detail replaces the reason as the number, and the text changes with it: detail 5
    // gives text 142 with 5, detail 0 gives text 160 with 220.
    case 220: return c.detail != 0 ? Message(142, c.detail) : Message(160, reason);
    case 223: return Message(144, reason);
    case 224:
    case 235: return PlainOrClearNickname(c, 569);
    // Reason 225 is reported under the number 228, with the same text as 228 itself.
    case 225: return Message(134, 228);
    case 226: return PlainOrClearNickname(c, 311);
    case 227: return Retry(133, reason);
    case 228: {
        CDisconnectOutcome outcome = Message(134, 228);
        // Without a sign-on page the reconnects end all the same, silently.
        outcome.show = c.hasSignOnPage;
        return outcome;
    }
    case 229: return Message(61242, reason);
    case 230:
    case 231: {
        CDisconnectOutcome outcome = PlainOrClearNickname(c, 562);
        // Only the Plain outcome has a text for the nickname to go into.
        outcome.withNickname = outcome.kind == CDisconnectOutcome::Plain;
        return outcome;
    }
    case 232: {
        CDisconnectOutcome outcome = Make(CDisconnectOutcome::Plain, 568, 0);
        outcome.notify = false;
        return outcome;
    }
    case 233: return PlainOrClearNickname(c, 566);
    case 234: {
        // Sign-on mode 3 ends without a message or notification; any other mode is handed back in
        // refuseMode.
        if (c.signOnMode == 3) {
            CDisconnectOutcome none;
            none.notify = false;
            return none;
        }
        CDisconnectOutcome outcome = Message(132, reason);
        outcome.refuseMode = c.signOnMode;
        return outcome;
    }
    case 237:
    case 238: return Retry(172, reason);
    case 239: return Message(145, reason);
    case 240:
    case 241:
    case 242:
    case 245: return Retry(175, reason);
    case 243: return Retry(174, reason);
    case 244: return Retry(141, reason);
    default: return Message(181, reason);
    }
}

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lowered(const std::string& text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string PlaceSeparatorText(const std::string& enteredText, const std::string& name, std::uint32_t placeType,
                               std::uint8_t community) {
    std::string lowered = Lowered(name);
    // The words are found anywhere in the name, in any case, and such a place gets no separator.
    if (lowered.find("sign") != std::string::npos || lowered.find("welcome") != std::string::npos)
        return std::string();
    std::string text = enteredText + "\"" + name;
    // The number is added from the second community on: "Lobby" in community 2 reads "Lobby 2"
    // inside the quotes.
    if (IsPlaceKind840(placeType) && community > 1) text += " " + std::to_string((unsigned)community);
    text += "\"   ";
    return text;
}

void SpreadLandingPosition(int second, int* x, int* y) {
    // Only an x of exactly 2000 is spread; second 7 turns 2000 into 2700 and adds 700 to y as
    // well.
    if (*x != 2000) return;
    *x += second * 100;
    *y += second * 100;
}

bool RowListNamesRow(const std::string& list, std::uint32_t rowId) {
    // The blanks on both sides keep row 12 from matching inside 112, so the list needs a blank
    // before its first id and after its last.
    return list.find(" " + std::to_string((unsigned long)rowId) + " ") != std::string::npos;
}

// Reads one entry "x,y,width,height,label" and ignores everything from the first semicolon on.
// "10,20,80,40,Red;5,5" gives the four numbers and the label "Red".
CSlotAttr::CSlotAttr(const std::string& text) {
    std::string entry = text.substr(0, text.find(';'));
    int* numbers[] = {&x, &y, &width, &height};
    std::size_t start = 0;
    for (int* number : numbers) {
        std::size_t comma = entry.find(',', start);
        std::string field = entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A number out of range reads as the nearest int, never as undefined.
        long value = std::strtol(field.c_str(), nullptr, 10);
        *number = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
        // A short entry stops here: "10,20" sets x and y, while width, height and label keep their
        // initial values.
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
    // The label is all that remains, further commas included.
    label = entry.substr(start);
}

// The edges do not count as inside. With x 100 and width 50, px runs from 101 to 149 for big
// faces, and from 76 to 112 otherwise, the scaled edges being 75 and 112.5. The sums are made in
// long long or double, as x + width could overflow an int.
bool CSlotAttr::Contains(int px, int py, bool bigFaces) const {
    if (bigFaces)
        return px > x && (long long)px < (long long)x + width && py > y && (long long)py < (long long)y + height;
    double left = x * 0.75, right = ((double)x + width) * 0.75;
    double top = y * 0.75, bottom = ((double)y + height) * 0.75;
    return px > left && px < right && py > top && py < bottom;
}

std::vector<CSlotAttr> ParseGameSlots(const std::string& text, unsigned capacity) {
    std::vector<CSlotAttr> slots;
    // The smaller of the capacity and 20 bounds the slots, however long the text is.
    unsigned count = capacity < 20 ? capacity : 20;
    std::string rest = text;
    for (unsigned i = 0; i < count && !rest.empty(); ++i) {
        // The whole rest can be passed, since the constructor stops at the first semicolon. An
        // empty entry between two semicolons still makes a slot, which keeps later slots at their
        // index; a semicolon at the end adds none.
        slots.emplace_back(rest);
        std::size_t semicolon = rest.find(';');
        if (semicolon == std::string::npos) break;
        rest.erase(0, semicolon + 1);
    }
    return slots;
}

int BoundedGamePictureSide(int side) {
    return side < 0 ? 0 : side > kMaxGamePictureSide ? kMaxGamePictureSide : side;
}

void GameWindowSizeForPicture(int pictureWidth, int pictureHeight, bool bigFaces, int* width, int* height) {
    *width = BoundedGamePictureSide(pictureWidth);
    *height = BoundedGamePictureSide(pictureHeight);
    // The sides are bounded first, then scaled, and the 2 extra pixels are added unscaled: 200 by
    // 100 becomes 152 by 77.
    if (!bigFaces) {
        *width = (int)(*width * 0.75);
        *height = (int)(*height * 0.75);
    }
    *width += 2;
    *height += 2;
}

// With a limit of 10, tick 10 asks and tick 11 closes. Both are tests for equality, so the caller
// must pass every count in turn; a skipped one loses its action. A limit of zero or less turns the
// idle check off.
CIdleTick IdleTickAction(int ticks, int limit) {
    if (limit <= 0) return kIdleGoOn;
    if (ticks == limit) return kIdleAsk;
    if (ticks == limit + 1) return kIdleClose;
    return kIdleGoOn;
}

bool IsFrameHeadGame(const std::string& attribute1) { return attribute1 == "{ZESTCHAT_FRAME_HEAD}"; }

// Copies the member pointers, so later changes to the group's list do not show in the result. The
// vector does not own the objects or keep them alive. A null group gives an empty vector.
std::vector<ZuObject*> MembersOf(const ZuGroup* group) {
    std::vector<ZuObject*> members;
    if (!group) return members;
    TmyListIter it;
    for (group->GetMembers().Begin(&it); it.Current(); it.Next()) members.push_back(static_cast<ZuObject*>(it.Current()));
    return members;
}
