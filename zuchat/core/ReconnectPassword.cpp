#include "ReconnectPassword.h"

void WipeSecret(std::string& secret) {
    for (char& c : secret) *static_cast<volatile char*>(&c) = 0;
    secret.clear();
}

void CReconnectPassword::KeepFrom(std::string& password) {
    if (!password.empty()) {
        WipeSecret(m_password);
        m_password = password;
    }
    WipeSecret(password);
}

void CReconnectPassword::RestoreTo(std::string& password) {
    if (password.empty()) password = m_password;
    WipeSecret(m_password);
}

void CReconnectPassword::Drop() { WipeSecret(m_password); }
