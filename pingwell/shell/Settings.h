#ifndef PINGWELL_SETTINGS_H
#define PINGWELL_SETTINGS_H

// Every persistent option of the tracker. CSettings keeps the values and
// the rules of loading and saving them; CIniSettings stores them in private
// profile files: the main file next to the program and one member file per
// member for the member's own options. The two passwords are stored
// protected for the current user, as two letters "a" to "p" per byte.
#include <string>

#include "TmySecret.h"

// Options of the main file: section, key, accessor name, default.
#define PW_MAIN_INTS(X)                                     \
    X("Settings", "CheckSavePass", CheckSavePass, 1)        \
    X("Connectivity", "UseSocksProxy", UseSocksProxy, 0)    \
    X("Settings", "LaunchAtStartup", LaunchAtStartup, 1)    \
    X("Settings", "ShowSignOn", ShowSignOn, 1)              \
    X("Connectivity", "Port", Port, 1080)                   \
    X("Connectivity", "Protocol", Protocol, 0)              \
    X("Connectivity", "5NamePassword", Socks5NamePassword, 0) \
    X("Settings", "ConfExit", ConfExit, 0)                  \
    X("Connectivity", "5NameResolution", Socks5NameResolution, 0) \
    X("Connectivity", "HttpsPort", HttpsPort, 80)           \
    X("Timer", "Idle", Idle, 0)                             \
    X("Persons", "Num", Num, 0)

#define PW_MAIN_TEXTS(X)                                    \
    X("SignOn", "LastName", LastName, "")                   \
    X("SignOn", "Community", Community, PW_DEFAULT_COMMUNITY) \
    X("SignOn", "TicketServer", TicketServer, "")           \
    X("URLs", "RegURL", RegURL, PW_DEFAULT_REG_URL)         \
    X("URLs", "HelpURL", HelpURL, PW_DEFAULT_HELP_URL)      \
    X("Connectivity", "Server", Server, "")                 \
    X("Connectivity", "4UserId", Socks4UserId, "")          \
    X("Connectivity", "5Name", Socks5Name, "")              \
    X("Connectivity", "HttpsServer", HttpsServer, "")

// Options of the member file.
#define PW_MEMBER_INTS(X)                                   \
    X("Settings", "Invisible", Invisible, 0)                \
    X("Settings", "BeepIM", BeepIM, 1)                      \
    X("Settings", "BeepBuddy", BeepBuddy, 1)                \
    X("Settings", "AlwaysOnTop", AlwaysOnTop, 0)            \
    X("Settings", "ShowOnlineOnly", ShowOnlineOnly, 0)      \
    X("Settings", "StatusBar", StatusBar, 1)                \
    X("Settings", "Left", Left, 0)                          \
    X("Settings", "Top", Top, 0)                            \
    X("Settings", "Right", Right, 10)                       \
    X("Settings", "Bottom", Bottom, 10)                     \
    X("Messages", "ShowAwayMsg", ShowAwayMsg, 1)            \
    X("Messages", "ShowInviteMsg", ShowInviteMsg, 1)

#define PW_MEMBER_TEXTS(X)                                  \
    X("Messages", "AwayMessage", AwayMessage, "I'm temporarily away from my computer") \
    X("Messages", "InviteMsg", InviteMsg, "Please join the conference.")

#define PW_DEFAULT_COMMUNITY "buddy.pingwell.example"
#define PW_DEFAULT_REG_URL "http://buddy.pingwell.example/regx.html"
#define PW_DEFAULT_HELP_URL "http://www.pingwell.example/"

struct PwRect {
    int left, top, right, bottom;
};

class CSettings {
public:
    CSettings();
    virtual ~CSettings();

    // -- storage: the defaults store nothing --------------------------
    virtual std::string ReadText(const std::string& section, const std::string& key, const std::string& def);
    virtual int ReadInt(const std::string& section, const std::string& key, int def);
    virtual void WriteText(const std::string& section, const std::string& key, const std::string& value);
    virtual void WriteInt(const std::string& section, const std::string& key, int value);
    virtual std::string ReadText(const std::string& section, const std::string& key, const std::string& def,
                                 const std::string& file);
    virtual int ReadInt(const std::string& section, const std::string& key, int def, const std::string& file);
    virtual void WriteText(const std::string& section, const std::string& key, const std::string& value,
                           const std::string& file);
    virtual void WriteInt(const std::string& section, const std::string& key, int value, const std::string& file);
    // A protected value, read whole as every text is, empty when absent.
    virtual std::string ReadLongText(const std::string& section, const std::string& key, const std::string& file);

    // -- loading and saving -------------------------------------------
    virtual void Load();
    virtual void Save();
    virtual void LoadMember();
    virtual void SaveMember();
    // ShowSignOn, LastName and Password, always to the main file.
    virtual void SaveSignOn();

    // -- values (memory only; nothing is written until a save) --------
#define PW_DECLARE(section, key, name, def) \
    void Set##name(decltype(def) value) { name##_ = value; } \
    decltype(def) Get##name() const { return name##_; }
#define PW_DECLARE_TEXT(section, key, name, def) \
    void Set##name(const std::string& value) { name##_ = value; } \
    const std::string& Get##name() const { return name##_; }
    PW_MAIN_INTS(PW_DECLARE)
    PW_MEMBER_INTS(PW_DECLARE)
    PW_MAIN_TEXTS(PW_DECLARE_TEXT)
    PW_MEMBER_TEXTS(PW_DECLARE_TEXT)
#undef PW_DECLARE
#undef PW_DECLARE_TEXT
    void SetPassword(const std::string& value) { password_.Set(value); }
    const std::string& GetPassword() const { return password_.Text(); }
    void SetSocks5Password(const std::string& value) { socks5Password_.Set(value); }
    const std::string& GetSocks5Password() const { return socks5Password_.Text(); }
    void SetAwayEmail(const std::string& value) { awayEmail_ = value; }
    const std::string& GetAwayEmail() const { return awayEmail_; }
    void SetInviteNickName(const std::string& value) { inviteNickName_ = value; }
    const std::string& GetInviteNickName() const { return inviteNickName_; }
    void SetLastFile(const std::string& value) { lastFile_ = value; }
    const std::string& GetLastFile() const { return lastFile_; }
    void SetListChanged(int value) { listChanged_ = value; }
    int GetListChanged() const { return listChanged_; }
    PwRect GetRect() const { return {Left_, Top_, Right_, Bottom_}; }
    void SetRect(const PwRect& r) { Left_ = r.left; Top_ = r.top; Right_ = r.right; Bottom_ = r.bottom; }
    const char* GetCommunityUrl() const { return "zubuddy://joviant"; }

    // The member's list file (without a folder) and the default one for a
    // name: its file stem followed by ".dat". A stored name that is the
    // program's own list file (below) is not taken: no member owns it.
    std::string GetMemberListFile();
    std::string MakeListFileName(const std::string& name) const;
    void ResetLastFile();
    int TakeFirstRun();

    // The invite nickname a member name gives: up to its first "@", at
    // most 8 characters.
    static std::string DefaultInviteNickName(const std::string& name);
    // The first 8 characters of the name (7 when the eighth is the last
    // "." of them), every character a file name may not hold made "_", a
    // device name such as "con" or "com1" and a stem of the program's own
    // files (DefaultListFile's) given "_" in front.
    static std::string FileStem(const std::string& name);
    // The list every member without a list file of his own starts from, in
    // the program's folder; no member's file may be named so.
    static const char* DefaultListFile() { return "default.dat"; }
    std::string DefaultListPath() const { return ProgramFolder() + DefaultListFile(); }
    // Two letters "a" to "p" per byte, and back ("" for a malformed text).
    static std::string ToLetters(const std::string& bytes);
    static std::string FromLetters(const std::string& letters);

    const std::string& GetMainFile() const { return mainFile_; }
    const std::string& GetCurrentFile() const { return currentFile_; }
    void SetMainFile(const std::string& path) { mainFile_ = currentFile_ = path; }

protected:
    std::string ProgramFolder() const;
    std::string ReadPassword(const std::string& section, const std::string& key, const std::string& file);
    void WritePassword(const std::string& section, const std::string& key, const std::string& plain,
                       const std::string& file);
    // A stem for a member who has no files yet: his name's, numbered when
    // another member's files have taken it.
    std::string FreeStem(const std::string& name) const;
    // The stem of the current member's files while he has no entries:
    // chosen free once, kept until his entries are written with it.
    const std::string& NewMemberStem();
    // True when the member's name can stand as a key of the main file (its
    // member file and list file entries).
    bool LastNameIsKey() const;

    std::string mainFile_;
    std::string currentFile_;
    bool noMemberEntry_ = true;
    std::string newStem_, newStemOf_;
    bool firstRun_ = false;

private:
#define PW_FIELD(section, key, name, def) decltype(def) name##_ = def;
#define PW_FIELD_TEXT(section, key, name, def) std::string name##_ = def;
    PW_MAIN_INTS(PW_FIELD)
    PW_MEMBER_INTS(PW_FIELD)
    PW_MAIN_TEXTS(PW_FIELD_TEXT)
    PW_MEMBER_TEXTS(PW_FIELD_TEXT)
#undef PW_FIELD
#undef PW_FIELD_TEXT
    TmySecret password_;
    TmySecret socks5Password_;
    std::string awayEmail_;
    std::string inviteNickName_;
    std::string lastFile_;
    int listChanged_ = 1;
};

// The settings in private profile files, with the four alert options.
class CIniSettings : public CSettings {
public:
    // mainFile: the program's path with ".ini" (see PwMainSettingsFile).
    explicit CIniSettings(const std::string& mainFile);

    using CSettings::ReadInt;
    using CSettings::ReadText;
    using CSettings::WriteInt;
    using CSettings::WriteText;
    std::string ReadText(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& file) override;
    int ReadInt(const std::string& section, const std::string& key, int def, const std::string& file) override;
    void WriteText(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& file) override;
    void WriteInt(const std::string& section, const std::string& key, int value, const std::string& file) override;
    std::string ReadText(const std::string& section, const std::string& key, const std::string& def) override;
    int ReadInt(const std::string& section, const std::string& key, int def) override;
    void WriteText(const std::string& section, const std::string& key, const std::string& value) override;
    void WriteInt(const std::string& section, const std::string& key, int value) override;
    std::string ReadLongText(const std::string& section, const std::string& key, const std::string& file) override;

    void Load() override;
    void Save() override;

    const std::string& GetMessageAlertFile() const { return messageAlertFile_; }
    void SetMessageAlertFile(const std::string& v) { messageAlertFile_ = v; }
    int GetBlinkOnMessage() const { return blinkOnMessage_; }
    void SetBlinkOnMessage(int v) { blinkOnMessage_ = v; }
    const std::string& GetPeopleEntryAlertFile() const { return peopleEntryAlertFile_; }
    void SetPeopleEntryAlertFile(const std::string& v) { peopleEntryAlertFile_ = v; }
    int GetBlinkOnPeopleEntry() const { return blinkOnPeopleEntry_; }
    void SetBlinkOnPeopleEntry(int v) { blinkOnPeopleEntry_ = v; }
    // The alert for people going offline: kept for this run only, no file
    // holds it, and off until set.
    int GetBeepPeopleExit() const { return beepPeopleExit_; }
    void SetBeepPeopleExit(int v) { beepPeopleExit_ = v; }
    int GetBlinkOnPeopleExit() const { return blinkOnPeopleExit_; }
    void SetBlinkOnPeopleExit(int v) { blinkOnPeopleExit_ = v; }
    const std::string& GetPeopleExitAlertFile() const { return peopleExitAlertFile_; }
    void SetPeopleExitAlertFile(const std::string& v) { peopleExitAlertFile_ = v; }

private:
    std::string messageAlertFile_;
    int blinkOnMessage_ = 1;
    std::string peopleEntryAlertFile_;
    int blinkOnPeopleEntry_ = 1;
    int beepPeopleExit_ = 0;
    int blinkOnPeopleExit_ = 0;
    std::string peopleExitAlertFile_;
};

#endif
