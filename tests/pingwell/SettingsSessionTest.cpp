// The tracker's settings files and the sign-on session's decisions, against
// real files in a temporary folder and a frame that records what it is asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "PwMessageBox.h"
#include "Settings.h"
#include "SignOnFrame.h"
#include "SignOnSession.h"
#include "PeerProcess.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> g_boxes;
int RecordBox(const std::string& caption, const std::string& text) {
    g_boxes.push_back(caption + "|" + text);
    return PwIdOk;
}

class RecordingFrame : public ISignOnFrame {
public:
    std::vector<std::string> calls;
    int signOnResult = 0;
    int SignOn(const std::string& name, const std::string&, int flag, int mode) override {
        calls.push_back("SignOn " + name + " " + std::to_string(flag) + " " + std::to_string(mode));
        return signOnResult;
    }
    int SignOnStored(int mode) override {
        calls.push_back("SignOnStored " + std::to_string(mode));
        return signOnResult;
    }
    void SaveList() override { calls.push_back("SaveList"); }
    void LoadList() override { calls.push_back("LoadList"); }
    void OnListLoaded() override { calls.push_back("OnListLoaded"); }
    void NotifyListChanged() override { calls.push_back("NotifyListChanged"); }
    void ShowStatus() override { calls.push_back("ShowStatus"); }
    void SetStatusText(const std::string& text) override { calls.push_back("Status " + text); }
    void SetSignOnCommandsAllowed(int allowed) override { calls.push_back("Allowed " + std::to_string(allowed)); }
    unsigned SetTimer(unsigned id, unsigned ms) override {
        calls.push_back("SetTimer " + std::to_string(id) + " " + std::to_string(ms));
        return id;
    }
    void KillTimer(unsigned id) override { calls.push_back("KillTimer " + std::to_string(id)); }
    int ShowServerInaccessible(int mode) override {
        calls.push_back("ServerInaccessible " + std::to_string(mode));
        return PwIdOk;
    }
    void ShowSignInDialog(const std::string& name, const std::string&, int) override {
        calls.push_back("SignInDialog " + name);
    }
    bool Saw(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
};

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir();
        main = dir + "/pingwell.ini";
        g_boxes.clear();
        PwSetMessageBoxHook(RecordBox);
    }
    void TearDown() override { PwSetMessageBoxHook(nullptr); }
    std::string dir, main;
};

}  // namespace

TEST_F(SettingsFixture, EdgeCasesOfTheFiles) {
    WriteFile(main, "[Messages]\r\nAwayMessage=\r\n[Settings]\r\nInvisible=1\r\nShowSignOn=0\r\n[SignOn]\r\nLastName=bob@buddy\r\n");
    CIniSettings s(main);
    s.Load();
    EXPECT_EQ("I'm temporarily away from my computer", s.GetAwayMessage());  // empty reads as default
    EXPECT_EQ(0, s.GetInvisible());                                          // away loads as active
    EXPECT_EQ("bob", s.GetInviteNickName());
    EXPECT_EQ("bob@buddy", s.GetAwayEmail());
    EXPECT_EQ(1, s.TakeFirstRun());
    EXPECT_EQ(0, s.TakeFirstRun());

    struct Case {
        const char* name;
        const char* stem;
        const char* nick;
    } cases[] = {
        {"abcdefghij", "abcdefgh", "abcdefgh"},
        {"abcdefg.x", "abcdefg", "abcdefg."},
        {"ab@host.example", "ab@host", "ab"},
        {"a/b:c*?\"<>|", "a_b_c___", "a/b:c*?\""},
        {"abcdefghijklmnopq", "abcdefgh", "abcdefgh"},
        {"abcdefghi@buddy", "abcdefgh", "abcdefgh"},
        {"DEFAULT", "_DEFAULT", "DEFAULT"},
        {"default  x", "_default", "default "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stem, CSettings::FileStem(c.name)) << c.name;
        EXPECT_EQ(c.nick, CSettings::DefaultInviteNickName(c.name)) << c.name;
    }
}

// The proxy fields come back whole however long they are, so the next save
// writes back what was typed, not the first 255 characters of it.
TEST_F(SettingsFixture, LongProxyFieldsReadBackWhole) {
    const std::string server = "proxy." + std::string(300, 'p') + ".example";
    const std::string name = std::string(400, 'n'), userId = std::string(256, 'u');
    {
        CIniSettings s(main);
        s.Load();
        s.SetServer(server);
        s.SetSocks5Name(name);
        s.SetSocks4UserId(userId);
        s.SetHttpsServer(server);
        s.Save();
    }
    for (int round = 0; round < 2; ++round) {
        CIniSettings s(main);
        s.Load();
        EXPECT_EQ(server, s.GetServer());
        EXPECT_EQ(name, s.GetSocks5Name());
        EXPECT_EQ(userId, s.GetSocks4UserId());
        EXPECT_EQ(server, s.GetHttpsServer());
        s.Save();
    }
}

TEST_F(SettingsFixture, PasswordsAreProtectedWhileShowSignOnIsZeroAndEmptyOtherwise) {
    CIniSettings s(main);
    s.Load();
    s.SetLastName("carol");
    s.SetPassword("se cret&=");
    s.SetShowSignOn(0);
    s.SetSocks5Password("proxy pw");
    s.Save();
    std::string file = Slurp(main);
    EXPECT_EQ(std::string::npos, file.find("se cret"));
    EXPECT_EQ(std::string::npos, file.find("proxy pw"));
    CIniSettings back(main);
    back.Load();
    EXPECT_EQ("se cret&=", back.GetPassword());
    EXPECT_EQ("proxy pw", back.GetSocks5Password());

    s.SetShowSignOn(1);
    s.Save();
    CIniSettings again(main);
    again.Load();
    EXPECT_EQ("", again.GetPassword());

    // A stored value that cannot be unprotected reads as empty.
    WriteFile(main, "[SignOn]\r\nLastName=carol\r\nPassword=abcdzz\r\n[Settings]\r\nShowSignOn=0\r\n");
    CIniSettings broken(main);
    broken.Load();
    EXPECT_EQ("", broken.GetPassword());
    EXPECT_EQ("carol", broken.GetLastName());
}

TEST_F(SettingsFixture, MembersSharingTheirFirstCharactersKeepTheirOwnFiles) {
    CIniSettings s(main);
    s.Load();
    s.SetLastName("longname1");
    s.SetBeepIM(0);
    s.Save();
    s.Save();  // a later save adds no second entry
    EXPECT_NE(std::string::npos, Slurp(main).find("Num=1"));
    CIniSettings t(main);
    t.Load();
    // A member switch: the sign-on section changes, the options are read again.
    t.SetLastName("longname2");
    t.SaveSignOn();
    t.Load();
    t.SetBeepIM(1);
    t.Save();
    std::string first = Slurp(main);
    EXPECT_NE(std::string::npos, first.find("longname1=" + dir + "/longname.txt"));
    EXPECT_NE(std::string::npos, first.find("longname2=" + dir + "/longname~2.txt"));
    EXPECT_NE(std::string::npos, Slurp(dir + "/longname~2.txt").find("longname2=longname~2.dat"));
    EXPECT_NE(std::string::npos, Slurp(dir + "/longname.txt").find("BeepIM=0"));
    EXPECT_NE(std::string::npos, Slurp(dir + "/longname~2.txt").find("BeepIM=1"));
}

// A member named like a device would have his settings and list sent to the
// device, and one named like the list every newcomer starts from would hand
// his own list to them: his files get names of their own, and keep them.
TEST_F(SettingsFixture, MembersNamedLikeDevicesOrTheProgramsFilesKeepFilesOfTheirOwn) {
    struct Case {
        const char* name;
        const char* stem;
    } cases[] = {{"con", "_con"}, {"aux.bob", "_aux.bob"}, {"COM1", "_COM1"}, {"prn.a", "_prn.a"}, {"lpt9@x", "lpt9@x"},
                 {"nul ", "_nul"}, {"default", "_default"}, {"Default.x", "_Default"},
                 {"default@home", "default@"}};
    int beep = 0;
    for (const Case& c : cases) {
        CIniSettings s(main);
        s.Load();
        // A member switch, as the sign-on makes it.
        s.SetLastName(c.name);
        s.SaveSignOn();
        s.Load();
        s.SetBeepIM(beep);
        s.Save();
        EXPECT_NE(std::string::npos, Slurp(dir + "/" + c.stem + ".txt").find("BeepIM=" + std::to_string(beep)))
            << c.name;
        EXPECT_EQ(std::string(c.stem) + ".dat", s.GetMemberListFile()) << c.name;
        CIniSettings again(main);
        again.Load();
        EXPECT_EQ(beep, again.GetBeepIM()) << c.name;
        beep ^= 1;
    }
}

// A member named "default" whose entry an older program wrote names the
// program's own list: that entry is passed by for a file of his own.
TEST_F(SettingsFixture, NoMemberTakesTheProgramsListOrAnotherMembersListFile) {
    std::ofstream(main) << "[SignOn]\r\nLastName=Default\r\n[Users]\r\ndefault=DEFAULT.DAT \r\n";
    CIniSettings s(main);
    s.Load();
    EXPECT_EQ("_Default.dat", s.GetMemberListFile());
    EXPECT_EQ(dir + "/default.dat", s.DefaultListPath());

    // A newcomer sharing his first characters with a member who has files
    // lists into a file of his own from his first sign-on on, not into the
    // other's, and his entries keep it.
    s.SetLastName("longname1");
    s.SaveSignOn();
    s.Load();
    s.Save();
    s.SetLastName("longname2");
    s.SaveSignOn();
    s.Load();
    EXPECT_EQ("longname~2.dat", s.GetMemberListFile());
    s.Save();
    CIniSettings again(main);
    again.Load();
    EXPECT_EQ("longname~2.dat", again.GetMemberListFile());
    // A list file whose member's entries were never written is his.
    again.SetLastName("crashed");
    again.SaveSignOn();
    std::ofstream(dir + "/crashed.dat") << "0\n[List]\n";
    again.Load();
    EXPECT_EQ("crashed.dat", again.GetMemberListFile());
}

// A name is a key of the main file: one that would break its line or open a
// section keeps the member's settings in the main file and adds no key.
TEST_F(SettingsFixture, ANameThatCannotBeAKeyWritesNoLinesOfItsOwn) {
    const std::string names[] = {"a=b", "x\r\n[Settings]\r\nLaunchAtStartup=1", "[Persons]", "c]"};
    for (const std::string& name : names) {
        std::remove(main.c_str());
        CIniSettings s(main);
        s.Load();
        s.SetLastName(name);
        s.SetBeepIM(0);
        s.Save();
        std::istringstream file(Slurp(main));
        int settingsSections = 0;
        for (std::string line; std::getline(file, line);) {
            EXPECT_NE(0u, line.rfind("[Persons]", 0)) << name;
            EXPECT_NE("c]\r", line) << name;
            settingsSections += line.rfind("[Settings]", 0) == 0;
        }
        EXPECT_EQ(1, settingsSections) << name;
        CIniSettings again(main);
        again.Load();
        EXPECT_EQ(name, again.GetLastName());
        EXPECT_EQ(0, again.GetBeepIM()) << name;
        // The list file is named by the file-name rule, not by a key.
        EXPECT_EQ(CSettings::FileStem(name) + ".dat", again.GetMemberListFile()) << name;
    }
}

TEST_F(SettingsFixture, SwitchingMembersLosesNothing) {
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    CAutoSignOnSession session(&s, &frame, 30000, 600000);
    session.OnSignedOn("amy", "pa", 0, 1);
    s.SetBeepIM(0);
    s.Save();
    session.OnSignedOn("ben", "pb", 0, 1);
    EXPECT_TRUE(frame.Saw("LoadList"));
    EXPECT_EQ("ben", s.GetLastName());
    EXPECT_EQ("pb", s.GetPassword());
    EXPECT_EQ(1, s.GetBeepIM());  // ben's own options, not amy's
    CIniSettings reread(main);
    reread.Load();
    EXPECT_EQ("ben", reread.GetLastName());
    EXPECT_EQ("pb", reread.GetPassword());
    EXPECT_NE(std::string::npos, Slurp(dir + "/amy.txt").find("BeepIM=0"));

    // A sign-on as cy refused with a code retried later still makes cy the
    // member: his list is read now, not ben's kept under his name; one
    // refused under ben's own name keeps ben's list.
    frame.calls.clear();
    session.OnSignOnError(206, "ben", "pb", 0);
    EXPECT_FALSE(frame.Saw("LoadList"));
    session.OnSignOnError(206, "cy", "pc", 0);
    EXPECT_EQ("cy", s.GetLastName());
    EXPECT_TRUE(frame.Saw("LoadList"));
}

TEST_F(SettingsFixture, ErrorCodesGiveTheirMessagesAndNextSteps) {
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    s.SetCommunity("buddy.test");
    CAutoSignOnSession session(&s, &frame, 30000, 600000);

    session.OnSignOnError(229, "dora", "pw", 0);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Pingwell|For your protection you have been disconnected. Come back soon.", g_boxes[0]);

    g_boxes.clear();
    frame.calls.clear();
    session.OnSignOnError(226, "dora", "pw", 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(frame.Saw("ServerInaccessible 0"));

    g_boxes.clear();
    s.SetLastName("");
    // A file of its own: dora's sign-on above is in the main file already.
    CIniSettings fresh(dir + "/fresh.ini");
    fresh.Load();
    fresh.SetCommunity("buddy.test");
    CAutoSignOnSession other(&fresh, &frame, 30000, 600000);
    other.OnSignOnError(250, "erin", "pw", 0);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Pingwell|Unable to connect to buddy.test. Server connection problem. Please try again later.",
              g_boxes[0]);
    EXPECT_EQ("", fresh.GetLastName());  // nothing recorded

    g_boxes.clear();
    other.OnSignOnError(204, "erin", "pw", 0);
    EXPECT_EQ("Pingwell|Unable to connect to buddy.test. Server Connection Error 204. Please contact Support.",
              g_boxes.at(0));
    EXPECT_EQ("erin", fresh.GetLastName());

    g_boxes.clear();
    frame.calls.clear();
    other.OnSignOnError(224, "erin", "pw", 0);
    EXPECT_TRUE(frame.Saw("SignInDialog erin"));
    other.SetSignInOpen(1);
    frame.calls.clear();
    other.OnSignOnError(224, "erin", "pw", 0);
    EXPECT_FALSE(frame.Saw("SignInDialog erin"));
}

TEST_F(SettingsFixture, ReconnectWindowRetriesThenReports) {
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    CAutoSignOnSession session(&s, &frame, 1000, 5000);
    session.OnSignOnError(243, "fay", "pw", 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(frame.Saw("SetTimer 3 5000"));
    EXPECT_TRUE(frame.Saw("SetTimer 2 1000"));
    EXPECT_TRUE(frame.Saw("Status Connecting to server..."));
    frame.calls.clear();
    session.OnSignOnError(207, "fay", "pw", 0);  // within the window: only the retry restarts
    EXPECT_FALSE(frame.Saw("SetTimer 3 5000"));
    EXPECT_TRUE(frame.Saw("SetTimer 2 1000"));
    frame.calls.clear();
    session.OnRetryTimer();  // the retry fails (signOnResult 0)
    EXPECT_TRUE(frame.Saw("SignOnStored 1"));
    session.OnWindowTimer();
    EXPECT_TRUE(session.IsWindowExpired());
    session.OnSignOnError(243, "fay", "pw", 0);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].find("Connection to server reset."));
    EXPECT_TRUE(frame.Saw("ServerInaccessible 1"));
    // A retry that succeeds ends the window.
    frame.calls.clear();
    session.OnSignOnError(243, "fay", "pw", 0);
    frame.signOnResult = 1;
    session.OnRetryTimer();
    EXPECT_TRUE(frame.Saw("Allowed 1"));
    EXPECT_FALSE(session.IsWindowRunning());
}

TEST_F(SettingsFixture, ASignOnWritesItsOwnChoiceOfKeepingThePasswordAtOnce) {
    // Each sign-on's choice reaches the file when it completes, without a
    // later save: a program killed then keeps no password its user refused
    // and loses none he chose to keep.
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    CAutoSignOnSession session(&s, &frame, 30000, 600000);
    struct Case {
        const char* password;
        int signInFlag;
        int showSignOn;
        const char* stored;
    } cases[] = {{"kept", 0, 0, "kept"}, {"typed", 1, 1, ""}, {"again", 0, 0, "again"}, {"last", 1, 1, ""}};
    for (const Case& c : cases) {
        session.OnSignedOn("bob@buddy", c.password, c.signInFlag, 0);
        CIniSettings file(main);
        file.Load();
        EXPECT_EQ(c.showSignOn, file.GetShowSignOn()) << c.password;
        EXPECT_EQ(c.stored, file.GetPassword()) << c.password;
        EXPECT_EQ("bob@buddy", file.GetLastName()) << c.password;
    }
}

TEST_F(SettingsFixture, ServerPasswordOnlyWhenSignedOnAndSound) {
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    CAutoSignOnSession session(&s, &frame, 30000, 600000);
    session.OnSignedOn("gil", "old", 1, 0);
    EXPECT_FALSE(session.TakeServerPassword("new", false));
    EXPECT_FALSE(session.TakeServerPassword("", true));
    EXPECT_FALSE(session.TakeServerPassword(std::string(256, 'x'), true));
    EXPECT_FALSE(session.TakeServerPassword("a\nb", true));
    EXPECT_EQ("old", s.GetPassword());
    EXPECT_TRUE(session.TakeServerPassword("new", true));
    EXPECT_EQ("new", s.GetPassword());
    EXPECT_EQ("new", session.GetPassword());
    // ShowSignOn is 1 (the user keeps no password): the file gets none.
    s.Save();
    CIniSettings back(main);
    back.Load();
    EXPECT_EQ("", back.GetPassword());
}

TEST_F(SettingsFixture, StartFromTokenOrSettings) {
    RecordingFrame frame;
    CIniSettings s(main);
    s.Load();
    CAutoSignOnSession session(&s, &frame, 30000, 600000);
    EXPECT_EQ(0, session.StartWithToken("a:b;"));
    frame.signOnResult = 1;
    EXPECT_EQ(1, session.StartWithToken("srv:hal@buddy;pw"));
    EXPECT_EQ("srv", session.GetServerText());
    EXPECT_TRUE(frame.Saw("SignOn hal@buddy 0 0"));
    frame.calls.clear();
    EXPECT_EQ(0, session.Start(0));  // ShowSignOn 1: the dialog
    EXPECT_TRUE(frame.Saw("SignInDialog "));
}
