#ifndef ZUCHAT_BALLOON_RULES_H
#define ZUCHAT_BALLOON_RULES_H

// The speech balloons' rules that need no window: how long a balloon
// lives, where its text breaks, on which side of the avatar it goes and
// which animation frame comes next.
#include <string>
#include <vector>

#include "RoomGeometry.h"

enum { kBalloonTickMs = 200, kBalloonMinWidth = 31, kBalloonNoRoom = 9 };

// Base lifetime in ticks from the BalloonTime setting: 0 short (15),
// 2 long (75), anything else medium (23).
int BalloonDurationTicks(int balloonTime);
// Base plus base x min(length, 100) / 100 for a text that is not empty.
int BalloonLifetimeTicks(int baseTicks, std::size_t textLength);

// Line breaks: a newline starts a new line; once a line is at least
// max(length / 4, 20) characters long, the last blank seen in it becomes
// a newline.
std::string WrapBalloonText(const std::string& text);
// The wrapped text's lines.
std::vector<std::string> SplitBalloonLines(const std::string& wrapped);

// The preferred side (0 above left, 1 above right, 2 below left, 3 below
// right) from the free area the other balloons leave.
int ChooseBalloonSide(const RoomRect& scene, const RoomRect& avatar, const std::vector<RoomRect>& others);
// The balloon's top-left corner on a side.
RoomPoint BalloonCorner(int side, const RoomRect& avatar, int width, int height);
// The avatar corner a side's tail joins (moved one pixel inwards).
RoomPoint AvatarCornerForSide(int side, const RoomRect& avatar);
// Whether a balloon at corner lies wholly inside the scene (right and
// bottom strictly inside).
bool BalloonFitsScene(const RoomRect& scene, RoomPoint corner, int width, int height);
// The side used: the preferred one when usable, else the first usable of
// 0..3, else the last of 3..0 whose avatar corner is uncovered, else 9.
int PickBalloonSide(int preferred, const bool usable[4], const bool uncovered[4]);

// The tail polygon in the avatar's client area (four points).
void BalloonTailPolygon(int side, int avatarWidth, int avatarHeight, RoomPoint out[4]);
// The bottom (sides 0, 1) or top (sides 2, 3) edge's gap where the tail
// joins: [from, to).
void BalloonBorderGap(int side, int width, int* from, int* to);

// One gesture animation.
struct BalloonAnimation {
    enum {
        Loops = 1,
        BackAndForth = 2,
        Transparent = 4,
        HasSound = 8,
        SoundOnce = 16,
        RunningBackwards = 0x100,
        Finished = 0x200,
        SoundPlayed = 0x400,
    };
    int flags = 0;
    int frame = 0;
    int frameCount = 1;
    int loopStart = 0;
    int soundFrame = 0;
};
// Frames in a picture strip: width / frame width, 1 when the frame width
// is 0 (at least 1).
int AnimationFrameCount(int pictureWidth, int frameWidth);
// One timer tick; true when the shown frame changed.
bool StepAnimation(BalloonAnimation& a);
// The sound check after a frame is shown: true when the sound is to play.
bool AnimationWantsSound(BalloonAnimation& a);

// The flash steps of an avatar window: step s of a flash of count
// flashes. -1 ends the flash (repaint), else 1 on, 0 off.
int FlashStepState(int step, int count);

#endif
