#ifndef ZUCHAT_ROOM_GEOMETRY_H
#define ZUCHAT_ROOM_GEOMETRY_H

// Where avatar windows stand: place units (1/10000 of the avatar area) to
// pixels and back, the rows of a tour bus, the seats of a game and the
// avatar sizes. No windows here, so the host tests every rule.
#include <cstdint>

struct RoomPoint {
    int x = 0;
    int y = 0;
};

struct RoomSize {
    int width = 0;
    int height = 0;
};

// A rectangle as Win32 keeps it: right and bottom lie outside.
struct RoomRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The place view's avatar area: its size and its origin inside the view.
struct RoomArea {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
};

enum { kPlaceUnitsFull = 10000 };

// A pair key to the top-left corner of a window of the given size in the
// place view: rounded, kept inside the area's right and bottom edges (no
// lower clamp), plus the area's origin.
RoomPoint PlaceUnitsToView(std::uint16_t keyX, std::uint16_t keyY, const RoomArea& area, RoomSize window);

// A view point to place units. An empty area gives 0 rather than dividing
// by zero, and the result is kept within 0..10000 before it becomes a
// 16-bit key half, so a point left of or beyond the area cannot wrap round.
void ViewToPlaceUnits(int x, int y, const RoomArea& area, std::uint16_t* keyX, std::uint16_t* keyY);

// A tour member's cell: the guide (key 1) top left, the followers in rows
// of perRow cells of 24 x 32 to its right.
RoomPoint TourMemberPosition(int keyNumber, int perRow);

// The slot a game member's key number stands for: only 1..slotCount name a
// slot; any other key takes the tour layout (0 returned) instead of reading
// a slot that does not exist.
int GameSlotForKey(int keyNumber, int slotCount);
// The slot that sizes a member's window: min(slotCount, key), 0 when none.
int GameSizeSlotForKey(int keyNumber, int slotCount);

// The avatar sizes of the run.
struct AvatarSizes {
    RoomSize large;    // 48 x 64
    RoomSize small;    // 24 x 32, tour members
    RoomSize normal;   // 36 x 48, or 24 x 32 on screens up to 500 pixels high
    RoomSize game;     // 24 x 32 with BigFaces, else 18 x 24
    RoomSize current;  // large with BigFaces, else normal
};
AvatarSizes ComputeAvatarSizes(bool bigFaces, int screenHeight);

// The game window's picture size: the arrived picture's, else attributes 5
// and 6, else 144 x 64; below 2 in either means 150 x 150; each at most 150.
RoomSize GamePictureSize(bool hasPicture, RoomSize picture, bool hasAttributes, RoomSize attributes);
// The game window: 48 x 64 for a one-player game without ViewBigHeads;
// else the picture size + 2 with BigFaces, else three quarters of it.
RoomSize GameWindowSize(RoomSize picture, int capacity, bool viewBigHeads, bool bigFaces);

// Reads a decimal attribute text; fallback when it is not a plain number.
int ParseDecimal(const char* text, int fallback);

#endif
