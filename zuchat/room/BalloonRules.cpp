/*
 * Holds the balloons' arithmetic: how long they stay, how text wraps, which side of the avatar
 * they take, and how tail and animation run. Sides are numbered 0 to 3, where odd means right of
 * the avatar and 2 or more means below it. Nothing is remembered between calls; StepAnimation and
 * AnimationWantsSound record progress in the BalloonAnimation passed in.
 */
#include "BalloonRules.h"

#include <algorithm>

// At 200 ms a tick these are 3, 15 and 4.6 seconds.
int BalloonDurationTicks(int balloonTime) {
    if (balloonTime == 0) return 15;
    if (balloonTime == 2) return 75;
    return 23;
}

int BalloonLifetimeTicks(int baseTicks, std::size_t textLength) {
    if (textLength == 0) return baseTicks;
    // Text adds up to one more base time, reached at 100 characters: base 23 with 50 characters
    // gives 23 + 11 = 34 ticks.
    return baseTicks + baseTicks * (int)std::min<std::size_t>(textLength, 100) / 100;
}

std::string WrapBalloonText(const std::string& text) {
    std::string out = text;
    // Lines aim at a quarter of the text but at least 20 characters: 200 characters give a width
    // of 50, 60 give 20.
    const std::size_t width = std::max<std::size_t>(text.size() / 4, 20);
    std::size_t lineStart = 0;
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            lineStart = i + 1;
            lastBlank = std::string::npos;
            continue;
        }
        if (out[i] == ' ') lastBlank = i;
        // Breaks replace a blank, so the length stays the same and a long word is never cut.
        if (i - lineStart >= width && lastBlank != std::string::npos && lastBlank >= lineStart) {
            out[lastBlank] = '\n';
            lineStart = i + 1;
            lastBlank = std::string::npos;
        }
    }
    return out;
}

// Yields at least one line: empty text gives one empty line, and a trailing newline adds an empty
// one.
std::vector<std::string> SplitBalloonLines(const std::string& wrapped) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = wrapped.find('\n', start);
        lines.push_back(wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

int ChooseBalloonSide(const RoomRect& scene, const RoomRect& avatar, const std::vector<RoomRect>& others) {
    RoomRect free = scene;
    for (const RoomRect& b : others) {
        // Each other balloon trims the free area on the sides where it reaches past the avatar,
        // even if it lies at a different height.
        if (b.left > avatar.left && b.left < free.right) free.right = b.left;
        if (b.right < avatar.right && b.right > free.left) free.left = b.right;
        if (b.bottom < avatar.bottom && b.bottom > free.top) free.top = b.bottom;
        if (b.top > avatar.top && b.top < free.bottom) free.bottom = b.top;
    }
    int roomLeft = avatar.left - free.left, roomRight = free.right - avatar.right;
    int roomAbove = avatar.top - free.top, roomBelow = free.bottom - avatar.bottom;
    int side = roomLeft < roomRight ? 1 : 0;
    // Above is kept whenever more than 100 pixels are free there. With 50 above and 250 below,
    // side 1 becomes 3.
    if (roomAbove <= 100 && roomAbove < roomBelow) side += 2;
    return side;
}

// The balloon overlaps the avatar by 20 pixels across and 7 down. On side 0, an avatar at left 100
// and a width of 80 give x 40, so the balloon ends at 120.
RoomPoint BalloonCorner(int side, const RoomRect& avatar, int width, int height) {
    switch (side) {
    case 0: return {avatar.left + 20 - width, avatar.top + 7 - height};
    case 1: return {avatar.right - 20, avatar.top + 7 - height};
    case 2: return {avatar.left + 20 - width, avatar.bottom - 7};
    default: return {avatar.right - 20, avatar.bottom - 7};
    }
}

// Right and bottom are exclusive, so subtracting 2 lands one pixel inside, just as adding 1 does
// at left and top.
RoomPoint AvatarCornerForSide(int side, const RoomRect& avatar) {
    switch (side) {
    case 0: return {avatar.left + 1, avatar.top + 1};
    case 1: return {avatar.right - 2, avatar.top + 1};
    case 2: return {avatar.left + 1, avatar.bottom - 2};
    default: return {avatar.right - 2, avatar.bottom - 2};
    }
}

bool BalloonFitsScene(const RoomRect& scene, RoomPoint corner, int width, int height) {
    // Touching the right or bottom edge does not count as fitting: in a scene ending at 600, a
    // width of 100 fits at x 499 but not at 500.
    return corner.x >= scene.left && corner.y >= scene.top && corner.x + width < scene.right &&
           corner.y + height < scene.bottom;
}

int PickBalloonSide(int preferred, const bool usable[4], const bool uncovered[4]) {
    if (preferred >= 0 && preferred < 4 && usable[preferred]) return preferred;
    for (int side = 0; side < 4; ++side)
        if (usable[side]) return side;
    // The fallback runs from 3 down to 0, the reverse of the search above.
    for (int side = 3; side >= 0; --side)
        if (uncovered[side]) return side;
    return kBalloonNoRoom;
}

void BalloonTailPolygon(int side, int avatarWidth, int avatarHeight, RoomPoint out[4]) {
    static const RoomPoint base[4] = {{0, 0}, {6, 0}, {18, 12}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        out[i] = base[i];
        // The base shape belongs to side 0 and is mirrored for the rest: on an avatar 100 wide, x
        // 18 becomes 82.
        if (side == 1 || side == 3) out[i].x = avatarWidth - out[i].x;
        if (side == 2 || side == 3) out[i].y = avatarHeight - out[i].y - 1;
    }
}

void BalloonBorderGap(int side, int width, int* from, int* to) {
    if (side == 0 || side == 2) {
        *from = width - 12;
        *to = width - 8;
    } else {
        *from = 8;
        *to = 12;
    }
}

int AnimationFrameCount(int pictureWidth, int frameWidth) {
    if (frameWidth <= 0) return 1;
    return std::max(pictureWidth / frameWidth, 1);
}

bool StepAnimation(BalloonAnimation& a) {
    if (a.flags & BalloonAnimation::Finished) return false;
    const bool loops = (a.flags & BalloonAnimation::Loops) != 0;
    int next = a.frame + ((a.flags & BalloonAnimation::RunningBackwards) ? -1 : 1);
    // Four frames run 0 1 2 3 2 1 0; the last frame is not repeated at the turn.
    if ((a.flags & BalloonAnimation::BackAndForth) && next >= a.frameCount) {
        a.flags |= BalloonAnimation::RunningBackwards;
        next = a.frameCount - 2;
    }
    if (next < 0 && loops) {
        a.flags &= ~BalloonAnimation::RunningBackwards;
        next = a.loopStart;
    }
    if (next >= a.frameCount && loops) next = a.loopStart;
    if (next < 0 || next >= a.frameCount) {
        a.flags |= BalloonAnimation::Finished;
        return false;
    }
    // A loop that returns to the same frame needs no repaint, but it is not finished either.
    if (next == a.frame) return false;
    a.frame = next;
    return true;
}

bool AnimationWantsSound(BalloonAnimation& a) {
    if (!(a.flags & BalloonAnimation::HasSound) || a.frame != a.soundFrame) return false;
    // Without SoundOnce the sound is wanted again each time its frame is checked.
    if ((a.flags & BalloonAnimation::SoundOnce) && (a.flags & BalloonAnimation::SoundPlayed)) return false;
    a.flags |= BalloonAnimation::SoundPlayed;
    return true;
}

int FlashStepState(int step, int count) {
    // A count of 3 gives 1 0 1 0 1 for steps 0 to 4, then -1 from step 5 on.
    if (step >= 2 * count - 1) return -1;
    return step % 2 == 0 ? 1 : 0;
}
