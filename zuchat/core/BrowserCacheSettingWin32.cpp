/*
 * Swaps a registry value of the current user for a forced one and later puts the old one back.
 * Force writes a complete note of the old value before it changes anything, and both Restore and
 * RestoreLeftOver work from that note, not from memory. There is a single note, so a leftover one
 * has to be restored before Force is called, and Force must not run twice without a Restore
 * between: it would note the forced value as the user's own.
 */
#include "BrowserCacheSetting.h"

#include <windows.h>

const char CBrowserCacheSetting::kNoteKey[] = "Software\\Talmeny\\ZuChat\\BrowserSetting";

namespace {

// The kept value: the browser's key and value name, whether it existed,
// its type and up to 12 bytes of it.
struct Kept {
    std::string key, value;
    // On input to a query size is the room in data, afterwards the bytes really used: a 32-bit
    // number leaves 4.
    DWORD existed = 0, type = REG_DWORD, size = 0;
    BYTE data[12] = {};
};

// True only for a complete note. After the first failure ok stays false and the remaining queries
// are skipped; Data is required only if the value existed.
bool ReadNote(Kept* kept) {
    HKEY note;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CBrowserCacheSetting::kNoteKey, 0, KEY_READ, &note) != ERROR_SUCCESS)
        return false;
    char text[512];
    DWORD size = sizeof text - 1, type = 0;
    bool ok = RegQueryValueExA(note, "Key", nullptr, &type, (BYTE*)text, &size) == ERROR_SUCCESS && type == REG_SZ;
    // A registry string may be stored without its closing null, so the length is bounded by the
    // size read.
    if (ok) kept->key.assign(text, strnlen(text, size));
    // Reset before each query, because the previous one overwrote it with the length it returned.
    size = sizeof text - 1;
    ok = ok && RegQueryValueExA(note, "Value", nullptr, &type, (BYTE*)text, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (ok) kept->value.assign(text, strnlen(text, size));
    size = sizeof kept->existed;
    ok = ok && RegQueryValueExA(note, "Existed", nullptr, &type, (BYTE*)&kept->existed, &size) == ERROR_SUCCESS;
    size = sizeof kept->type;
    ok = ok && RegQueryValueExA(note, "Type", nullptr, &type, (BYTE*)&kept->type, &size) == ERROR_SUCCESS;
    kept->size = sizeof kept->data;
    if (ok && kept->existed)
        ok = RegQueryValueExA(note, "Data", nullptr, &type, kept->data, &kept->size) == ERROR_SUCCESS;
    RegCloseKey(note);
    return ok;
}

void PutBack(const Kept& kept) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kept.key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        if (kept.existed)
            RegSetValueExA(key, kept.value.c_str(), 0, kept.type, kept.data, kept.size);
        else
            RegDeleteValueA(key, kept.value.c_str());
        RegCloseKey(key);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, CBrowserCacheSetting::kNoteKey);
}

}  // namespace

void CBrowserCacheSetting::Force(const std::string& keyName, const std::string& valueName, unsigned long forced) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_READ | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    Kept kept;
    kept.key = keyName;
    kept.value = valueName;
    kept.size = sizeof kept.data;
    LONG read = RegQueryValueExA(key, valueName.c_str(), nullptr, &kept.type, kept.data, &kept.size);
    // A value that cannot be read, usually because there is none, is noted as not existing, and
    // restoring then deletes the forced one.
    kept.existed = read == ERROR_SUCCESS ? 1 : 0;
    // A value too long to keep is left alone rather than lost.
    if (read == ERROR_MORE_DATA) {
        RegCloseKey(key);
        return;
    }
    HKEY note;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kNoteKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &note, nullptr) !=
        ERROR_SUCCESS) {
        RegCloseKey(key);
        return;
    }
    // If the run ends between this note and the change below, the next start merely writes back
    // the value that is still there.
    bool noted =
        RegSetValueExA(note, "Key", 0, REG_SZ, (const BYTE*)keyName.c_str(), (DWORD)keyName.size() + 1) ==
            ERROR_SUCCESS &&
        RegSetValueExA(note, "Value", 0, REG_SZ, (const BYTE*)valueName.c_str(), (DWORD)valueName.size() + 1) ==
            ERROR_SUCCESS &&
        RegSetValueExA(note, "Existed", 0, REG_DWORD, (const BYTE*)&kept.existed, sizeof kept.existed) ==
            ERROR_SUCCESS &&
        RegSetValueExA(note, "Type", 0, REG_DWORD, (const BYTE*)&kept.type, sizeof kept.type) == ERROR_SUCCESS &&
        (!kept.existed || RegSetValueExA(note, "Data", 0, REG_BINARY, kept.data, kept.size) == ERROR_SUCCESS);
    RegCloseKey(note);
    // Without a whole note a run that ends before its restore would leave
    // the user's setting forced for good: it is not forced at all.
    if (!noted) {
        RegDeleteKeyA(HKEY_CURRENT_USER, kNoteKey);
        RegCloseKey(key);
        return;
    }
    DWORD value = (DWORD)forced;
    LONG set = RegSetValueExA(key, valueName.c_str(), 0, REG_DWORD, (const BYTE*)&value, sizeof value);
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) {
        // Nothing was changed: nothing to put back.
        RegDeleteKeyA(HKEY_CURRENT_USER, kNoteKey);
        return;
    }
    m_forced = true;
}

// Does nothing unless Force went through, and a second call has no effect.
void CBrowserCacheSetting::Restore() {
    if (!m_forced) return;
    m_forced = false;
    RestoreLeftOver();
}

bool CBrowserCacheSetting::RestoreLeftOver() {
    Kept kept;
    if (!ReadNote(&kept)) {
        // An incomplete note is of no use for restoring, so it is dropped rather than tried again
        // at each start.
        RegDeleteKeyA(HKEY_CURRENT_USER, kNoteKey);
        return false;
    }
    PutBack(kept);
    return true;
}
