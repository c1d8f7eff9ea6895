/*
 * Brings pictures from files, memory and resources into the base class and gives them out as
 * drawings or GIF bytes. LoadFile reads the whole file and hands it to LoadMemory, which picks the
 * BMP or GIF path by the leading bytes, not by the file name. BMP bytes are copied, while a
 * decoded GIF block is passed on to Attach. Errors land in m_nError, which stays set after a later
 * success, so the return value is what tells whether a call worked.
 */
#include "Dib.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "BmpFormat.h"
#include "GifCodec.h"

namespace {

HMODULE g_resourceModule = nullptr;

bool IsGif(const BYTE* data, size_t size) {
    return size >= 3 && std::memcmp(data, "GIF", 3) == 0;
}

bool IsBmp(const BYTE* data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

}  // namespace

HMODULE ZuMediaResourceModule() {
    return g_resourceModule ? g_resourceModule : GetModuleHandleA(nullptr);
}

void ZuMediaSetResourceModule(HMODULE module) {
    g_resourceModule = module;
}

// The export is looked up on each call, since ZuMediaSetResourceModule can change the module in
// between.
void ZuTakeResourceTransparentColour(CDib& picture) {
    typedef unsigned long(__cdecl * GetColorFn)(unsigned);
    GetColorFn getColor = (GetColorFn)(void*)::GetProcAddress(ZuMediaResourceModule(), "GetColor");
    if (getColor) picture.SetTransparentColor(1, (COLORREF)getColor(0));
}

CDib::CDib(int useSharedPalette) : CDibData(useSharedPalette) {}

// A constructor cannot return a failed copy: the new picture is then empty, which IsEmpty shows.
CDib::CDib(const CDib& other) : CDibData(other.UsesSharedPalette()) {
    CopyFrom(other);
}

CDib& CDib::operator=(const CDib& other) {
    if (&other != this)
        CopyFrom(other);
    return *this;
}

// An empty picture clones to an empty one, so null stands for a failed copy and not for an empty
// source. The caller deletes the result.
CDib* CDib::Clone() const {
    CDib* copy = new (std::nothrow) CDib(UsesSharedPalette());
    if (!copy)
        return nullptr;
    if (!IsEmpty() && !copy->CopyFrom(*this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int CDib::LoadResource(HMODULE module, UINT id) {
    return LoadFromResource(module, MAKEINTRESOURCEA(id));
}

int CDib::LoadResourceByName(HMODULE module, LPCSTR name) {
    return LoadFromResource(module, name);
}

BYTE* CDib::ReadWholeFile(const char* path, size_t& size) {
    size = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_nError = kDibErrorOpenFile;
        return nullptr;
    }
    DWORD high = 0;
    const DWORD length = GetFileSize(file, &high);
    // high is non-zero from 4 GB up. A file of exactly 16777216 bytes passes and one byte more is
    // refused. INVALID_FILE_SIZE with high at 0 goes on to the next step, which allocates nothing
    // and ends with error 4.
    if (high != 0 || (length != INVALID_FILE_SIZE && length > kMaxPictureFileBytes)) {
        CloseHandle(file);
        m_nError = kDibErrorFileTooLarge;
        return nullptr;
    }
    // An empty file still gets one byte, so its result, a valid pointer with size 0, can be told
    // from a failure.
    BYTE* data = length == INVALID_FILE_SIZE ? nullptr : static_cast<BYTE*>(std::malloc(length ? length : 1));
    if (!data) {
        CloseHandle(file);
        m_nError = kDibErrorNoMemory;
        return nullptr;
    }
    DWORD read = 0;
    const BOOL ok = ReadFile(file, data, length, &read, nullptr);
    CloseHandle(file);
    if (!ok || read != length) {
        std::free(data);
        m_nError = kDibErrorReadFile;
        return nullptr;
    }
    size = length;
    return data;
}

int CDib::LoadFile(const char* path) {
    size_t size = 0;
    BYTE* data = ReadWholeFile(path, size);
    if (!data)
        return 0;
    const int result = LoadMemory(data, size);
    std::free(data);
    return result;
}

int CDib::LoadMemory(const void* data, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (!bytes || size == 0)
        return 0;
    if (IsBmp(bytes, size))
        return FromBmpFile(bytes, size);
    if (!IsGif(bytes, size))
        return 0;
    CGifCodec codec;
    // The old picture stays until decoding has succeeded; Attach then frees it and owns bits, even
    // when it fails.
    HGLOBAL bits = static_cast<HGLOBAL>(codec.Decode(bytes, size));
    if (!bits) {
        if (codec.GetError())
            m_nError = codec.GetError();
        return 0;
    }
    return Attach(bits);
}

// The whole file is read, but the loaded picture is not touched; only m_nError may change.
SIZE CDib::SizeFromFile(const char* path) {
    SIZE result = {0, 0};
    size_t size = 0;
    BYTE* data = ReadWholeFile(path, size);
    if (!data)
        return result;
    int width = 0, height = 0;
    if (IsGif(data, size)) {
        CGifCodec codec;
        codec.GetImageSize(data, size, width, height);
    } else {
        int error = 0;
        if (!BmpSizeFromFile(data, size, width, height, error) && error)
            m_nError = error;
    }
    std::free(data);
    result.cx = width;
    result.cy = height;
    return result;
}

int CDib::Draw(HDC dc, const RECT& rect) {
    return DrawMode(dc, rect, kDibDrawStretch);
}

int CDib::DrawTiled(HDC dc, const RECT& rect) {
    return DrawMode(dc, rect, kDibDrawTile);
}

int CDib::DrawEx(HDC dc, const RECT& rect, int mode) {
    return DrawMode(dc, rect, mode);
}

int CDib::DrawFramed(HDC dc, const RECT& rect, int withFrame, COLORREF colour, int count, int bevel) {
    const int result = Draw(dc, rect);
    if (result && withFrame)
        DrawBevelFrame(dc, rect, colour, count, bevel);
    return result;
}

#if !defined(ZU_TRACKER_PICTURES)
BYTE* CDib::EncodeGif(size_t& size) {
    size = 0;
    if (IsEmpty())
        return nullptr;
    CGifCodec codec;
    return codec.Encode(GetBits(), size);
}

BYTE* CDib::ReadImageAsGif(const char* path, size_t& size) {
    size = 0;
    size_t length = 0;
    BYTE* data = ReadWholeFile(path, length);
    if (!data)
        return nullptr;
    // A GIF goes back in the buffer it was read into, checked only by its first three bytes, so
    // data is not freed on this path.
    if (IsGif(data, length)) {
        size = length;
        return data;
    }
    BYTE* gif = nullptr;
    if (IsBmp(data, length)) {
        // A local picture does the conversion, so the one this object holds stays as it was.
        CDib picture(0);
        if (picture.FromBmpFile(data, length))
            gif = picture.EncodeGif(size);
    }
    std::free(data);
    return gif;
}
#endif

CDibFromResource::CDibFromResource(UINT id) : CDib(0) {
    LoadResource(ZuMediaResourceModule(), id);
}
