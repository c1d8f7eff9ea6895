#ifndef ZUCHAT_RECONNECT_PASSWORD_H
#define ZUCHAT_RECONNECT_PASSWORD_H

// The sign-on password across a lost connection. The application forgets
// its password when the connection is lost; the reconnect that follows
// (automatic, or asked for in the Server Inaccessible question) signs on
// with it again. Held in memory only, never written anywhere, and wiped as
// soon as it is handed back or no longer needed.
#include <string>

#include "TmySecret.h"

class CReconnectPassword {
public:
    CReconnectPassword() = default;
    CReconnectPassword(const CReconnectPassword&) = delete;
    CReconnectPassword& operator=(const CReconnectPassword&) = delete;
    ~CReconnectPassword() { Drop(); }

    // Takes the password out of password (which is left empty); an empty
    // one keeps what is held.
    void KeepFrom(std::string& password);
    // Hands the held password back into an empty password and forgets it;
    // a password set meanwhile (a new sign-on) wins.
    void RestoreTo(std::string& password);
    void Drop();
    bool IsHeld() const { return !m_password.empty(); }

private:
    std::string m_password;
};

#endif
