#ifndef TMY_IP_ADDRESS_H
#define TMY_IP_ADDRESS_H

#include <cstdint>

#include "TmyObject.h"

// One IPv4 address in network byte order, as name lookups deliver it.
class CIpAddress : public TmyObject {
public:
    enum : std::uint32_t { Unresolved = 0xffffffffu };

    explicit CIpAddress(std::uint32_t networkOrder = Unresolved) : address_(networkOrder) {}

    std::uint32_t Get() const { return address_; }
    void Set(std::uint32_t networkOrder) { address_ = networkOrder; }
    int IsResolved() const { return address_ != Unresolved; }

private:
    std::uint32_t address_;
};

#endif
