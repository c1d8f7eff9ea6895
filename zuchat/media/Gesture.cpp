/*
 * Loads a gesture from disk or from memory into a CGesture. Both loaders clear the object, wrap
 * their input in a Source and hand it to the same Read, then clear again if that fails, so no
 * half-read gesture remains. Read moves strictly forward through the header, thumbnail, animation
 * and sound, and stops once no later block is wanted. Blocks not asked for are skipped by their
 * stored length.
 */
#include "Gesture.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

#ifdef _WIN32
const char kPathSeparator = '\\';
#else
const char kPathSeparator = '/';
#endif

const char kMagic[4] = {'Z', 'U', 'A', 'G'};
// The newest layout this reader knows; older ones share it.
const char kNewestVersion[4] = {'0', '1', '0', '1'};
// Read picks apart offsets 0 to 11; the last 28 bytes are consumed just to reach the first block
// length.
const size_t kFixedHeaderAfterName = 40;  // 3 + 1 + 2 + 3 + 1 + 1 + 1 + 28

// Bytes are widened before shifting, because 0x80 or more shifted by 24 as an int would reach the
// sign bit. 00 00 01 02 gives 258.
uint32_t ReadBe32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

}  // namespace

// The file's bytes, read in order. Every length is checked against what is
// left, so a hostile length never reads past the end nor allocates more than
// the file holds.
class CGesture::Source {
public:
    Source(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_remaining(size) {}
    // The file must stand at its start, since size is taken as what lies ahead. Closing it is left
    // to the caller.
    Source(std::FILE* file, uint64_t size) : m_file(file), m_remaining(size) {}

    uint64_t Remaining() const { return m_remaining; }

    bool Read(void* out, size_t count) {
        if (count > m_remaining)
            return false;
        if (m_file) {
            if (count && std::fread(out, 1, count, m_file) != count)
                return false;
        } else {
            // A null image has a size of zero, and memcpy must not be given a null pointer even
            // for zero bytes.
            if (count)
                std::memcpy(out, m_bytes, count);
            m_bytes += count;
        }
        m_remaining -= count;
        return true;
    }

    bool Skip(size_t count) {
        if (count > m_remaining)
            return false;
        if (m_file) {
            // Blocks are bounded by the file's size, which fits a long where
            // the file could be measured at all.
            if (std::fseek(m_file, static_cast<long>(count), SEEK_CUR) != 0)
                return false;
        } else {
            m_bytes += count;
        }
        m_remaining -= count;
        return true;
    }

private:
    const uint8_t* m_bytes = nullptr;
    std::FILE* m_file = nullptr;
    uint64_t m_remaining;
};

bool ZuIsPlainGestureFileName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..")
        return false;
    for (char c : fileName) {
        // A NUL is refused too, as fopen would end the path there and drop the extension.
        if (c == '\\' || c == '/' || c == ':' || c == '\0')
            return false;
    }
    return true;
}

std::string ZuGestureFilePath(const std::string& folder, const std::string& fileName) {
    if (!ZuIsPlainGestureFileName(fileName))
        return std::string();
    std::string lower = fileName;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    std::string path = folder;
    // An empty folder gets no separator, which would turn a relative path into one from the root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += kPathSeparator;
    return path + lower + ".zua";
}

void CGesture::Clear() {
    m_name.clear();
    std::memset(m_stored, 0, sizeof(m_stored));
    m_frameWidth = 0;
    m_transparentColor = 0;
    m_loopStartFrame = 0;
    m_soundFrame = 0;
    m_reservedByte = 0;
    m_thumbnail.reset();
    m_thumbnailLength = 0;
    m_animation.reset();
    m_animationLength = 0;
    m_sound.reset();
    m_soundLength = 0;
}

int CGesture::Load(const char* folder, const char* fileName, int blocks) {
    Clear();
    const std::string path = ZuGestureFilePath(folder ? folder : "", fileName ? fileName : "");
    if (path.empty())
        return 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    int result = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            Source source(file, static_cast<uint64_t>(size));
            result = Read(source, blocks);
        }
    }
    std::fclose(file);
    // Read fills the fields as it goes, so a file cut short leaves some of them set.
    if (!result)
        Clear();
    return result;
}

int CGesture::LoadMemory(const uint8_t* bytes, size_t size, int blocks) {
    Clear();
    Source source(bytes, bytes ? size : 0);
    const int result = Read(source, blocks);
    if (!result)
        Clear();
    return result;
}

bool CGesture::ReadBlock(Source& source, bool keep, std::unique_ptr<uint8_t[]>& block,
                         uint32_t& length) {
    if (!keep)
        return source.Skip(length);
    if (length > source.Remaining())
        return false;
    // An empty block still gets one byte, so a kept block has a non-null pointer even at length 0.
    // A failed allocation ends the load instead of throwing.
    block.reset(new (std::nothrow) uint8_t[length ? length : 1]);
    return block && source.Read(block.get(), length);
}

int CGesture::Read(Source& source, int blocks) {
    uint8_t start[9];
    if (!source.Read(start, sizeof(start)))
        return 0;
    // Versions compare byte by byte as digits: "0100" passes, "0102" is refused.
    if (std::memcmp(start, kMagic, 4) != 0 || std::memcmp(start + 4, kNewestVersion, 4) > 0)
        return 0;
    const size_t nameLength = start[8];
    // The length is a single byte, so 255 is the longest name. It has no terminator; assign takes
    // the length instead.
    char name[256];
    uint8_t header[kFixedHeaderAfterName];
    if (!source.Read(name, nameLength) || !source.Read(header, sizeof(header)))
        return 0;
    m_name.assign(name, nameLength);
    std::memcpy(m_stored, header, 4);
    // The width is stored high byte first: 01 02 gives 258. The colour bytes after it go in low
    // byte first.
    m_frameWidth = static_cast<uint16_t>((header[4] << 8) | header[5]);
    m_transparentColor = static_cast<uint32_t>(header[6]) |
                         (static_cast<uint32_t>(header[7]) << 8) |
                         (static_cast<uint32_t>(header[8]) << 16);
    m_loopStartFrame = header[9];
    m_soundFrame = header[10];
    m_reservedByte = header[11];

    if ((blocks & (kBlockThumbnail | kBlockAnimation | kBlockSound)) == 0)
        return 1;

    uint8_t length[4];
    if (!source.Read(length, 4))
        return 0;
    uint32_t thumbnailLength = ReadBe32(length);
    if (thumbnailLength > kMaxThumbnailLength)
        return 0;
    const bool keepThumbnail = (blocks & kBlockThumbnail) != 0;
    if (!ReadBlock(source, keepThumbnail, m_thumbnail, thumbnailLength))
        return 0;
    if (keepThumbnail)
        m_thumbnailLength = thumbnailLength;

    if ((blocks & (kBlockAnimation | kBlockSound)) == 0)
        return 1;
    // Whoever does not ask for the sound must not try to play it.
    if ((blocks & kBlockSound) == 0)
        m_stored[3] = static_cast<uint8_t>(m_stored[3] & ~kFlagSound);

    if (!source.Read(length, 4))
        return 0;
    uint32_t animationLength = ReadBe32(length);
    const bool keepAnimation = (blocks & kBlockAnimation) != 0;
    if (!ReadBlock(source, keepAnimation, m_animation, animationLength))
        return 0;
    if (keepAnimation)
        m_animationLength = animationLength;

    // This tests the flag byte that was changed above, so a caller who did not ask for the sound
    // never reaches its block. Asking for a sound the file lacks still succeeds, with a null
    // pointer and length 0.
    if (HasSound()) {
        if (!source.Read(length, 4))
            return 0;
        uint32_t soundLength = ReadBe32(length);
        if (!ReadBlock(source, true, m_sound, soundLength))
            return 0;
        m_soundLength = soundLength;
    }
    return 1;
}
