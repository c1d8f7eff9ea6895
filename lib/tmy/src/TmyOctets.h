#ifndef TMY_OCTETS_H
#define TMY_OCTETS_H

#include <cstdint>

#include "TmyObject.h"

class TmyNdrIn;

// A byte sequence with a length, either owning its bytes or borrowing the
// caller's. The payload type of protocol fields.
class TmyOctets : public TmyObject {
public:
    TmyOctets();
    // With copy set: an owned copy of the bytes; else a borrowed view.
    TmyOctets(std::uint32_t length, const void* data, int copy);
    // An owned sequence of the two given bytes followed by the data (a null
    // data pointer counts as no data).
    TmyOctets(std::uint8_t first, std::uint8_t second, std::uint32_t length, const void* data);
    // Copies are always owned.
    TmyOctets(const TmyOctets& other);
    TmyOctets& operator=(const TmyOctets& other);
    ~TmyOctets() override;

    // Replaces the contents with an owned copy (empty when length or data is
    // 0) and returns the length.
    std::uint32_t Assign(std::uint32_t length, const void* data);
    // Replaces the contents with a buffer from TmyNew, taking ownership.
    void Adopt(std::uint32_t length, void* buffer);
    // Replaces the contents with a view of the caller's bytes.
    void Borrow(std::uint32_t length, const void* data);

    // Inverse of the two-byte constructor: the two leading bytes (0 when
    // absent) and the rest, with its length; null when 2 bytes or fewer.
    const std::uint8_t* Split(std::uint8_t* first, std::uint8_t* second, std::uint32_t* restLength) const;

    // Reads a u32 length and that many bytes. With copy set the sequence owns
    // a copy; else it borrows the input's bytes, valid only while they live.
    // Returns 0, leaving the input and this sequence unchanged, on short input.
    int Read(TmyNdrIn& in, int copy);

    std::uint32_t Length() const { return length_; }
    const std::uint8_t* Data() const { return data_; }
    int IsOwned() const { return owned_; }

private:
    void Release();

    int owned_;
    std::uint32_t length_;
    std::uint8_t* data_;
};

#endif
