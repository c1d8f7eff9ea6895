#ifndef ZU_KEY_H
#define ZU_KEY_H

#include <cstdint>
#include <string>

#include "TmyObject.h"

class TmyNdrIn;
class TmyNdrOut;

// Position of an object inside its parent: none, a 1-based slot number in a
// group, a pair of numbers (place units in the open area) or a text.
class ZuKey : public TmyObject {
public:
    enum Kind : std::uint8_t { None = 0, Number = 1, Pair = 2, Text = 3 };

    ZuKey();
    explicit ZuKey(std::uint16_t number);
    ZuKey(std::uint16_t first, std::uint16_t second);
    ZuKey(const ZuKey& other);
    ZuKey& operator=(const ZuKey& other);

    bool IsEmpty() const { return kind_ == None; }
    bool IsNumber() const { return kind_ == Number; }
    bool IsPair() const { return kind_ == Pair; }
    std::uint8_t GetKind() const { return kind_; }
    std::uint16_t GetNumber() const { return kind_ == Number ? first_ : 0; }
    std::uint16_t GetPair() const { return kind_ == Pair ? first_ : 0xffff; }
    std::uint16_t GetPairSecond() const { return kind_ == Pair ? second_ : 0xffff; }
    const std::string& GetText() const { return text_; }

    void SetNumber(std::uint16_t number);
    void SetText(const std::string& text);
    void Reset();

    // Kind byte, then a u16 (number), two u16 (pair), a string (text) or
    // nothing (none).
    void Write(TmyNdrOut& out) const;
    // Resets first; fails on a kind above 3 or short input.
    bool Read(TmyNdrIn& in);

    bool operator==(const ZuKey& other) const;

private:
    std::uint8_t kind_;
    std::uint16_t first_;
    std::uint16_t second_;
    std::string text_;
};

#endif
