/*
 * Carries one sign-on password from KeepFrom to RestoreTo, which ends in Drop, so a kept password
 * serves one attempt at most.
 */
#include "ReconnectPassword.h"

#include "ZuObjectAddress.h"

void CReconnectPassword::KeepFrom(std::string& password, const std::string& nickname, const std::string& server) {
    if (!password.empty()) {
        // Wiped before the assignment, which may take a new buffer and free the old one with its
        // characters.
        TmyWipeSecret(m_password);
        m_password = password;
        m_nickname = nickname;
        m_server = server;
    }
    TmyWipeSecret(password);
}

void CReconnectPassword::RestoreTo(std::string& password, const std::string& nickname, const std::string& server) {
    // Names as the server compares them; the server as the settings name it.
    if (password.empty() && ZuNormalizeName(nickname) == ZuNormalizeName(m_nickname) && server == m_server) password = m_password;
    Drop();
}

void CReconnectPassword::Drop() {
    TmyWipeSecret(m_password);
    m_nickname.clear();
    m_server.clear();
}
