/*
 * Reads the sign-on fields from a URL and hands them on to the settings and the sign-on state.
 * Parse resets the fields before it tests the prefix, so a refused URL leaves no earlier identity
 * behind. Apply copies the fields as they stand and does not test the nickname, so NicknameIsPlain
 * has to be asked first.
 */
#include "SignOnIdentity.h"

#include "ClientSettings.h"
#include "ReconnectPassword.h"

CSignOnIdentity::~CSignOnIdentity() { TmyWipeSecret(m_password); }

void CSignOnIdentity::Reset() {
    m_nickname.clear();
    TmyWipeSecret(m_password);
    m_guest = 1;
    m_wordFilter = 0;
    m_part1.clear();
    m_part2.clear();
    m_part3.clear();
    m_part4.clear();
}

bool CSignOnIdentity::Parse(const std::string& url) {
    Reset();
    if (!CQueryString::StartsWithNoCase(m_prefix, url)) return false;
    std::string value;
    // value holds the password for a while: wiped when Parse returns.
    TmyWipedOnExit wiped(value);
    if (CQueryString::FindParam(url, "nickname", 1, &value, nullptr)) {
        CQueryString::Decode(value);
        m_nickname = value;
    }
    if (CQueryString::FindParam(url, "pswd", 1, &value, nullptr)) {
        m_password = value;
        // The next parameter's value must not outgrow and free it.
        TmyWipeSecret(value);
    }
    // A non-empty value makes a guest, even "0"; without one the flag is 0, not Reset's 1.
    m_guest = CQueryString::FindParam(url, "Guest", 1, &value, nullptr) && !value.empty() ? 1 : 0;
    // Size and prefix together ask for the whole word: "YES" passes, "yes1" does not.
    m_wordFilter = CQueryString::FindParam(url, "f", 1, &value, nullptr) && value.size() == 3 &&
                           CQueryString::StartsWithNoCase("yes", value)
                       ? 1
                       : 0;
    std::string* parts[] = {&m_part1, &m_part2, &m_part3, &m_part4};
    for (int i = 0; i < 4; ++i)
        if (CQueryString::FindParam(url, "Part" + std::to_string(i + 1), 1, &value, nullptr)) *parts[i] = value;
    return true;
}

bool CSignOnIdentity::NicknameIsPlain() const {
    // Unsigned, so that bytes from 0x80 up do not turn negative and fall below 0x20.
    for (unsigned char c : m_nickname)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

void CSignOnIdentity::Apply(CClientSettings& settings, const std::string& server, CSignOnState& state) const {
    settings.m_nickName = m_nickname;
    settings.SetIdentityNickName(m_nickname, server);
    // The old password's buffer is wiped before a longer one replaces it.
    TmyWipeSecret(state.password);
    state.password = m_password;
    state.guest = m_guest;
    state.wordFilter = m_wordFilter;
    settings.SetPartTexts(m_part1, m_part2, m_part3, m_part4);
}
