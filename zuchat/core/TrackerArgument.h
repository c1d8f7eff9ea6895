#ifndef ZUCHAT_TRACKER_ARGUMENT_H
#define ZUCHAT_TRACKER_ARGUMENT_H

// The one argument the chat client starts the buddy tracker with: the
// default chat server's host, ":", then "NICKNAME@buddy;PASSWORD", or for
// hosts and event staff (person subtypes 273, 274) with a password of at
// most 26 characters "MEMBER@host;PASSWORD", where MEMBER is the nickname
// after its first '-'. It goes into a 512-byte buffer with its terminating
// zero: one longer than 511 characters is empty (nothing is started, as a
// cut one would sign on with a wrong password).
//
// The tracker cuts the argument at its first ";" (the password follows),
// the part before it at its first ":" (the host comes first), and signs on
// as the member before the first "@" when "@buddy" follows it. A host
// holding ":" or ";", or a member holding ";" or "@", would move those cuts
// and sign on another member, or send the password under another name: such
// an argument is empty too.
#include <cstdint>
#include <string>

enum { kTrackerArgumentLimit = 511, kTrackerHostPasswordLimit = 26 };

std::string BuildTrackerArgument(const std::string& host, const std::string& nickname, const std::string& password,
                                 std::uint32_t personType);

// The part of the argument that may show on the tracker's command line:
// host and member up to and including the ';', as one argument of it
// (TmyQuoteArgument). The whole argument, with the
// password, goes to the tracker's window by its hand-over message, so that
// the password never shows in the process list.
std::string TrackerCommandLine(const std::string& argument);

#endif
