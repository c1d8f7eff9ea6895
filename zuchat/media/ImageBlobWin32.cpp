/*
 * Holds an image file's bytes for messages and decodes them into a picture on demand. Both factory
 * functions get a GIF buffer from CDib and hand it to BlobOf, which makes the blob and frees the
 * buffer.
 */
#include "ImageBlob.h"

#include <cstdlib>
#include <new>

CImageBlob::CImageBlob(std::uint32_t size, const void* bytes) : TmyOctets(size, bytes, 1) {}

CImageBlob::~CImageBlob() {
    delete m_pDib;
}

void CImageBlob::Decode() {
    if (Length() == 0 || !Data())
        return;
    // A decoded picture is kept, so pointers from GetDib outlive later calls.
    if (m_pDib)
        return;
    m_pDib = new (std::nothrow) CDib(0);
    // After a failed load GetDib gives null again and the next call retries.
    if (m_pDib && !m_pDib->LoadMemory(Data(), Length())) {
        delete m_pDib;
        m_pDib = nullptr;
    }
}

namespace {

std::unique_ptr<CImageBlob> BlobOf(BYTE* gif, size_t size) {
    if (!gif)
        return nullptr;
    auto blob = std::make_unique<CImageBlob>(static_cast<std::uint32_t>(size), gif);
    std::free(gif);
    return blob;
}

}  // namespace

std::unique_ptr<CImageBlob> LoadImageBlob(const char* path) {
    CDib reader(0);
    size_t size = 0;
    BYTE* gif = reader.ReadImageAsGif(path, size);
    return BlobOf(gif, size);
}

std::unique_ptr<CImageBlob> ImageBlobFromDib(CDib& dib) {
    size_t size = 0;
    BYTE* gif = dib.EncodeGif(size);
    return BlobOf(gif, size);
}
