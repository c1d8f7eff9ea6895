/*
 * Grows one byte vector by appending integers high byte first and strings behind their byte count;
 * each append returns the same object, so a message is written as one chain.
 */
#ifndef ZU_TEST_BYTES_H
#define ZU_TEST_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds expected wire bytes by hand, straight from the layouts, so the
// tests do not check the marshalling code against itself.
class Bytes {
public:
    Bytes() {}
    Bytes(std::initializer_list<std::uint8_t> bytes) : data_(bytes) {}

    Bytes& u8(unsigned v) {
        data_.push_back(std::uint8_t(v));
        return *this;
    }
    // Relies on u8 keeping just the low eight bits: 0x802 becomes 08, then 02.
    Bytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Bytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    // The count is two bytes, so s must stay within 65535 bytes; octets writes four.
    Bytes& str(const std::string& s) {
        u16(unsigned(s.size()));
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& octets(const std::string& s) {
        u32(std::uint32_t(s.size()));
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<std::uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& raw(const Bytes& bytes) { return raw(bytes.data_); }

    const std::vector<std::uint8_t>& vec() const { return data_; }
    // The pointer holds only until the next append, which may move the storage.
    const std::uint8_t* data() const { return data_.data(); }
    std::uint32_t size() const { return std::uint32_t(data_.size()); }

private:
    std::vector<std::uint8_t> data_;
};

#endif
