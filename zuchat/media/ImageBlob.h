#ifndef ZU_IMAGE_BLOB_H
#define ZU_IMAGE_BLOB_H

#include <memory>

#include "Dib.h"
#include "TmyOctets.h"

// An image file's bytes as they travel in protocol messages, with the
// picture decoded from them on demand.
class CImageBlob : public TmyOctets {
public:
    CImageBlob(std::uint32_t size, const void* bytes);
    ~CImageBlob() override;
    CImageBlob(const CImageBlob&) = delete;
    CImageBlob& operator=(const CImageBlob&) = delete;

    // Decodes the bytes into the picture on first use; leaves it null when
    // there are no bytes or they are not an image.
    void Decode();
    CDib* GetDib() const { return m_pDib; }

private:
    CDib* m_pDib = nullptr;
};

// A blob of the image file (BMP files travel as GIF); null when the file is
// neither or cannot be read.
std::unique_ptr<CImageBlob> LoadImageBlob(const char* path);
// A blob of the picture encoded as GIF; null on failure.
std::unique_ptr<CImageBlob> ImageBlobFromDib(CDib& dib);

#endif
