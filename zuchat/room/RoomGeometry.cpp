/*
 * Plain arithmetic for the room's windows: keys become pixel positions, pixels become keys again,
 * and picture, screen and attribute values become window sizes. Each function works from its
 * arguments alone, so calls may come in any order. Bad input is clamped or answered with a default
 * instead of reported, and callers get no sign of that.
 */
#include "RoomGeometry.h"
#include "PlaceRules.h"

#include <algorithm>
#include <cstdlib>

RoomPoint PlaceUnitsToView(std::uint16_t keyX, std::uint16_t keyY, const RoomArea& area, RoomSize window) {
    RoomPoint p;
    p.x = (int)((double)keyX * area.width / kPlaceUnitsFull + 0.5);
    p.y = (int)((double)keyY * area.height / kPlaceUnitsFull + 0.5);
    // The limit is taken before the origin is added, since it is relative to the area. A window
    // wider than the area gives a negative x: width 100 and window 120 give -20.
    p.x = std::min(p.x, area.width - window.width);
    p.y = std::min(p.y, area.height - window.height);
    p.x += area.originX;
    p.y += area.originY;
    return p;
}

namespace {

std::uint16_t ToUnits(int pixels, int span) {
    if (span <= 0) return 0;
    // The product is formed in 64 bits: 300000 pixels times 10000 would overflow an int.
    long long units = (long long)pixels * kPlaceUnitsFull / span;
    if (units < 0) units = 0;
    if (units > kPlaceUnitsFull) units = kPlaceUnitsFull;
    return (std::uint16_t)units;
}

}  // namespace

void ViewToPlaceUnits(int x, int y, const RoomArea& area, std::uint16_t* keyX, std::uint16_t* keyY) {
    *keyX = ToUnits(x - area.originX, area.width);
    *keyY = ToUnits(y - area.originY, area.height);
}

RoomPoint TourMemberPosition(int keyNumber, int perRow) {
    if (perRow < 1) perRow = 1;
    int i = keyNumber - 1;
    RoomPoint p;
    // With perRow 3, key 5 gives i = 4: x = (3 % 3 + 1) * 24 = 24 and y = 3 / 3 * 32 = 32, right
    // under key 2.
    p.x = i <= 0 ? 0 : ((i - 1) % perRow + 1) * 24;
    p.y = (std::max(i - 1, 0) / perRow) * 32;
    return p;
}

int GameSlotForKey(int keyNumber, int slotCount) {
    return keyNumber >= 1 && keyNumber <= slotCount ? keyNumber : 0;
}

int GameSizeSlotForKey(int keyNumber, int slotCount) {
    if (slotCount <= 0 || keyNumber < 1) return 0;
    return std::min(slotCount, keyNumber);
}

AvatarSizes ComputeAvatarSizes(bool bigFaces, int screenHeight) {
    AvatarSizes s;
    s.large = {48, 64};
    s.small = {24, 32};
    s.normal = screenHeight > 500 ? RoomSize{36, 48} : RoomSize{24, 32};
    s.game = bigFaces ? RoomSize{24, 32} : RoomSize{18, 24};
    s.current = bigFaces ? s.large : s.normal;
    return s;
}

RoomSize GamePictureSize(bool hasPicture, RoomSize picture, bool hasAttributes, RoomSize attributes) {
    RoomSize size = hasPicture ? picture : hasAttributes ? attributes : RoomSize{144, 64};
    if (size.width < 2 || size.height < 2) size = {150, 150};
    size.width = std::min(size.width, 150);
    size.height = std::min(size.height, 150);
    return size;
}

RoomSize GameWindowSize(RoomSize picture, int capacity, bool viewBigHeads, bool bigFaces) {
    if (capacity == 1 && !viewBigHeads) return {48, 64};
    picture = {BoundedGamePictureSide(picture.width), BoundedGamePictureSide(picture.height)};
    if (bigFaces) return {picture.width + 2, picture.height + 2};
    return {(int)(picture.width * 0.75), (int)(picture.height * 0.75)};
}

int ParseDecimal(const char* text, int fallback) {
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // "12px" stops at the p and gives the fallback. A number too long for strtol comes back as the
    // largest or smallest long, which the range test turns away.
    if (*end != '\0' || value < -1000000 || value > 1000000) return fallback;
    return (int)value;
}
