#include "ZuMessageReader.h"

#include "ZuMessage.h"

ZuMessageReader::ZuMessageReader(std::uint32_t length, const void* data, int* ok)
    : TmyNdrIn(length, data), type_(0), headerLength_(2) {
    *ok = 0;
    if (!GetU16(&type_, 1))
        return;
    if (ZuTypeHasHeaderByte(type_)) {
        // Header bytes continue while bit 7 is set; the header must end
        // inside the payload.
        for (;;) {
            std::uint8_t headerByte = 0;
            if (!GetU8(&headerByte))
                return;
            ++headerLength_;
            if (!(headerByte & 0x80))
                break;
        }
    }
    *ok = 1;
}

int ZuMessageReader::IgnoreIfNotUnderstood() const {
    if (headerLength_ < 3)
        return 0;
    return Begin()[2] & 1;
}
