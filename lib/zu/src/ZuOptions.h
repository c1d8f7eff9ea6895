#ifndef ZU_OPTIONS_H
#define ZU_OPTIONS_H

#include <cstdint>

#include "TmyObject.h"

class TmyNdrIn;
class TmyNdrOut;

// A person's permission bits, set and cleared by the server: bit 1 (0x2)
// forbids whispers and data, bit 2 (0x4) forbids changing the shared data,
// bit 3 (0x8) stops activity reports.
class ZuOptions : public TmyObject {
public:
    enum : std::uint16_t { NoSend = 0x2, NoDataChange = 0x4, NoActivityReports = 0x8 };

    ZuOptions() : flags_(0) {}
    explicit ZuOptions(std::uint16_t flags) : flags_(flags) {}
    ZuOptions(const ZuOptions& other) : TmyObject(), flags_(other.flags_) {}
    ZuOptions& operator=(const ZuOptions& other) {
        flags_ = other.flags_;
        return *this;
    }

    bool MaySend() const { return (flags_ & NoSend) == 0; }
    bool MayChangeData() const { return (flags_ & NoDataChange) == 0; }
    bool MayReportActivity() const { return (flags_ & NoActivityReports) == 0; }

    // Bit n (0 to 15); other values change nothing.
    void SetBit(unsigned n) {
        if (n < 16) flags_ = std::uint16_t(flags_ | (1u << n));
    }
    void ClearBit(unsigned n) {
        if (n < 16) flags_ = std::uint16_t(flags_ & ~(1u << n));
    }

    std::uint16_t GetFlags() const { return flags_; }
    void SetFlags(std::uint16_t flags) { flags_ = flags; }

    void Write(TmyNdrOut& out) const;
    bool Read(TmyNdrIn& in);

private:
    std::uint16_t flags_;
};

#endif
