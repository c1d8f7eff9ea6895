#ifndef TMY_NDR_H
#define TMY_NDR_H

#include <cstdint>
#include <string>

#include "TmyObject.h"

class TmyOctets;

// The wire encoding of every protocol message, record and proxy request:
// big-endian integers, one-byte booleans, strings as a u16 length (at most
// 0x7fff) and their bytes, byte sequences as a u32 length and their bytes.

// Longest string the encoding can carry.
enum { TmyNdrMaxString = 0x7fff };

// Growing output buffer. It starts with one 1,024-byte block from a small
// process-wide pool, so building an ordinary message allocates nothing.
class TmyNdrOut : public TmyObject {
public:
    enum { InitialCapacity = 1024 };

    TmyNdrOut();
    TmyNdrOut(const TmyNdrOut& other);
    TmyNdrOut& operator=(const TmyNdrOut& other);
    ~TmyNdrOut() override;

    // Guarantees room for n more bytes. Growth doubles the needed size and
    // rounds it up to a multiple of 65,536.
    void Reserve(std::uint32_t n);

    void PutU8(std::uint8_t value);
    void PutBool(int value);  // 1 for any non-zero value
    // With convert set (all protocol fields) the value is written big-endian;
    // clear, its bytes are copied as they are (values already in network
    // order).
    void PutU16(std::uint16_t value, int convert = 1);
    void PutU32(std::uint32_t value, int convert = 1);
    // u16 length, then the bytes. Over 0x7fff bytes is a caller's bug and
    // ends the program through the runtime assertion.
    void PutString(const std::string& text);
    void PutBytes(std::uint32_t n, const void* data);  // nothing for n = 0
    void PutOctets(const TmyOctets& octets);            // u32 length, bytes

    // The written bytes: [Data(), Data() + Length()).
    const std::uint8_t* Data() const { return begin_; }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(cursor_ - begin_); }
    std::uint32_t Capacity() const { return capacity_; }
    // Sets the write position back to the start so the buffer can be reused.
    void ResetPosition() { cursor_ = begin_; }

protected:
    // Written bytes that a message patches in place (header bits, numbers).
    std::uint8_t* MutableData() { return begin_; }

private:
    std::uint8_t* begin_;
    std::uint32_t capacity_;
    std::uint8_t* cursor_;
};

// Reader over bytes it does not own (a received frame); it must not outlive
// them. Every Get returns 1 on success and 0 when too few bytes remain,
// leaving the cursor and the output untouched. A copy continues at the same
// position.
class TmyNdrIn : public TmyObject {
public:
    TmyNdrIn(std::uint32_t length, const void* data);

    int GetU8(std::uint8_t* out);
    int GetU8(unsigned* out);
    int GetBool(bool* out);  // only bit 0 of the byte counts
    int GetU16(std::uint16_t* out, int convert = 1);
    int GetU16(int* out);  // converted
    int GetU32(std::uint32_t* out, int convert = 1);
    // u16 length and that many bytes (zero bytes allowed). A length with bit
    // 15 set or beyond the remaining bytes fails after the two length bytes
    // were consumed.
    int GetString(std::string* out);
    // n = 0 succeeds at once; a null destination fails.
    int GetBytes(std::uint32_t n, void* destination);
    // Steps over n bytes; 0 when fewer remain.
    int Skip(std::uint32_t n);

    const std::uint8_t* Begin() const { return begin_; }
    const std::uint8_t* Cursor() const { return cursor_; }
    std::uint32_t Length() const { return length_; }
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(cursor_ - begin_); }
    std::uint32_t Remaining() const { return length_ - Offset(); }

private:
    const std::uint8_t* begin_;
    std::uint32_t length_;
    const std::uint8_t* cursor_;
};

#endif
