#ifndef ZU_BROADCAST_H
#define ZU_BROADCAST_H

#include <cstdint>
#include <string>

#include "TmyObject.h"
#include "TmyOctets.h"

class TmyNdrIn;
class TmyNdrOut;

// The content of a broadcast (message 7): three texts, three byte blocks
// and nine numbers, whose meaning lies with the application.
class ZuBroadcast : public TmyObject {
public:
    enum { TextCount = 3, NumberCount = 9, FirstGroup = 5 };

    ZuBroadcast();
    ZuBroadcast(TmyNdrIn& in, bool* ok);
    ZuBroadcast(const ZuBroadcast& other) = default;

    // Three strings, data 1, numbers 1 to 5, data 2, numbers 6 to 9, data 3.
    void Write(TmyNdrOut& out) const;

    // Texts 1 to 3.
    const std::string& GetText(int n) const { return texts_[n - 1]; }
    void SetText(int n, const std::string& text) { texts_[n - 1] = text; }
    // Numbers 1 to 5 of the first group, 6 to 9 of the second.
    std::uint16_t GetNumber(int n) const { return numbers_[n - 1]; }
    void SetNumber(int n, std::uint16_t value) { numbers_[n - 1] = value; }
    const TmyOctets& GetFirstOctets() const { return data_[0]; }
    void SetFirstOctets(std::uint32_t length, const void* data) { data_[0].Assign(length, data); }
    const TmyOctets& GetSecondOctets() const { return data_[1]; }
    const TmyOctets& GetThirdOctets() const { return data_[2]; }
    void SetThirdOctets(std::uint32_t length, const void* data) { data_[2].Assign(length, data); }

    // The word with its low 16 bits replaced by number 5 or number 9.
    std::uint32_t MergeShort5(std::uint32_t word) const { return (word & 0xffff0000u) | numbers_[4]; }
    std::uint32_t MergeShort9(std::uint32_t word) const { return (word & 0xffff0000u) | numbers_[8]; }

private:
    bool Read(TmyNdrIn& in);

    std::string texts_[TextCount];
    TmyOctets data_[3];
    std::uint16_t numbers_[NumberCount];
};

#endif
