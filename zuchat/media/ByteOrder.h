/*
 * Reads and writes 16- and 32-bit numbers low byte first, a byte at a time, so the pointer needs
 * no alignment; the caller makes sure the bytes are there.
 */
#ifndef ZU_BYTE_ORDER_H
#define ZU_BYTE_ORDER_H

#include <cstdint>

// BMP and GIF store their numbers little-endian, whatever the machine.
inline uint16_t ZuReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ZuReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Bits above the low 16 are dropped: 0x12345 is stored as 45 23.
inline void ZuWriteLe16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void ZuWriteLe32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

#endif
