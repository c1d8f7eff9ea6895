// The member-data routing reader with arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "MemberDataRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemberDataHead head;
    RouteMemberData(data, size, &head);
    if (head.textEnd > size) __builtin_trap();
    return 0;
}
