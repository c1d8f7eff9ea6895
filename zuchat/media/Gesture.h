#ifndef ZU_GESTURE_H
#define ZU_GESTURE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One gesture file (".zua"): a name, a thumbnail picture, an animation
// picture whose frames stand side by side, and an optional WAV sound.
class CGesture {
public:
    // What CGesture::Load keeps of the file.
    enum {
        kBlockThumbnail = 1,
        kBlockAnimation = 2,
        kBlockSound = 4,
    };
    // The flag byte.
    enum {
        kFlagLooped = 1,
        kFlagPingPong = 2,
        kFlagTransparent = 4,
        kFlagSound = 8,
        kFlagSoundOnce = 16,
    };
    static constexpr uint32_t kMaxThumbnailLength = 64000;

    CGesture() = default;
    virtual ~CGesture() = default;
    CGesture(const CGesture&) = delete;
    CGesture& operator=(const CGesture&) = delete;

    // Reads folder + separator + lower-cased fileName + ".zua", keeping the
    // blocks asked for (0: the header alone). 1 on success; 0 when the file
    // cannot be opened, is not a gesture file of a version we read, is cut
    // short, or when fileName is not a plain name inside the folder.
    int Load(const char* folder, const char* fileName, int blocks);
    // The same over a whole file image in memory.
    int LoadMemory(const uint8_t* bytes, size_t size, int blocks);
    void Clear();

    // " (name)": what a transcript line carrying a gesture ends with.
    std::string GetCaptionSuffix() const { return " (" + m_name + ")"; }

    const std::string& GetName() const { return m_name; }
    uint8_t GetFlags() const { return m_stored[3]; }
    bool IsLooped() const { return (GetFlags() & kFlagLooped) != 0; }
    bool IsPingPong() const { return (GetFlags() & kFlagPingPong) != 0; }
    bool HasTransparentColor() const { return (GetFlags() & kFlagTransparent) != 0; }
    bool HasSound() const { return (GetFlags() & kFlagSound) != 0; }
    bool IsSoundOnce() const { return (GetFlags() & kFlagSoundOnce) != 0; }

    int GetFrameWidth() const { return m_frameWidth; }
    // Red in the low byte, then green, then blue (a COLORREF).
    uint32_t GetTransparentColor() const { return m_transparentColor; }
    int GetLoopStartFrame() const { return m_loopStartFrame; }
    int GetSoundFrame() const { return m_soundFrame; }

    const uint8_t* GetThumbnail() const { return m_thumbnail.get(); }
    uint32_t GetThumbnailLength() const { return m_thumbnailLength; }
    const uint8_t* GetAnimation() const { return m_animation.get(); }
    uint32_t GetAnimationLength() const { return m_animationLength; }
    const uint8_t* GetSound() const { return m_sound.get(); }
    uint32_t GetSoundLength() const { return m_soundLength; }

private:
    class Source;
    int Read(Source& source, int blocks);
    static bool ReadBlock(Source& source, bool keep, std::unique_ptr<uint8_t[]>& block,
                          uint32_t& length);

    std::string m_name;
    uint8_t m_stored[4] = {};  // three reserved bytes and the flag byte, as stored
    uint16_t m_frameWidth = 0;
    uint32_t m_transparentColor = 0;
    uint8_t m_loopStartFrame = 0;
    uint8_t m_soundFrame = 0;
    uint8_t m_reservedByte = 0;
    std::unique_ptr<uint8_t[]> m_thumbnail;
    uint32_t m_thumbnailLength = 0;
    std::unique_ptr<uint8_t[]> m_animation;
    uint32_t m_animationLength = 0;
    std::unique_ptr<uint8_t[]> m_sound;
    uint32_t m_soundLength = 0;
};

// True when fileName names a file inside the gestures folder: not empty, not
// "." or "..", and without path separators or a drive colon. Gesture names
// come from other members' chat lines and file transfers, so nothing in them
// may lead out of the folder.
bool ZuIsPlainGestureFileName(const std::string& fileName);

// folder + separator + fileName lower-cased + ".zua"; empty when fileName is
// not a plain name.
std::string ZuGestureFilePath(const std::string& folder, const std::string& fileName);

#endif
