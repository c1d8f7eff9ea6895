#ifndef ZUCHAT_TRACKER_ARGUMENT_H
#define ZUCHAT_TRACKER_ARGUMENT_H

// The one argument the chat client starts the buddy tracker with: the
// default chat server's host, ":", then "NICKNAME@buddy;PASSWORD", or for
// hosts and event staff (person subtypes 273, 274) with a password of at
// most 26 characters "MEMBER@host;PASSWORD", where MEMBER is the nickname
// after its first '-'. At most 511 characters.
#include <cstdint>
#include <string>

enum { kTrackerArgumentLimit = 511, kTrackerHostPasswordLimit = 26 };

std::string BuildTrackerArgument(const std::string& host, const std::string& nickname, const std::string& password,
                                 std::uint32_t personType);

#endif
