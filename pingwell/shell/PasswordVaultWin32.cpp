/*
 * Wraps the system's data protection calls, copying each result into a string and freeing the
 * system's buffer; when a call fails, the output string stays untouched.
 */
#include <windows.h>
#include <wincrypt.h>

#include "PasswordVault.h"

bool VaultProtect(const std::string& plain, std::string* blob) {
    DATA_BLOB in{DWORD(plain.size()), (BYTE*)plain.data()};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, L"pingwell", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    blob->assign((const char*)out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

bool VaultUnprotect(const std::string& blob, std::string* plain) {
    DATA_BLOB in{DWORD(blob.size()), (BYTE*)blob.data()};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    plain->assign((const char*)out.pbData, out.cbData);
    // The buffer holds the plain password, so it is wiped before its memory goes back to the
    // system.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}
