#ifndef PINGWELL_NAME_LOOKUP_H
#define PINGWELL_NAME_LOOKUP_H

// A host name looked up within a time limit. The system's resolver blocks
// for as long as it likes; it runs on a thread of its own and the caller
// waits at most the limit for its answer, so a resolver that never answers
// costs the ticket request its time limit, never the program.
#include <cstdint>
#include <functional>
#include <string>

// The blocking lookup: true with the IPv4 address (network byte order) in
// *address. It runs on the lookup's own thread and may outlive the call.
using BlockingLookup = std::function<bool(const std::string& host, std::uint32_t* address)>;

// true with *address set when lookup answered within timeLimitMs; false
// (and *address untouched) when it failed or took longer.
bool LookUpWithin(const std::string& host, int timeLimitMs, const BlockingLookup& lookup, std::uint32_t* address);

#endif
