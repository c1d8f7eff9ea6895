#include "Settings.h"

#include <fstream>

#include "PasswordVault.h"
#include "TmySafeFileName.h"
#include "TmySettingsFile.h"
#include "TmySettingsText.h"

namespace {

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// Two file names the file system takes for one: letters in either case,
// dots and blanks at the end dropped. The program's own names are plain
// ASCII, so no other letter can fold onto theirs.
bool SameFileName(std::string a, std::string b) {
    for (std::string* name : {&a, &b}) {
        while (!name->empty() && (name->back() == '.' || name->back() == ' ')) name->pop_back();
        for (char& c : *name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return a == b;
}

bool IsOwnListFile(const std::string& file) { return SameFileName(file, CSettings::DefaultListFile()); }

}  // namespace

CSettings::CSettings() {}
CSettings::~CSettings() {}

std::string CSettings::ReadText(const std::string&, const std::string&, const std::string&) { return ""; }
int CSettings::ReadInt(const std::string&, const std::string&, int) { return 0; }
void CSettings::WriteText(const std::string&, const std::string&, const std::string&) {}
void CSettings::WriteInt(const std::string&, const std::string&, int) {}
std::string CSettings::ReadText(const std::string&, const std::string&, const std::string&, const std::string&) {
    return "";
}
int CSettings::ReadInt(const std::string&, const std::string&, int, const std::string&) { return 0; }
void CSettings::WriteText(const std::string&, const std::string&, const std::string&, const std::string&) {}
void CSettings::WriteInt(const std::string&, const std::string&, int, const std::string&) {}
std::string CSettings::ReadLongText(const std::string&, const std::string&, const std::string&) { return ""; }

std::string CSettings::ProgramFolder() const {
    std::size_t slash = mainFile_.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : mainFile_.substr(0, slash + 1);
}

std::string CSettings::FileStem(const std::string& name) {
    std::string stem = name.substr(0, 8);
    if (stem.size() == 8 && stem[7] == '.') stem.resize(7);
    // The stem is followed by ".txt" or ".dat": a device name opens the
    // device whatever the extension, so it and any name that is not plain
    // takes the shared rule's safe form; ordinary names keep their files.
    std::string safe = TmySafeFileName(stem, '_');
    if (safe.empty()) return "_";
    // A member named like the list every newcomer starts from would write
    // his own list into it, and hand it to every newcomer after him.
    if (IsOwnListFile(safe + ".dat")) safe.insert(0, "_");
    return safe;
}

std::string CSettings::DefaultInviteNickName(const std::string& name) {
    return name.substr(0, name.find('@')).substr(0, 8);
}

std::string CSettings::ToLetters(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += char('a' + (c >> 4));
        out += char('a' + (c & 15));
    }
    return out;
}

std::string CSettings::FromLetters(const std::string& letters) {
    if (letters.size() % 2) return "";
    std::string out;
    for (std::size_t i = 0; i < letters.size(); i += 2) {
        int high = letters[i] - 'a', low = letters[i + 1] - 'a';
        if (high < 0 || high > 15 || low < 0 || low > 15) return "";
        out += char(high << 4 | low);
    }
    return out;
}

std::string CSettings::ReadPassword(const std::string& section, const std::string& key, const std::string& file) {
    std::string letters = ReadLongText(section, key, file);
    std::string blob = FromLetters(letters), plain;
    // A value that cannot be unprotected reads as empty: the sign-in asks.
    if (blob.empty() || !VaultUnprotect(blob, &plain)) return "";
    return plain;
}

void CSettings::WritePassword(const std::string& section, const std::string& key, const std::string& plain,
                              const std::string& file) {
    std::string blob;
    if (plain.empty() || !VaultProtect(plain, &blob)) {
        WriteText(section, key, "", file);
        return;
    }
    WriteText(section, key, ToLetters(blob), file);
}

std::string CSettings::MakeListFileName(const std::string& name) const { return FileStem(name) + ".dat"; }

std::string CSettings::GetMemberListFile() {
    std::string file = LastNameIsKey() ? ReadText("Users", LastName_, "") : std::string();
    // An entry an older program wrote for a member named "default".
    if (IsOwnListFile(file)) file.clear();
    if (!file.empty() || LastName_.empty()) return file;
    // A member new here lists into the files his entries will name, not
    // into another member's who shares his first characters.
    if (LastNameIsKey() && ReadText("Persons", LastName_, "", mainFile_).empty()) return NewMemberStem() + ".dat";
    return MakeListFileName(LastName_);
}

bool CSettings::LastNameIsKey() const { return TmySettingsNameIsSafe(LastName_); }

void CSettings::ResetLastFile() { lastFile_ = GetMemberListFile(); }

int CSettings::TakeFirstRun() {
    int first = firstRun_ ? 1 : 0;
    firstRun_ = false;
    return first;
}

const std::string& CSettings::NewMemberStem() {
    if (newStemOf_ != LastName_ || newStem_.empty()) {
        newStemOf_ = LastName_;
        newStem_ = FreeStem(LastName_);
    }
    return newStem_;
}

std::string CSettings::FreeStem(const std::string& name) const {
    const std::string base = FileStem(name);
    std::string stem = base;
    // Members sharing their first characters each get files of their own.
    // A member's entries name both files of his stem, so its settings file
    // marks it taken; a list file alone is the list of a member whose
    // entries were never written (a run that ended before its save), and
    // his again.
    for (int n = 2; FileExists(ProgramFolder() + stem + ".txt") && n < 1000; ++n)
        stem = base + "~" + std::to_string(n);
    return stem;
}

void CSettings::Load() {
    currentFile_ = mainFile_;
    noMemberEntry_ = true;
#define PW_LOAD_INT(section, key, name, def) name##_ = ReadInt(section, key, def);
#define PW_LOAD_TEXT(section, key, name, def) name##_ = ReadText(section, key, def);
    PW_MAIN_INTS(PW_LOAD_INT)
    PW_MAIN_TEXTS(PW_LOAD_TEXT)
    std::string plain = ReadPassword("SignOn", "Password", mainFile_);
    TmyWipedOnExit wiped(plain);
    password_.Set(plain);
    TmyWipeSecret(plain);
    plain = ReadPassword("Connectivity", "5Password", mainFile_);
    socks5Password_.Set(plain);
    std::string memberFile = LastNameIsKey() ? ReadText("Persons", LastName_, "") : std::string();
    if (!memberFile.empty()) {
        noMemberEntry_ = false;
        currentFile_ = memberFile;
    }
    LoadMember();
}

void CSettings::LoadMember() {
    PW_MEMBER_INTS(PW_LOAD_INT)
    PW_MEMBER_TEXTS(PW_LOAD_TEXT)
#undef PW_LOAD_INT
#undef PW_LOAD_TEXT
    Invisible_ = Invisible_ >= 2 ? 2 : 0;
    awayEmail_ = ReadText("Messages", "AwayEmail", LastName_);
    inviteNickName_ = ReadText("Messages", "InviteNickName", DefaultInviteNickName(LastName_));
    lastFile_ = ReadText("Settings", "LastFile", "");
    firstRun_ = lastFile_.empty();
    listChanged_ = ReadInt("General", "ListChanged", 1);
}

void CSettings::Save() {
    // Dozens of values: each file is saved once.
    TmySettingsBatch batch;
    std::string remembered = currentFile_;
    currentFile_ = mainFile_;
    WriteInt("Settings", "LaunchAtStartup", LaunchAtStartup_);
    WriteInt("Connectivity", "UseSocksProxy", UseSocksProxy_);
    WriteText("Connectivity", "Server", Server_);
    WriteText("SignOn", "Community", Community_);
    WriteText("SignOn", "TicketServer", TicketServer_);
    WriteInt("Connectivity", "Port", Port_);
    WriteInt("Connectivity", "Protocol", Protocol_);
    WriteText("Connectivity", "4UserId", Socks4UserId_);
    WriteInt("Connectivity", "5NamePassword", Socks5NamePassword_);
    WriteText("Connectivity", "5Name", Socks5Name_);
    WriteText("Connectivity", "HttpsServer", HttpsServer_);
    WriteInt("Connectivity", "HttpsPort", HttpsPort_);
    WriteInt("Settings", "ConfExit", ConfExit_);
    WritePassword("Connectivity", "5Password", socks5Password_.Text(), mainFile_);
    WriteInt("Connectivity", "5NameResolution", Socks5NameResolution_);
    SaveSignOn();
    // A name that cannot stand as a key keeps its settings in the main file.
    if (noMemberEntry_ && LastNameIsKey()) {
        // The stem his list may have been written under already.
        const std::string stem = NewMemberStem();
        std::string memberFile = ProgramFolder() + stem + ".txt";
        Num_ = ReadInt("Persons", "Num", 0) + 1;
        WriteInt("Persons", "Num", Num_);
        WriteText("Persons", LastName_, memberFile);
        currentFile_ = memberFile;
        noMemberEntry_ = false;
        // The list file follows the member file's stem, so two members
        // sharing their first characters keep their lists apart too.
        WriteText("Users", LastName_, stem + ".dat");
        if (lastFile_.empty() || lastFile_ == MakeListFileName(LastName_)) lastFile_ = stem + ".dat";
    } else {
        currentFile_ = remembered;
    }
    SaveMember();
}

void CSettings::SaveSignOn() {
    TmySettingsBatch batch;
    WriteInt("Settings", "ShowSignOn", ShowSignOn_, mainFile_);
    WriteText("SignOn", "LastName", LastName_, mainFile_);
    static const std::string none;
    WritePassword("SignOn", "Password", ShowSignOn_ == 1 ? none : password_.Text(), mainFile_);
}

void CSettings::SaveMember() {
    TmySettingsBatch batch;
#define PW_SAVE_INT(section, key, name, def) WriteInt(section, key, name##_);
#define PW_SAVE_TEXT(section, key, name, def) WriteText(section, key, name##_);
    PW_MEMBER_INTS(PW_SAVE_INT)
    PW_MEMBER_TEXTS(PW_SAVE_TEXT)
#undef PW_SAVE_INT
#undef PW_SAVE_TEXT
    WriteText("Messages", "AwayEmail", awayEmail_);
    WriteText("Messages", "InviteNickName", inviteNickName_);
    WriteText("Settings", "LastFile", GetMemberListFile());
    WriteInt("General", "ListChanged", listChanged_);
}

// -- CIniSettings ----------------------------------------------------------

CIniSettings::CIniSettings(const std::string& mainFile) {
    SetMainFile(mainFile);
    messageAlertFile_ = ProgramFolder() + "ImAlert.wav";
    peopleEntryAlertFile_ = ProgramFolder() + "BuddyIn.wav";
}

std::string CIniSettings::ReadText(const std::string& section, const std::string& key, const std::string& def,
                                   const std::string& file) {
    std::string value = TmySettingsReadString(file, section, key, "");
    // An empty value counts as absent.
    return value.empty() ? def : value;
}

int CIniSettings::ReadInt(const std::string& section, const std::string& key, int def, const std::string& file) {
    return TmySettingsReadInt(file, section, key, def);
}

void CIniSettings::WriteText(const std::string& section, const std::string& key, const std::string& value,
                             const std::string& file) {
    TmySettingsWriteString(file, section, key, value);
}

void CIniSettings::WriteInt(const std::string& section, const std::string& key, int value, const std::string& file) {
    TmySettingsWriteString(file, section, key, std::to_string(value));
}

std::string CIniSettings::ReadText(const std::string& section, const std::string& key, const std::string& def) {
    return ReadText(section, key, def, currentFile_);
}
int CIniSettings::ReadInt(const std::string& section, const std::string& key, int def) {
    return ReadInt(section, key, def, currentFile_);
}
void CIniSettings::WriteText(const std::string& section, const std::string& key, const std::string& value) {
    WriteText(section, key, value, currentFile_);
}
void CIniSettings::WriteInt(const std::string& section, const std::string& key, int value) {
    WriteInt(section, key, value, currentFile_);
}

std::string CIniSettings::ReadLongText(const std::string& section, const std::string& key, const std::string& file) {
    return TmySettingsReadString(file, section, key, "");
}

void CIniSettings::Load() {
    currentFile_ = mainFile_;
    CSettings::Load();
    messageAlertFile_ = ReadText("Alerts", "MessageAlertFile", ProgramFolder() + "ImAlert.wav");
    blinkOnMessage_ = ReadInt("Alerts", "BlinkOnMessage", 1);
    peopleEntryAlertFile_ = ReadText("Alerts", "PeopleEntryAlertFile", ProgramFolder() + "BuddyIn.wav");
    blinkOnPeopleEntry_ = ReadInt("Alerts", "BlinkOnPeopleEntry", 1);
}

void CIniSettings::Save() {
    TmySettingsBatch batch;
    CSettings::Save();
    WriteText("Alerts", "MessageAlertFile", messageAlertFile_);
    WriteInt("Alerts", "BlinkOnMessage", blinkOnMessage_);
    WriteText("Alerts", "PeopleEntryAlertFile", peopleEntryAlertFile_);
    WriteInt("Alerts", "BlinkOnPeopleEntry", blinkOnPeopleEntry_);
}
