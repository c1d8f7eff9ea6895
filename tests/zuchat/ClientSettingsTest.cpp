// The settings file: defaults of a first start, the clamps and folder rules
// of loading and saving, the identity section per community server, and the
// derived values (start-up tip, mood picture).
#include <gtest/gtest.h>

#include "ClientSettings.h"
#include "TmySettingsFile.h"
#include "SignOnIdentity.h"
#include "TempFolder.h"

namespace {

const char kProgramDir[] = "C:\\Zu\\";

// Each test gets a temporary settings file and a fixed environment. The screen of 1280 x 1024
// gives the position checks known limits.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        path_ = TestTempFile("settings");
        env_.screenWidth = 1280;
        env_.screenHeight = 1024;
        env_.defaultHomeUrl = "http://home.example/";
        env_.defaultHomeServer = "chat.example";
        env_.defaultAnimationUrl = "http://anim.example/";
        // Reads server_ at each call, so a test can change the community server between two loads
        // or saves without a Reset.
        env_.communityServer = [this] { return server_; };
        Reset();
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // Acts as a restart: the settings object is replaced while the file and server_ stay. What a
    // load brings back after it can only come from the file or from defaults, not from values
    // still in memory.
    void Reset() {
        settings_ = CClientSettings();
        settings_.SetEnvironment(env_);
        settings_.SetProgramDirectory(kProgramDir);
        settings_.SetFileName(path_);
    }
    // The start-up sequence: load, and on the first start write a complete
    // file and load it again.
    void StartUp() {
        // The argument says whether the identity goes along. The save below passes 0, so a first
        // start writes no identity section, and the done mark is set before that save so that it
        // reaches the file.
        settings_.LoadAll(1);
        if (!settings_.m_startUpDone) {
            settings_.m_startUpDone = 1;
            settings_.SaveAll(0);
            settings_.SetFileName(path_);
            settings_.LoadAll(1);
        }
    }
    // Reads the file past CClientSettings, so a test sees the stored text, with folders still
    // relative. The fallback text tells a missing key from an empty value.
    std::string Raw(const std::string& section, const std::string& key) {
        return TmySettingsReadString(path_, section, key, "<absent>");
    }

    std::string path_;
    std::string server_;
    CSettingsEnvironment env_;
    CClientSettings settings_;
};

TEST_F(SettingsFile, FirstStartWritesEverySavedKeyWithDefaultsButNoIdentity) {
    StartUp();
    EXPECT_EQ(settings_.m_startUpDone, 1);
    EXPECT_EQ(Raw("Settings", "StartUpDone"), "1");
    EXPECT_EQ(Raw("Settings", "FaceCacheSize"), "200");
    EXPECT_EQ(Raw("Settings", "WinWidth"), "-1");
    EXPECT_EQ(Raw("Settings", "MainXPos"), "0");  // -1 lies off the screen
    EXPECT_EQ(Raw("Query", "MaxObservers"), "10");
    // The leave-community notice and Go To in a full room start on.
    EXPECT_EQ(Raw("Exit", "ShowExitDialog"), "1");
    EXPECT_EQ(Raw("Rooms", "OfferSimilarRoom"), "1");
    EXPECT_EQ(Raw("Community", "HomeServer"), "chat.example");
    // The title has taken the server's host name.
    EXPECT_EQ(Raw("Community", "ServerTitle"), "chat.example");
    EXPECT_EQ(Raw("Files", "Pictures"), "Exts\\StockAvatars\\");
    // Favorite keeps its full path in the file, while Pictures above is stored relative to the
    // program folder and becomes a full path again in m_pictures.
    EXPECT_EQ(Raw("Files", "Favorite"), "C:\\Zu\\zuchat.txt");
    EXPECT_EQ(Raw("DLLs", "Resources"), "ZuRes.dll");
    EXPECT_EQ(Raw("Settings", "AwayMsg"), "Not accepting IMs at this time.");
    // Read-only keys, a default home page and the default tour name stay out.
    EXPECT_EQ(Raw("Settings", "IsDebug"), "<absent>");
    EXPECT_EQ(Raw("Community", "HomeURL"), "<absent>");
    EXPECT_EQ(Raw("Tour", "Name"), "<absent>");
    EXPECT_EQ(Raw("Audio", "Directory"), "<absent>");
    // server_ is empty in this test, so an identity would have gone into the section with nothing
    // after the dash.
    EXPECT_FALSE(TmySettingsSectionHasKeys(path_, "Identity-"));
    EXPECT_EQ(settings_.m_pictures, "C:\\Zu\\Exts\\StockAvatars\\");
    EXPECT_EQ(settings_.m_listFile, "C:\\Zu\\zuserver.hst");
    EXPECT_EQ(settings_.m_homeUrl, "http://home.example/");
    EXPECT_EQ(settings_.m_layoutMode, 0);
    EXPECT_EQ(settings_.m_showMyRow, 1);
    EXPECT_EQ(settings_.m_timerTickLimit, 1);
}

// A value out of range does not always go to the nearest limit. A face cache of 900 becomes 250,
// but a MyselfXPos of 10000 becomes 2000 and a MainXPos of 1280, one past the last column of the
// screen, becomes 0. WinWidth keeps even -7, and text that is no number loads as 0.
TEST_F(SettingsFile, LoadClampsOutOfRangeValues) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        // A pointer to member lets one loop check a different field in each case.
        int CClientSettings::*member;
        int expected;
    } cases[] = {
        {"Settings", "FaceCacheSize", "900", &CClientSettings::m_faceCacheSize, 250},
        {"Settings", "FaceCacheSize", "250", &CClientSettings::m_faceCacheSize, 250},
        {"Query", "MaxObservers", "0", &CClientSettings::m_maxObservers, 1},
        // The preferences accept up to 200 observers; the file keeps that.
        {"Query", "MaxObservers", "75", &CClientSettings::m_maxObservers, 75},
        {"Query", "MaxObservers", "200", &CClientSettings::m_maxObservers, 200},
        {"Query", "MaxObservers", "201", &CClientSettings::m_maxObservers, 200},
        {"Settings", "MyselfXPos", "10000", &CClientSettings::m_myselfXPos, 2000},
        {"Settings", "MyselfXPos", "9999", &CClientSettings::m_myselfXPos, 9999},
        {"Settings", "MyselfYPos", "-3", &CClientSettings::m_myselfYPos, 2000},
        {"Settings", "MainXPos", "1280", &CClientSettings::m_mainXPos, 0},
        {"Settings", "MainXPos", "1279", &CClientSettings::m_mainXPos, 1279},
        {"Settings", "MainYPos", "1024", &CClientSettings::m_mainYPos, 0},
        {"Settings", "WinWidth", "-7", &CClientSettings::m_winWidth, -7},
        {"Settings", "BalloonTime", "abc", &CClientSettings::m_balloonTime, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a file with only its own key, so an earlier case cannot supply a
        // value.
        std::remove(path_.c_str());
        TmySettingsWriteString(path_, c.section, c.key, c.stored);
        Reset();
        settings_.LoadAll(0);
        EXPECT_EQ(settings_.*c.member, c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsFile, FolderValuesAreRelativeToTheProgramFolderOnlyWhenTheyStartThere) {
    TmySettingsWriteString(path_, "Files", "Pictures", "D:\\Pics\\");
    // A path without a drive is taken as lying under the program folder: loading makes it
    // C:\Zu\Mine\, and saving cuts the folder off again.
    TmySettingsWriteString(path_, "Files", "PersonPict", "Mine\\");
    TmySettingsWriteString(path_, "Files", "Tours", "D:\\Backup\\C:\\Zu\\Tours\\");
    // The case differs from kProgramDir on purpose. Saving still cuts the prefix, and the rest
    // keeps its own case.
    TmySettingsWriteString(path_, "Gesture", "Directory", "c:\\zu\\Moves\\");
    settings_.LoadAll(0);
    EXPECT_EQ(settings_.m_pictures, "D:\\Pics\\");
    EXPECT_EQ(settings_.m_personPict, "C:\\Zu\\Mine\\");
    settings_.SaveAll(0);
    EXPECT_EQ(Raw("Files", "Pictures"), "D:\\Pics\\");
    EXPECT_EQ(Raw("Files", "PersonPict"), "Mine\\");
    // The program folder's text inside another path is not cut out of it.
    EXPECT_EQ(Raw("Files", "Tours"), "D:\\Backup\\C:\\Zu\\Tours\\");
    // Windows paths are the same in any case.
    EXPECT_EQ(Raw("Gesture", "Directory"), "Moves\\");
}

TEST_F(SettingsFile, HomeUrlAndTourNameAreWrittenOnlyWhenTheyDifferFromTheDefault) {
    // This load fills m_homeUrl with the environment's default, so the first save below finds no
    // difference and leaves the key out.
    settings_.LoadAll(0);
    settings_.m_nickName = "Ann";
    settings_.m_tourName = "Ann's tour";
    settings_.m_tourNameIsDefault = 1;
    settings_.SaveAll(0);
    EXPECT_EQ(Raw("Community", "HomeURL"), "<absent>");
    EXPECT_EQ(Raw("Tour", "Name"), "<absent>");
    settings_.m_homeUrl = "http://elsewhere.example/";
    settings_.m_tourName = "Night walk";
    settings_.m_tourNameIsDefault = 0;
    settings_.SaveAll(0);
    EXPECT_EQ(Raw("Community", "HomeURL"), "http://elsewhere.example/");
    EXPECT_EQ(Raw("Tour", "Name"), "Night walk");

    // Puts the default name into the file by hand, which the save above would not do, to see
    // whether loading recognises it.
    TmySettingsWriteString(path_, "Tour", "Name", "Ann's tour");
    Reset();
    // The nickname has to be there before the load because the default tour name is made from it:
    // "Ann" gives "Ann's tour". The stored text equals that, so the flag turns on.
    settings_.m_nickName = "Ann";
    settings_.LoadAll(0);
    EXPECT_EQ(settings_.m_tourNameIsDefault, 1);
    EXPECT_EQ(settings_.GetDefaultTourName(), "Ann's tour");
}

// Entries end with a semicolon and hold a number, a comma, and Y or N with a digit. Only the first
// entry numbered 1 counts. In "0,N2;2,N5;1,Y7;" the first two are passed over and the Y gives 1,
// while "1,N1;1,Y2;" stops at the N and gives 0. Text without such an entry gives 0 too.
TEST_F(SettingsFile, StartUpTipFollowsTheFirstTypeOneEntry) {
    struct Case {
        const char* lastTip;
        int flag;
    } cases[] = {
        {"", 0},
        {"1,Y3;", 1},
        {"1,N3;", 0},
        {"0,N2;2,N5;1,Y7;", 1},
        {"1,N1;1,Y2;", 0},
        {"2,Y1;", 0},
        {"garbage", 0},
    };
    for (const Case& c : cases) {
        std::remove(path_.c_str());
        // The empty case writes nothing, so it tests a missing file rather than an empty value.
        if (*c.lastTip) TmySettingsWriteString(path_, "Tips", "LastTipNew", c.lastTip);
        Reset();
        settings_.LoadAll(0);
        EXPECT_EQ(settings_.m_startUpTip, c.flag) << c.lastTip;
    }
}

TEST_F(SettingsFile, IdentityLivesInTheSectionOfTheCommunityServer) {
    server_ = "chat.example";
    // This mark decides what a missing nickname becomes: "NoName" with it, empty text without it,
    // as the second load below shows.
    TmySettingsWriteString(path_, "Settings", "StartUpDone", "1");
    TmySettingsWriteString(path_, "Identity-chat.example", "Name", "Ann Example");
    settings_.LoadAll(1);
    EXPECT_EQ(settings_.m_name, "Ann Example");
    EXPECT_EQ(settings_.m_nickName, "NoName");  // missing, after the first start

    std::remove(path_.c_str());
    TmySettingsWriteString(path_, "Identity-chat.example", "Name", "Ann Example");
    Reset();
    settings_.LoadAll(1);
    EXPECT_EQ(settings_.m_nickName, "");  // missing, before the first start is done

    settings_.m_nickName = "ann";
    settings_.m_sel = 3;
    settings_.m_gender = "f";
    settings_.SaveAll(1);
    EXPECT_EQ(Raw("Identity-chat.example", "NickName"), "ann");
    EXPECT_EQ(Raw("Identity-chat.example", "Sel"), "3");
    EXPECT_EQ(Raw("Identity-chat.example", "Gender"), "f");
    EXPECT_EQ(Raw("Settings", "NickName"), "<absent>");

    // With no server name the identity is still saved, in a section named by the bare prefix.
    server_.clear();
    settings_.SaveAll(1);
    EXPECT_EQ(Raw("Identity-", "NickName"), "ann");

    // A server without a section keeps the identity in memory.
    server_ = "other.example";
    // No section exists for this server, so the load leaves the nickname alone instead of setting
    // "NoName" or empty text. GetIdentityNickName reads another server's section without switching
    // to it, and gives the nickname in memory for the server that has none.
    settings_.m_nickName = "kept";
    settings_.LoadAll(1);
    EXPECT_EQ(settings_.m_nickName, "kept");
    EXPECT_EQ(settings_.GetIdentityNickName("chat.example"), "ann");
    EXPECT_EQ(settings_.GetIdentityNickName("other.example"), "kept");
}

// The Home URL and the identity texts (which another program may set
// through DDE) come back whole at the next start, and so the save after it
// writes them back whole.
TEST_F(SettingsFile, LongValuesComeBackWholeAcrossLoadAndSave) {
    server_ = "chat.example";
    settings_.LoadAll(1);
    const std::string url = "http://home.example/" + std::string(400, 'u');
    // The name has 300 characters and the address 269, so a buffer of 256 anywhere on the way
    // would cut both. The URL above has 420.
    const std::string name = std::string(300, 'N'), email = std::string(256, 'e') + "@mail.example";
    settings_.m_homeUrl = url;
    settings_.m_nickName = "ann";
    settings_.m_name = name;
    settings_.m_email = email;
    settings_.SaveAll(1);
    // The second round loads what the first round saved, so text cut by either step would show up
    // here.
    for (int round = 0; round < 2; ++round) {
        Reset();
        settings_.LoadAll(1);
        EXPECT_EQ(url, settings_.m_homeUrl);
        EXPECT_EQ(name, settings_.m_name);
        EXPECT_EQ(email, settings_.m_email);
        settings_.SaveAll(1);
    }
}

TEST_F(SettingsFile, SignOnIdentityKeepsThePasswordOutOfTheFile) {
    server_ = "chat.example";
    CSignOnIdentity identity;
    // The plus sign decodes to a space, so the nickname is "Ann B", and the empty Guest value
    // leaves the guest flag at 0.
    ASSERT_TRUE(identity.Parse("zus://?nickname=Ann+B&pswd=s3cret-Word&Guest=&Part1=SignOnPartText"));
    CSignOnState state;
    identity.Apply(settings_, server_, state);
    EXPECT_EQ(settings_.m_nickName, "Ann B");
    EXPECT_EQ(settings_.GetIdentityNickName(server_), "Ann B");
    EXPECT_EQ(state.password, "s3cret-Word");
    EXPECT_EQ(state.guest, 0);
    EXPECT_EQ(settings_.m_part1, "SignOnPartText");
    settings_.SaveAll(1);
    // Searches the whole file instead of single keys, so the password would be found under
    // whatever name it was written.
    std::string file = ReadText(path_);
    EXPECT_EQ(file.find("s3cret"), std::string::npos);
    EXPECT_EQ(file.find("SignOnPartText"), std::string::npos);  // sign-on texts are never stored
}

// A sign-on URL's nickname decoded into a line break would, written as it
// stands, open a section of its own with keys the identity then reads.
TEST_F(SettingsFile, ASignOnNicknameWithALineBreakNeitherSignsOnNorWritesLines) {
    server_ = "chat.example";
    CSignOnIdentity identity;
    // Decoded, the nickname is "Ann", a line break, a section header for this very server, another
    // break and a Normal= line. Parse accepts the URL all the same; NicknameIsPlain is the
    // separate check that a caller has to make. A tab fails it too, while a space and an
    // exclamation mark pass.
    ASSERT_TRUE(identity.Parse("zus://?nickname=Ann%0D%0A%5BIdentity-chat.example%5D%0D%0ANormal%3D%5C%5Chost%5Cshare"
                               "%5Cface.gif&pswd=x"));
    EXPECT_FALSE(identity.NicknameIsPlain());
    ASSERT_TRUE(identity.Parse("zus://?nickname=Ann%09B&pswd=x"));
    EXPECT_FALSE(identity.NicknameIsPlain());
    ASSERT_TRUE(identity.Parse("zus://?nickname=Ann+B%21&pswd=x"));
    EXPECT_TRUE(identity.NicknameIsPlain());

    // Even applied, the settings file keeps it as one value of one line.
    ASSERT_TRUE(identity.Parse("zus://?nickname=Ann%0D%0ANormal%3D%5C%5Chost%5Cshare%5Cface.gif&pswd=x"));
    CSignOnState state;
    // Apply does not refuse the nickname, so the settings file is the last place that can keep the
    // break from starting a new line.
    identity.Apply(settings_, server_, state);
    settings_.SaveAll(1);
    Reset();
    settings_.LoadAll(1);
    // An empty m_normal shows that the text after the break did not become a key, and the nickname
    // below still holds that text in full.
    EXPECT_EQ(settings_.m_normal, "");
    EXPECT_EQ(settings_.m_nickName, "Ann\r\nNormal=\\\\host\\share\\face.gif");
}

// What the user typed over several lines comes back whole after a restart.
TEST_F(SettingsFile, MultiLineValuesComeBackWholeAndPlainValuesAreStoredAsTheyWere) {
    server_ = "chat.example";
    StartUp();
    // The indentation and the trailing space are there because a reader that trims values would
    // lose them.
    settings_.m_personalQuote = "first line\r\nsecond line\r\n  third, indented ";
    settings_.m_awayMsg = "Away until Monday.\r\nCall me.";
    settings_.m_hobbies = "C:\\plain\\value";
    settings_.SaveAll(1);
    Reset();
    settings_.LoadAll(1);
    EXPECT_EQ(settings_.m_personalQuote, "first line\r\nsecond line\r\n  third, indented ");
    EXPECT_EQ(settings_.m_awayMsg, "Away until Monday.\r\nCall me.");
    EXPECT_EQ(settings_.m_hobbies, "C:\\plain\\value");
    // Looks at the raw text because a load would hide the difference: backslashes in a value
    // without line breaks must be stored single, not doubled or otherwise marked.
    EXPECT_NE(ReadText(path_).find("\r\nHobbies=C:\\plain\\value\r\n"), std::string::npos);
}

TEST_F(SettingsFile, SendingFilesIsOffWithoutReadingWhenTheLibraryForbidsIt) {
    TmySettingsWriteString(path_, "SendFiles", "EnableSendingFiles", "1");
    // The file says 1, but the environment overrules it. Reset is what hands the changed
    // environment to the settings. Loading the same file once more with sending allowed gives 1,
    // so the refusal did not alter the stored value.
    env_.sendFileAllowed = false;
    Reset();
    settings_.LoadAll(0);
    EXPECT_EQ(settings_.m_enableSendingFiles, 0);
    env_.sendFileAllowed = true;
    Reset();
    settings_.LoadAll(0);
    EXPECT_EQ(settings_.m_enableSendingFiles, 1);
}

TEST(ClientSettingsMood, PicturesFollowTheCurrentMood) {
    CClientSettings s;
    s.m_normal = "n.bmp";
    s.m_happy = "h.bmp";
    // There is no mood 7. GetMoodPicture then falls back to the normal picture and also writes 1
    // into m_sel, so this getter changes the object.
    s.m_sel = 7;
    EXPECT_EQ(s.GetMoodPicture(), "n.bmp");
    EXPECT_EQ(s.m_sel, 1);
    s.m_sel = 2;
    EXPECT_EQ(s.GetMoodPicture(), "h.bmp");
    // In mood 2 only the happy picture is cleared, and the selection returns to mood 1.
    s.ClearMoodPicture();
    EXPECT_EQ(s.m_happy, "");
    EXPECT_EQ(s.m_normal, "n.bmp");
    EXPECT_EQ(s.m_sel, 1);
    EXPECT_FALSE(s.HasMoodChoice());
    s.m_angry = "a.bmp";
    EXPECT_TRUE(s.HasMoodChoice());
    s.ClearMoodPicture();  // mood 1 clears them all
    EXPECT_EQ(s.m_normal, "");
    EXPECT_EQ(s.m_angry, "");
    // With no picture at all the answer is true, as it is with normal and angry both set. It was
    // false above, where the normal picture stood alone.
    EXPECT_TRUE(s.HasMoodChoice());
}

}  // namespace
