#ifndef PINGWELL_PASSWORD_VAULT_H
#define PINGWELL_PASSWORD_VAULT_H

// Protection of the saved passwords for the current user: the system's data
// protection (CryptProtectData) on the target; a marked stand-in on the
// host, where there is none, so the settings rules can be tested there.
#include <string>

bool VaultProtect(const std::string& plain, std::string* blob);
// False when the blob cannot be unprotected (another user, damaged).
bool VaultUnprotect(const std::string& blob, std::string* plain);

#endif
