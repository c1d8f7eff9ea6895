#include "ReconnectPassword.h"

void CReconnectPassword::KeepFrom(std::string& password) {
    if (!password.empty()) {
        TmyWipeSecret(m_password);
        m_password = password;
    }
    TmyWipeSecret(password);
}

void CReconnectPassword::RestoreTo(std::string& password) {
    if (password.empty()) password = m_password;
    TmyWipeSecret(m_password);
}

void CReconnectPassword::Drop() { TmyWipeSecret(m_password); }
