// Gesture files written byte by byte from their layout, with pictures from
// our own GIF encoder, read back from disk and from memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Gesture.h"
#include "GestureTestFiles.h"
#include "GifCodec.h"

namespace {

// Checks how CGesture reads gesture files and refuses bad ones. The tests start from a typical
// spec, change or spoil a field where needed, turn it into bytes and load those from memory or
// through a folder. The result is 1 or 0, and the getters are then compared with the spec the
// bytes came from. The block mask passed to the load decides how far reading goes, so several
// tests repeat one file under different masks.
const int kAllBlocks = CGesture::kBlockThumbnail | CGesture::kBlockAnimation | CGesture::kBlockSound;

// Copies the block out so that a comparison covers both length and content, not the pointer. A
// null pointer with length 0 gives empty Bytes; a null pointer with any other length must not be
// passed.
Bytes Block(const uint8_t* data, uint32_t length) { return Bytes(data, data + length); }

TEST(GestureFile, ReadsEveryFieldAndBlockFromDisk) {
    const std::string folder = MakeEmptyFolder("gesture_read");
    const GestureFileSpec spec = MakeTypicalGesture("Big Wave", 3);
    WriteFileBytes(folder + "/bigwave.zua", MakeGestureFile(spec));

    CGesture gesture;
    // The file name is looked up in lower case.
    ASSERT_EQ(1, gesture.Load(folder.c_str(), "BigWave", kAllBlocks));
    // The name comes from inside the file: it has a space that the requested file name, BigWave,
    // lacks.
    EXPECT_EQ("Big Wave", gesture.GetName());
    EXPECT_TRUE(gesture.IsLooped());
    EXPECT_FALSE(gesture.IsPingPong());
    EXPECT_TRUE(gesture.HasTransparentColor());
    EXPECT_TRUE(gesture.HasSound());
    EXPECT_FALSE(gesture.IsSoundOnce());
    EXPECT_EQ(16, gesture.GetFrameWidth());
    EXPECT_EQ(0x302010u, gesture.GetTransparentColor());
    EXPECT_EQ(1, gesture.GetLoopStartFrame());
    EXPECT_EQ(2, gesture.GetSoundFrame());
    EXPECT_EQ(spec.thumbnail, Block(gesture.GetThumbnail(), gesture.GetThumbnailLength()));
    EXPECT_EQ(spec.animation, Block(gesture.GetAnimation(), gesture.GetAnimationLength()));
    EXPECT_EQ(spec.sound, Block(gesture.GetSound(), gesture.GetSoundLength()));
    EXPECT_EQ(" (Big Wave)", gesture.GetCaptionSuffix());

    int width = 0, height = 0;
    CGifCodec codec;
    EXPECT_TRUE(codec.GetImageSize(gesture.GetAnimation(), gesture.GetAnimationLength(), width, height));
    // The frames lie side by side in one picture: 48 wide at a frame width of 16 makes three.
    EXPECT_EQ(48, width);
    EXPECT_EQ(16, height);

    // A failed load leaves nothing of the one before.
    EXPECT_EQ(0, gesture.Load(folder.c_str(), "missing", kAllBlocks));
    EXPECT_EQ("", gesture.GetName());
    EXPECT_EQ(nullptr, gesture.GetThumbnail());
    EXPECT_EQ(0u, gesture.GetAnimationLength());
}

TEST(GestureFile, KeepsOnlyTheBlocksAskedFor) {
    GestureFileSpec spec = MakeTypicalGesture("Nod", 5);
    // Flag 8 announces a sound block; 16 is set beside it to show that dropping the sound clears
    // flag 8 alone.
    spec.flags = 8 | 16;
    const Bytes file = MakeGestureFile(spec);
    // One mask and what must be left after the load; flags is the value GetFlags returns then, not
    // the one stored in the file.
    struct Case {
        int blocks;
        bool thumbnail, animation, sound;
        uint8_t flags;
    };
    // Mask bits are 1 thumbnail, 2 animation, 4 sound. Flag 8 goes only when the animation is
    // wanted without the sound: 8 | 16 becomes 16 for masks 2 and 3, but stays whole for 0 and 1.
    const Case cases[] = {
        {0, false, false, false, 8 | 16},  // the header alone, flags as stored
        {1, true, false, false, 8 | 16},
        {2, false, true, false, 16},  // the sound is neither read nor announced
        {3, true, true, false, 16},
        {4, false, false, true, 8 | 16},
        {7, true, true, true, 8 | 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        CGesture gesture;
        ASSERT_EQ(1, gesture.LoadMemory(file.data(), file.size(), c.blocks));
        EXPECT_EQ("Nod", gesture.GetName());
        EXPECT_EQ(c.flags, gesture.GetFlags());
        EXPECT_EQ(c.thumbnail, gesture.GetThumbnail() != nullptr);
        EXPECT_EQ(c.animation, gesture.GetAnimation() != nullptr);
        EXPECT_EQ(c.sound, gesture.GetSound() != nullptr);
        if (c.animation) {
            EXPECT_EQ(spec.animation, Block(gesture.GetAnimation(), gesture.GetAnimationLength()));
        }
    }
    // Without flag 8 there is no sound block to read.
    spec.flags = 0;
    const Bytes silent = MakeGestureFile(spec);
    CGesture gesture;
    // The mask still asks for the sound, so a gesture without one must load as a success, not fail
    // for the absent block.
    ASSERT_EQ(1, gesture.LoadMemory(silent.data(), silent.size(), kAllBlocks));
    EXPECT_EQ(nullptr, gesture.GetSound());
}

TEST(GestureFile, ReadsOnlyItsOwnMagicAndVersionsUpTo0101) {
    struct Case {
        const char* magic;
        const char* version;
        int result;
    };
    // The magic must match in case as well. Versions have an upper bound only: 0000 loads, while
    // 0102 and everything listed above it is refused.
    const Case cases[] = {
        {"ZUAG", "0100", 1}, {"ZUAG", "0101", 1}, {"ZUAG", "0000", 1},
        {"ZUAG", "0102", 0}, {"ZUAG", "0200", 0}, {"ZUAG", "1000", 0},
        {"zuag", "0100", 0}, {"ZUAH", "0100", 0}, {"GIF8", "0100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.magic) + c.version);
        GestureFileSpec spec = MakeTypicalGesture("x", 1);
        spec.version = c.version;
        Bytes file = MakeGestureFile(spec);
        std::memcpy(file.data(), c.magic, 4);
        CGesture gesture;
        EXPECT_EQ(c.result, gesture.LoadMemory(file.data(), file.size(), kAllBlocks));
        // With mask 0 only the header is read, so the refusal has to come from the header check
        // itself.
        EXPECT_EQ(c.result, gesture.LoadMemory(file.data(), file.size(), 0));
    }
}

TEST(GestureFile, ThumbnailLengthIsAtMost64000) {
    for (uint32_t length : {64000u, 64001u}) {
        SCOPED_TRACE(length);
        GestureFileSpec spec = MakeTypicalGesture("big", 1);
        // The filler is no picture, and the load still succeeds at 64000: thumbnail bytes are kept
        // without being decoded.
        spec.thumbnail.assign(length, 0x42);
        const Bytes file = MakeGestureFile(spec);
        CGesture gesture;
        // Mask 2 does not ask for the thumbnail, yet its length is still checked, because the
        // reader has to pass it to reach the animation.
        EXPECT_EQ(length <= 64000 ? 1 : 0, gesture.LoadMemory(file.data(), file.size(), 2));
    }
}

// Every length is checked against the bytes that remain: a file cut short
// anywhere, or a block claiming more than the file holds, fails the load
// without reading or allocating beyond the file (AddressSanitizer watches).
TEST(GestureFile, RefusesTruncatedFilesAndOverlongBlocks) {
    const GestureFileSpec spec = MakeTypicalGesture("Shrug", 9);
    const Bytes file = MakeGestureFile(spec);
    // The fixed part of the header is 49 bytes and the name adds its own length: for Shrug 49 + 5
    // = 54, so a cut at 54 is the first that loads with mask 0.
    const size_t headerSize = 49 + spec.name.size();
    for (size_t cut = 0; cut < file.size(); ++cut) {
        // A fresh vector of exactly the cut size puts the end of the data at the end of the
        // allocation, where a read past it can be noticed.
        Bytes shorter(file.begin(), file.begin() + cut);
        CGesture gesture;
        EXPECT_EQ(0, gesture.LoadMemory(shorter.data(), shorter.size(), kAllBlocks)) << cut;
        EXPECT_EQ(cut >= headerSize ? 1 : 0, gesture.LoadMemory(shorter.data(), shorter.size(), 0)) << cut;
    }

    // Claimed lengths that replace the real ones; -1 leaves that block's length correct.
    struct Case {
        int64_t thumbnail, animation, sound;
    };
    // A thumbnail of 64000 is within the length limit, so only the count of remaining bytes can
    // refuse it. In the computed animation length, the 4 is the sound block's length field, which
    // also lies in the rest of the file.
    const Case overlong[] = {
        {64000, -1, -1},
        {-1, 0xFFFFFFFF, -1},
        {-1, 0x7FFFFFFF, -1},
        {-1, -1, 0xFFFFFFFF},
        // One byte more than the rest of the file, sound block included.
        {-1, static_cast<int64_t>(spec.animation.size() + 4 + spec.sound.size()) + 1, -1},
        {-1, -1, static_cast<int64_t>(spec.sound.size()) + 1},
    };
    for (const Case& c : overlong) {
        GestureFileSpec bad = spec;
        bad.thumbnailLength = c.thumbnail;
        bad.animationLength = c.animation;
        bad.soundLength = c.sound;
        const Bytes badFile = MakeGestureFile(bad);
        for (int blocks : {1, 2, 4, 7}) {
            CGesture gesture;
            // Blocks are read in file order, and one not asked for must still be skipped by its
            // length. A bad thumbnail therefore fails every mask here, a bad animation fails 2, 4
            // and 7 but not 1, and a bad sound fails only 4 and 7.
            const bool reachesBadBlock = c.thumbnail >= 0 || (c.animation >= 0 && blocks != 1) ||
                                         (c.sound >= 0 && (blocks & 4));
            EXPECT_EQ(reachesBadBlock ? 0 : 1, gesture.LoadMemory(badFile.data(), badFile.size(), blocks))
                << c.thumbnail << " " << c.animation << " " << c.sound << " blocks " << blocks;
        }
    }
    CGesture gesture;
    EXPECT_EQ(0, gesture.LoadMemory(nullptr, 100, kAllBlocks));
}

// A gesture name comes from another member's chat line; whatever it holds,
// the file read is inside the gestures folder.
TEST(GestureFile, NamesNeverLeadOutOfTheFolder) {
    const std::string outside = MakeEmptyFolder("gesture_outside");
    const std::string folder = MakeEmptyFolder("gesture_outside/gestures");
    const Bytes file = MakeGestureFile(MakeTypicalGesture("Escape", 2));
    // A valid gesture sits just above the folder, so ../escape names a file that exists: a result
    // of 0 means the name was refused, not that nothing was found.
    WriteFileBytes(outside + "/escape.zua", file);
    WriteFileBytes(folder + "/inside.zua", file);
    WriteFileBytes(folder + "/a..b.zua", file);
    const std::string absolute = std::filesystem::absolute(outside + "/escape").string();

    // Names such as ./inside point at a loadable file within the folder and are refused all the
    // same: a separator is enough, wherever the path ends up.
    const char* const hostile[] = {
        "../escape", "..\\escape", "..", ".", "", "gestures/inside", "gestures\\inside",
        "/etc/passwd", "\\escape", "\\\\server\\share\\escape", "C:escape", "c:\\escape",
        "Z:\\work\\escape", "inside/", "./inside", ".\\inside",
    };
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ZuIsPlainGestureFileName(name));
        EXPECT_EQ("", ZuGestureFilePath(folder, name));
        CGesture gesture;
        EXPECT_EQ(0, gesture.Load(folder.c_str(), name, kAllBlocks));
    }
    CGesture gesture;
    // The absolute path leaves out .zua, like the other names, and leads to the real file outside.
    EXPECT_EQ(0, gesture.Load(folder.c_str(), absolute.c_str(), 0));
    EXPECT_EQ(0, gesture.Load(folder.c_str(), std::string(absolute).insert(0, "..").c_str(), 0));

    // Plain names, dots inside and spaces included, still load.
    for (const char* name : {"inside", "INSIDE", "a..b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ZuIsPlainGestureFileName(name));
        // INSIDE finds inside.zua through the lower-case lookup, and a..b shows that two dots are
        // refused only as the whole name or as a path step.
        EXPECT_EQ(1, gesture.Load(folder.c_str(), name, kAllBlocks));
    }
}

}  // namespace
