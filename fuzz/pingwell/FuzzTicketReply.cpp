// The login ticket's reply reader with arbitrary bytes, fed in pieces.
#include <cstddef>
#include <cstdint>

#include "LoginTicket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTicketReply reply;
    std::size_t at = 0;
    while (at < size && !reply.Done()) {
        // The next byte sets the piece length, from 1 to 97: a byte of 97 gives 1 + 0 = 1. It is
        // never zero, so each round moves on.
        std::size_t piece = 1 + data[at] % 97;
        if (piece > size - at) piece = size - at;
        reply.Append(reinterpret_cast<const char*>(data + at), piece);
        at += piece;
    }
    std::string ticket = reply.Ticket();
    if (ticket.find('\n') != std::string::npos || ticket.find(';') != std::string::npos) __builtin_trap();
    return 0;
}
