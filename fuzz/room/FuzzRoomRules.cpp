// Feeds peer-chosen values through the room view's rules: attribute texts
// (mirroring, mood), pair keys and areas, slot counts and key numbers, chat
// text for the balloon wrap, and gesture frame values for the animation.
// Every position must stay in range and every animation frame inside its
// strip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AvatarPictureRules.h"
#include "BalloonRules.h"
#include "RoomGeometry.h"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t Next(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = v << 8;
            if (size) {
                v |= *data++;
                --size;
            }
        }
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r{data, size};
    std::string text30(reinterpret_cast<const char*>(data), size < 4 ? size : 4);
    std::string text31(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
    Mirroring m = ParseMirroring(&text30);
    (void)m;
    std::string toggled = ToggleMirroring(&text30, (int)r.Next(1) % 3);
    if (toggled.size() < 2) abort();
    int mood = MoodPictureFromAttribute(&text31);
    if (mood < 480 || mood > 483) abort();

    RoomArea area{(int)(std::int16_t)r.Next(2), (int)(std::int16_t)r.Next(2), (int)(std::int16_t)r.Next(2),
                  (int)(std::int16_t)r.Next(2)};
    std::uint16_t kx = (std::uint16_t)r.Next(2), ky = (std::uint16_t)r.Next(2);
    RoomPoint p = PlaceUnitsToView(kx, ky, area, RoomSize{36, 48});
    std::uint16_t bx = 0, by = 0;
    ViewToPlaceUnits(p.x, p.y, area, &bx, &by);
    if (bx > kPlaceUnitsFull || by > kPlaceUnitsFull) abort();

    int slots = (int)(std::int8_t)r.Next(1);
    int key = (int)(std::int16_t)r.Next(2);
    int slot = GameSlotForKey(key, slots);
    if (slot != 0 && (slot < 1 || slot > slots)) abort();
    RoomPoint cell = TourMemberPosition(key, (int)(std::int8_t)r.Next(1));
    if (cell.x < 0 || cell.y < 0) abort();

    BalloonAnimation a;
    a.frameCount = AnimationFrameCount((int)r.Next(2), (int)r.Next(2));
    a.loopStart = (int)r.Next(1);
    a.soundFrame = (int)r.Next(1);
    a.flags = (int)(r.Next(1) & 0x1f);
    // A loop start outside the strip ends the animation rather than
    // showing a frame that is not there.
    for (int tick = 0; tick < 300; ++tick) {
        StepAnimation(a);
        AnimationWantsSound(a);
        if (a.frame < 0 || a.frame >= a.frameCount) abort();
    }

    std::string chat(reinterpret_cast<const char*>(r.data), r.size);
    std::string wrapped = WrapBalloonText(chat);
    if (wrapped.size() != chat.size()) abort();
    SplitBalloonLines(wrapped);
    BalloonLifetimeTicks(BalloonDurationTicks((int)size), chat.size());
    return 0;
}
