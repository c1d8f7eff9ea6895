#ifndef ZUCHAT_PLACE_RULES_H
#define ZUCHAT_PLACE_RULES_H

// The client place's decisions that need no window: which kind of place a
// type word names, what a lost connection leads to, the line written into
// the room pane on entering a place, where a user without a saved position
// lands, and the texts that hosts and games put into attributes.
#include <cstdint>
#include <string>
#include <vector>

class ZuGroup;
class ZuObject;

// The members of a group as they stand now: events handed to them may
// change the group's list.
std::vector<ZuObject*> MembersOf(const ZuGroup* group);

// -- kinds of place and person ----------------------------------------------
bool IsAuditoriumPlaceType(std::uint32_t type);
bool IsPrivateRoomPlaceType(std::uint32_t type);
bool IsPagePlaceType(std::uint32_t type);
// Hosts and event staff (person subtypes 273 and 274).
bool IsStaffPersonType(std::uint32_t type);

// Group types the client place makes its own kinds for.
enum {
    kGroupTypeTour = 513,
    kGroupTypeOneOnOne = 514,
    kGroupTypeGame = 518,
    kGroupTypeSeatRow = 519,
};

// -- a lost connection --------------------------------------------------------
// What the client does when the connection to the community server ends.
struct CDisconnectOutcome {
    enum Kind {
        Nothing,         // reason 0, or nothing the user needs to hear
        Message,         // message 157/text; no automatic reconnect
        Retry,           // reconnect automatically, else as Message
        Dialog,          // the Server Inaccessible dialog
        Plain,           // message 199/text alone, nothing else
        ClearNickname,   // no sign-on page: the identity's nickname is emptied
    };
    Kind kind = Nothing;
    unsigned textId = 0;      // zures string of the message
    std::uint32_t number = 0; // the number formatted into the text
    // Message without a box (reason 228 without a sign-on page).
    bool show = true;
    // The nickname goes into the text (reason 230, 231).
    bool withNickname = false;
    // After the outcome the sign-on goes on at once (reason 214).
    bool continueSignOn = false;
    // The DDE clients hear of it (with textId, or with the reason for Dialog).
    bool notify = true;
    // Reason 234: the signed-on flag of this sign-on mode is set (0: none).
    int refuseMode = 0;
};

struct CDisconnectContext {
    int reason = 0;
    std::uint32_t detail = 0;
    bool firstInaccessible = true;  // no Server Inaccessible dialog shown yet
    bool hasSignOnPage = false;
    int signOnMode = 1;
};

CDisconnectOutcome DecideDisconnectOutcome(const CDisconnectContext& context);

// -- entering a place ---------------------------------------------------------
// The separator line of the room pane for an entered place that is not a
// private room: "<entered>\"<name>[ <community>]\"   ", or empty for sign-on
// and welcome pages. name is the place name, or the browser's URL when the
// place has none.
std::string PlaceSeparatorText(const std::string& enteredText, const std::string& name, std::uint32_t placeType,
                               std::uint8_t community);

// The landing position of a user without a saved one (first coordinate
// 2000): both coordinates move by 100 times the current second, so that
// such users spread over the room.
void SpreadLandingPosition(int second, int* x, int* y);

// Whether a seat-row list (attribute 22 of an auditorium's open area) names
// the row: the id in decimal with a blank on either side.
bool RowListNamesRow(const std::string& list, std::uint32_t rowId);

// -- games ----------------------------------------------------------------------
// One slot of a game's slot list: x, y, width, height and a label.
struct CSlotAttr {
    int x = 0, y = 0, width = 0, height = 0;
    std::string label;
    // Reads "x,y,width,height,label" up to the first ';' of text; missing
    // numbers read 0.
    explicit CSlotAttr(const std::string& text);
    // Without BigFaces the board is drawn at three quarters: every value
    // scales, the fraction dropped.
    int GetX(bool bigFaces) const { return Scaled(x, bigFaces); }
    int GetY(bool bigFaces) const { return Scaled(y, bigFaces); }
    int GetWidth(bool bigFaces) const { return Scaled(width, bigFaces); }
    int GetHeight(bool bigFaces) const { return Scaled(height, bigFaces); }
    // Strictly inside the slot's edges at the board's current scale.
    bool Contains(int px, int py, bool bigFaces) const;

private:
    static int Scaled(int value, bool bigFaces) { return bigFaces ? value : (int)(value * 0.75); }
};

// The slots of a game from its attribute 3 (';'-separated entries), at most
// min(capacity, 20).
std::vector<CSlotAttr> ParseGameSlots(const std::string& text, unsigned capacity);

// Size of a game window with a picture of the given size: three quarters
// without BigFaces (truncated), then 2 more on each side for the frame.
// Each side of the picture counts up to this many pixels: the picture is
// the server's, and a window as wide as any number it names would cover
// the screen or fail to be made.
enum { kMaxGamePictureSide = 1024 };
int BoundedGamePictureSide(int side);
void GameWindowSizeForPicture(int pictureWidth, int pictureHeight, bool bigFaces, int* width, int* height);

// -- the idle question ------------------------------------------------------------
// What a minute's tick of the idle timer leads to: the question at the
// limit the server gave, the connection closed one tick later. A limit of
// 0 or less is no limit: the user is never asked, never cut off.
enum CIdleTick { kIdleGoOn, kIdleAsk, kIdleClose };
CIdleTick IdleTickAction(int ticks, int limit);

// The frame-head value of a game's attribute 1.
bool IsFrameHeadGame(const std::string& attribute1);

// -- messages -------------------------------------------------------------------
// A server text shown to the user is cut to this many characters.
enum { kServerTextLimit = 1023, kChatLineLimit = 800 };

#endif
