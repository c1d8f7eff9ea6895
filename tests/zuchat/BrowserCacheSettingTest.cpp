// The browser's cache setting is forced under the current user's key and
// put back at exit, or at the next start when a run ended without it.
#include <gtest/gtest.h>
#include <windows.h>

#include "BrowserCacheSetting.h"

namespace {

const char kKey[] = "Software\\ZuChatTest\\Internet Settings";

// False stands for a missing key as well as a missing value.
bool ReadDword(DWORD* value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = sizeof *value, type = 0;
    bool ok = RegQueryValueExA(key, "SyncMode", nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void WriteDword(DWORD value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "SyncMode", 0, REG_DWORD, (const BYTE*)&value, sizeof value);
    RegCloseKey(key);
}

class BrowserSetting : public testing::Test {
protected:
    // Both keys go before and after each test, so a value or note left by an aborted run cannot
    // decide the next result. Deleting a key that does not exist merely returns an error, which is
    // ignored.
    void SetUp() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, CBrowserCacheSetting::kNoteKey);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(BrowserSetting, ForcedWhileRunningAndPutBackAtExit) {
    WriteDword(1);
    CBrowserCacheSetting setting;
    setting.Force(kKey, "SyncMode", 3);
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(&value));
    EXPECT_EQ(value, 3u);
    setting.Restore();
    ASSERT_TRUE(ReadDword(&value));
    EXPECT_EQ(value, 1u);
    // After Restore there is nothing left over for a next start.
    EXPECT_FALSE(CBrowserCacheSetting::RestoreLeftOver());
}

TEST_F(BrowserSetting, ARunThatEndedWithoutRestoringIsPutRightAtTheNextStart) {
    WriteDword(4);
    {
        // Leaving the scope must not put the value back: it still reads 3 below. The old 4
        // therefore has to survive outside the object, where the static RestoreLeftOver finds it.
        CBrowserCacheSetting crashed;
        crashed.Force(kKey, "SyncMode", 3);
    }  // no Restore: the process "ended"
    DWORD value = 0;
    ASSERT_TRUE(ReadDword(&value));
    EXPECT_EQ(value, 3u);
    EXPECT_TRUE(CBrowserCacheSetting::RestoreLeftOver());
    ASSERT_TRUE(ReadDword(&value));
    EXPECT_EQ(value, 4u);
}

// Without WriteDword even the key is missing when Force runs.
TEST_F(BrowserSetting, AValueThatDidNotExistIsRemovedAgain) {
    CBrowserCacheSetting setting;
    setting.Force(kKey, "SyncMode", 3);
    setting.Restore();
    DWORD value = 0;
    EXPECT_FALSE(ReadDword(&value));
}

}  // namespace
