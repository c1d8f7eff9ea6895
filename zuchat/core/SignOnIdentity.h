#ifndef ZUCHAT_SIGN_ON_IDENTITY_H
#define ZUCHAT_SIGN_ON_IDENTITY_H

// The identity a web sign-on page hands the client in a "zus://" URL.
#include <string>

#include "QueryString.h"

class CClientSettings;

// The application's sign-on state that a sign-on URL sets. The password is
// kept in memory only: it is never written to the settings file.
struct CSignOnState {
    std::string password;
    int guest = 1;
    int wordFilter = 0;
};

class CSignOnIdentity {
public:
    CSignOnIdentity() { Reset(); }
    CSignOnIdentity(const CSignOnIdentity&) = default;
    CSignOnIdentity& operator=(const CSignOnIdentity&) = default;
    // The password is wiped, not only freed.
    ~CSignOnIdentity();
    void SetPrefix(const std::string& prefix) { m_prefix = prefix; }

    void Reset();
    bool Parse(const std::string& url);
    // False when the nickname holds a control character (CR, LF, NUL, ...):
    // such a sign-on is refused whole.
    bool NicknameIsPlain() const;
    bool HasSignOnData() const { return !m_nickname.empty() || !m_password.empty() || m_guest == 0; }
    // The nickname goes into the settings and the identity section of
    // server; everything else into state and the settings' sign-on texts.
    void Apply(CClientSettings& settings, const std::string& server, CSignOnState& state) const;

    std::string m_nickname;
    std::string m_password;
    int m_guest = 1;
    int m_wordFilter = 0;
    std::string m_part1, m_part2, m_part3, m_part4;

private:
    std::string m_prefix = "zus://";
};

#endif
