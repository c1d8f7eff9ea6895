#ifndef ZUCHAT_RECONNECT_PASSWORD_H
#define ZUCHAT_RECONNECT_PASSWORD_H

// The sign-on password across a lost connection. The application forgets
// its password when the connection is lost; the reconnect that follows
// (automatic, or asked for in the Server Inaccessible question) signs on
// with it again. It is the password of one account: kept with the nickname
// and community server it signed on to, and handed back only to a sign-on
// of that same account, so that a nickname changed meanwhile (by the user,
// a page or another program) never signs on with another's password. Held
// in memory only, never written anywhere, and wiped as soon as it is handed
// back or no longer needed.
#include <string>

#include "TmySecret.h"

class CReconnectPassword {
public:
    CReconnectPassword() = default;
    CReconnectPassword(const CReconnectPassword&) = delete;
    CReconnectPassword& operator=(const CReconnectPassword&) = delete;
    ~CReconnectPassword() { Drop(); }

    // Takes the password out of password (which is left empty), as the
    // password of account (the nickname and the server); an empty one keeps
    // what is held.
    void KeepFrom(std::string& password, const std::string& nickname, const std::string& server);
    // Hands the held password back into an empty password when the sign-on
    // is of the account it was kept for, and forgets it either way; a
    // password set meanwhile (a new sign-on) wins.
    void RestoreTo(std::string& password, const std::string& nickname, const std::string& server);
    void Drop();
    bool IsHeld() const { return !m_password.empty(); }

private:
    std::string m_password;
    std::string m_nickname;
    std::string m_server;
};

#endif
