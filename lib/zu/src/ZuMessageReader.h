#ifndef ZU_MESSAGE_READER_H
#define ZU_MESSAGE_READER_H

#include <cstdint>

#include "TmyNdr.h"

// Reader of a received payload: reads the header and leaves the cursor at
// the start of the body. Copies keep the type, header length and position.
class ZuMessageReader : public TmyNdrIn {
public:
    // ok is set to 1, or 0 when the header is unreadable: fewer than 2 bytes,
    // or header bytes that end before one with bit 7 clear.
    ZuMessageReader(std::uint32_t length, const void* data, int* ok);

    std::uint16_t Type() const { return type_; }
    std::uint32_t HeaderLength() const { return headerLength_; }
    // Bit 0 of the first header byte (0 for types without one).
    int IgnoreIfNotUnderstood() const;

private:
    std::uint16_t type_;
    std::uint32_t headerLength_;
};

#endif
