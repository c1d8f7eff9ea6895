#ifndef PINGWELL_SIGN_ON_TOKEN_H
#define PINGWELL_SIGN_ON_TOKEN_H

// The tracker's start token "server:member;password" (as the chat client
// builds it): cut at the first ";", the part before it at its first ":".
#include <string>

#include "TmySecret.h"

struct SignOnToken {
    std::string server;
    std::string name;
    TmySecret password;
};

// False (and out untouched) unless all three parts are there and not empty.
bool SplitSignOnToken(const std::string& token, SignOnToken* out);

#endif
