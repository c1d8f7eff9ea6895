#include "ReconnectPassword.h"

void WipeSecret(std::string& secret) {
    // The whole buffer: bytes past the end may still hold a longer text
    // the string held before. Growing to the capacity never reallocates.
    secret.resize(secret.capacity());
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
