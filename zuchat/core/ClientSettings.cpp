/*
 * Moves the client's settings between the public members and the profile file, filling gaps with
 * defaults and pulling some numbers back into range on the way in. LoadAll and SaveAll both run
 * through ForAll, which handles the general sections first and then, on request, the identity. The
 * two parts share m_suffix: it is empty for the general sections and names the community server
 * during the identity part, so the read and write helpers reach the right section without being
 * told. The environment, the program folder and the file name have to be set before the first
 * load, because defaults, screen limits and relative paths are worked out from them.
 */
#include "ClientSettings.h"

#include <cctype>
#include <cstdlib>

#include "TmySettingsFile.h"
#include "TextCompare.h"

CClientSettings::CClientSettings() = default;

// The folder rule simply joins this text and a relative path, so it must end in a backslash.
// "c:\zu" becomes "c:\zu\", a folder that already ends in one is kept, and an empty folder becomes
// "\".
void CClientSettings::SetProgramDirectory(const std::string& dir) {
    m_programDir = dir;
    if (m_programDir.empty() || m_programDir.back() != '\\') m_programDir += '\\';
}

// The section name passes through Section, which appends m_suffix. "Identity" therefore means the
// current server's section while ForAll runs the identity part, and the bare name at any other
// time.
std::string CClientSettings::ReadString(const std::string& section, const std::string& key,
                                        const std::string& def) const {
    return TmySettingsReadString(m_fileName, Section(section), key, def);
}

int CClientSettings::ReadInt(const std::string& section, const std::string& key, int def) const {
    return TmySettingsReadInt(m_fileName, Section(section), key, def);
}

void CClientSettings::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value) const {
    TmySettingsWriteString(m_fileName, Section(section), key, value);
}

void CClientSettings::WriteInt(const std::string& section, const std::string& key, int value) const {
    WriteString(section, key, std::to_string(value));
}

// Asking with an empty default makes a missing key and a stored empty text look the same, so both
// give def. A text the user has cleared and saved comes back as its default on the next load, as
// the away message does.
std::string CClientSettings::ReadValue(const std::string& section, const std::string& key,
                                       const std::string& def) const {
    std::string value = ReadString(section, key, "");
    return value.empty() ? def : value;
}

// The default goes through the same rule as a stored value. With the program in "c:\zu\", "Cache\"
// gives "c:\zu\Cache\", while "d:\pics\" holds a colon and stays as it is.
std::string CClientSettings::ReadFolder(const std::string& section, const std::string& key,
                                        const std::string& def) const {
    std::string value = ReadValue(section, key, def);
    if (value.find(':') == std::string::npos) value = m_programDir + value;
    return value;
}

// Undoes ReadFolder before a path is stored: with the program in "c:\zu\", "C:\ZU\Exts\Tours\" is
// written as "Exts\Tours\". A path stored this way follows the program when its folder moves; one
// outside the folder is stored whole.
std::string CClientSettings::RelativeToProgram(const std::string& path) const {
    // Only a path that begins with the program folder is made relative: a
    // path that merely contains the folder's text elsewhere is another place.
    if (!m_programDir.empty() && StartsWithNoCase(path, m_programDir)) return path.substr(m_programDir.size());
    return path;
}

// The text is a list of "number,flag" entries split by ';', and the first entry numbered 1
// decides. For "3,N;1,Y" the entry "3,N" is passed over, then "1,Y" matches and its 'Y' gives 1. A
// different flag, a lowercase 'y', or no entry numbered 1 gives 0, and entries without a comma are
// skipped.
int CClientSettings::StartUpTipFromLastTip(const std::string& lastTipNew) {
    std::string text = lastTipNew + " ";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t comma = entry.find(',');
        if (comma != std::string::npos && std::atoi(entry.substr(0, comma).c_str()) == 1)
            return comma + 1 < entry.size() && entry[comma + 1] == 'Y' ? 1 : 0;
        // The last entry has no ';' after it. Without this exit, npos + 1 would wrap to 0 and the
        // scan would start again from the front.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}

// The signed-on name wins over the nickname; "Ann" gives "Ann's tour" with the default suffix.
// When both are empty the result is empty rather than a bare suffix. The callback is tested first
// because calling an empty std::function throws.
std::string CClientSettings::GetDefaultTourName() const {
    std::string name = m_env.signedOnName ? m_env.signedOnName() : std::string();
    if (name.empty()) name = m_nickName;
    return name.empty() ? std::string() : name + m_env.tourNameSuffix;
}

// Reads the general sections into the members and replaces whatever they held, so unsaved changes
// are lost. A few members have no key in the file and are put back to fixed values here on each
// load.
void CClientSettings::Load() {
    m_faceCacheSize = ReadInt("Settings", "FaceCacheSize", 200);
    if (m_faceCacheSize > 250) m_faceCacheSize = 250;
    m_imagesAutoLoad = ReadInt("Settings", "ImagesAutoLoad", 1);
    m_alwaysOnTop = ReadInt("Settings", "AlwaysOnTop", 0);
    m_offScreenX = 0;
    m_offScreenY = 0;
    m_mainXPos = ReadInt("Settings", "MainXPos", -1);
    // A missing key reads as -1 and so takes the same way as a position off the screen: both
    // become 0. On a screen 1024 wide, 1023 is kept and 1024 is reset. Width and height get no
    // such check, and -1 stays in them when nothing is stored.
    if (m_mainXPos < 0 || m_mainXPos >= m_env.screenWidth) m_mainXPos = 0;
    m_mainYPos = ReadInt("Settings", "MainYPos", -1);
    if (m_mainYPos < 0 || m_mainYPos >= m_env.screenHeight) m_mainYPos = 0;
    m_winWidth = ReadInt("Settings", "WinWidth", -1);
    m_winHeight = ReadInt("Settings", "WinHeight", -1);
    m_startUpDone = ReadInt("Settings", "StartUpDone", 0);
    m_balloonTime = ReadInt("Settings", "BalloonTime", 1);
    m_radioApp = ReadValue("Settings", "RadioApp", "");
    m_bigHeadGallery = ReadInt("Settings", "BigHeadGallery", 0);
    m_viewBigHeads = ReadInt("Settings", "ViewBigHeads", 0);
    m_isDebug = ReadInt("Settings", "IsDebug", 0);
    m_wordFiltering = ReadInt("Settings", "WordFiltering", 0);
    m_wordFilterFlag = m_wordFiltering ? 1 : 0;
    m_ignoreAllIMs = ReadInt("Settings", "IgnoreAllIMs", 0);
    m_awayMsg = ReadValue("Settings", "AwayMsg", m_env.defaultAwayMessage);
    m_timerTickLimit = 1;
    m_bigFaces = ReadInt("Windows", "BigFaces", 0);
    m_imInternal = ReadInt("Windows", "ImInternal", 0);
    // The three shares are not read from the file, so a load discards what was set in them while
    // the program ran.
    m_topPaneShare = 60;
    m_textModeShare = 20;
    m_leftColumnShare = 75;
    m_layout = ReadValue("Windows", "Layout", "");
    m_layoutMode = ReadInt("Windows", "LayoutMode", 0);
    m_autoLanding = ReadInt("Settings", "AutoLanding", 1);
    m_myselfXPos = ReadInt("Settings", "MyselfXPos", 2000);
    // Accepted values run from 0 to 9999; anything else, such as -5 or 10000, falls back to 2000
    // and is not moved to the nearest limit.
    if (m_myselfXPos < 0 || m_myselfXPos >= 10000) m_myselfXPos = 2000;
    m_myselfYPos = ReadInt("Settings", "MyselfYPos", 2000);
    if (m_myselfYPos < 0 || m_myselfYPos >= 10000) m_myselfYPos = 2000;
    m_pictures = ReadFolder("Files", "Pictures", "Exts\\StockAvatars\\");
    m_personPict = ReadFolder("Files", "PersonPict", "Exts\\Gallery\\");
    m_tours = ReadFolder("Files", "Tours", "Exts\\Tours\\");
    m_browser = ReadValue("Files", "Browser", "");
    m_listFile = ReadFolder("Community", "ListFile", "zuserver.hst");
    m_homeServer = ReadValue("Community", "HomeServer", m_env.defaultHomeServer);
    // Has to come after HomeServer, whose value just read serves as the title when none is stored.
    m_serverTitle = ReadValue("Community", "ServerTitle", m_homeServer);
    m_mappingFile = ReadValue("Community", "MappingFile", "");
    m_homeUrl = ReadValue("Community", "HomeURL", m_env.defaultHomeUrl);
    m_animationUrl = ReadValue("Community", "AnimationURL", m_env.defaultAnimationUrl);
    m_favorite = ReadFolder("Files", "Favorite", "zuchat.txt");
    m_tourCapacity = ReadInt("Tour", "Capacity", 2);
    std::string defaultTour = GetDefaultTourName();
    m_tourName = ReadValue("Tour", "Name", defaultTour);
    // A stored name equal to the default counts as the default too. Save looks at this flag to
    // decide whether the name is written.
    m_tourNameIsDefault = m_tourName == defaultTour ? 1 : 0;
    m_tour2Picture = ReadValue("Tour", "2Picture", "");
    m_tour11Picture = ReadValue("Tour", "11Picture", "");
    m_audioEnabled = ReadInt("Audio", "Enabled", 0);
    m_audioDirectory = ReadFolder("Audio", "Directory", "Exts\\VaDUdaro\\");
    m_audioExeName = ReadValue("Audio", "ExeName", "vadudaro.exe");
    m_broadcastDirectory = ReadValue("Broadcast", "Directory", "c:\\");
    m_numPersons = ReadInt("Persons", "Num", 0);
    m_lastTipNew = ReadValue("Tips", "LastTipNew", "");
    m_startUpTip = StartUpTipFromLastTip(m_lastTipNew);
    m_showExitDialog = ReadInt("Exit", "ShowExitDialog", 1);
    m_offerSimilarRoom = ReadInt("Rooms", "OfferSimilarRoom", 1);
    m_maxObservers = ReadInt("Query", "MaxObservers", 10);
    // Brings the number into 1 to MaxObserversLimit: a stored 0 becomes 1 and 500 becomes 200.
    if (m_maxObservers < 1) m_maxObservers = 1;
    if (m_maxObservers > MaxObserversLimit) m_maxObservers = MaxObserversLimit;
    m_gestureSounds = ReadInt("Gesture", "Sounds", 1);
    m_gestureDirectory = ReadFolder("Gesture", "Directory", "Exts\\Gestures\\");
    m_cacheDirectory = ReadFolder("Cache", "Directory", "Cache\\");
    m_showMyRow = 1;
    m_stageBackground = 0;
    m_lastTab = ReadInt("Places", "LastTab", 0);
    // When the resource library forbids sending files, the stored choice is not even read.
    m_enableSendingFiles = m_env.sendFileAllowed ? ReadInt("SendFiles", "EnableSendingFiles", 1) : 0;
    m_netscape = ReadInt("Browser", "Netscape", 0);
    m_resources = ReadValue("DLLs", "Resources", "ZuRes.dll");
    m_msieMajorMin = (unsigned short)ReadInt("Browser", "MSIE_MAJOR_MIN", 3);
    m_msieMajorMax = (unsigned short)ReadInt("Browser", "MSIE_MAJOR_MAX", 5);
    m_msieMinorMin = (unsigned short)ReadInt("Browser", "MSIE_MINOR_MIN", 70);
    m_msieMinorMax = (unsigned short)ReadInt("Browser", "MSIE_MINOR_MAX", 0);
    m_msieBuildMin = (unsigned short)ReadInt("Browser", "MSIE_BUILD_MIN", 1155);
    m_msieBuildMax = (unsigned short)ReadInt("Browser", "MSIE_BUILD_MAX", 10000);
    m_netscapeMajorMin = (unsigned short)ReadInt("Browser", "Netscape_MAJOR_MIN", 3);
    m_netscapeMajorMax = (unsigned short)ReadInt("Browser", "Netscape_MAJOR_MAX", 4);
}

// Writes the general sections. Some values that Load reads are not written here, among them
// IsDebug, the cache folder and the browser version limits, so changing those members does not
// reach the file this way.
void CClientSettings::Save() {
    // Dozens of values: the file is saved once.
    TmySettingsBatch batch;
    WriteInt("Settings", "FaceCacheSize", m_faceCacheSize);
    WriteInt("Settings", "ImagesAutoLoad", m_imagesAutoLoad);
    WriteInt("Settings", "AlwaysOnTop", m_alwaysOnTop);
    WriteInt("Settings", "MainXPos", m_mainXPos);
    WriteInt("Settings", "MainYPos", m_mainYPos);
    WriteInt("Settings", "StartUpDone", m_startUpDone);
    WriteInt("Settings", "BalloonTime", m_balloonTime);
    WriteString("Settings", "RadioApp", m_radioApp);
    WriteInt("Settings", "WinWidth", m_winWidth);
    WriteInt("Settings", "WinHeight", m_winHeight);
    WriteInt("Settings", "BigHeadGallery", m_bigHeadGallery);
    WriteInt("Settings", "ViewBigHeads", m_viewBigHeads);
    WriteInt("Settings", "WordFiltering", m_wordFiltering);
    WriteInt("Settings", "IgnoreAllIMs", m_ignoreAllIMs);
    WriteString("Settings", "AwayMsg", m_awayMsg);
    WriteInt("Windows", "BigFaces", m_bigFaces);
    WriteInt("Windows", "ImInternal", m_imInternal);
    WriteString("Windows", "Layout", m_layout);
    WriteInt("Windows", "LayoutMode", m_layoutMode);
    WriteInt("Settings", "AutoLanding", m_autoLanding);
    WriteInt("Settings", "MyselfXPos", m_myselfXPos);
    WriteInt("Settings", "MyselfYPos", m_myselfYPos);
    WriteString("Files", "Pictures", RelativeToProgram(m_pictures));
    WriteString("Files", "PersonPict", RelativeToProgram(m_personPict));
    WriteString("Files", "Tours", RelativeToProgram(m_tours));
    WriteString("Files", "Browser", m_browser);
    WriteString("Community", "ListFile", RelativeToProgram(m_listFile));
    WriteString("Community", "HomeServer", m_homeServer);
    WriteString("Community", "ServerTitle", m_serverTitle);
    // The default address is not written. While the file has no entry, Load keeps taking the
    // address from the environment, so a new default takes effect by itself.
    if (m_homeUrl != m_env.defaultHomeUrl) WriteString("Community", "HomeURL", m_homeUrl);
    WriteString("Files", "Favorite", m_favorite);
    WriteInt("Tour", "Capacity", m_tourCapacity);
    // A default name is left out for the same reason: without an entry, Load builds it from the
    // name in use at that time.
    if (!m_tourNameIsDefault) WriteString("Tour", "Name", m_tourName);
    WriteString("Tour", "2Picture", m_tour2Picture);
    WriteString("Tour", "11Picture", m_tour11Picture);
    WriteInt("Audio", "Enabled", m_audioEnabled);
    // With audio off, the folder and program entries already in the file are left untouched.
    if (m_audioEnabled) {
        WriteString("Audio", "Directory", RelativeToProgram(m_audioDirectory));
        WriteString("Audio", "ExeName", m_audioExeName);
    }
    WriteString("Tips", "LastTipNew", m_lastTipNew);
    WriteInt("Exit", "ShowExitDialog", m_showExitDialog);
    WriteInt("Rooms", "OfferSimilarRoom", m_offerSimilarRoom);
    WriteInt("Query", "MaxObservers", m_maxObservers);
    WriteInt("Gesture", "Sounds", m_gestureSounds);
    WriteString("Gesture", "Directory", RelativeToProgram(m_gestureDirectory));
    WriteInt("SendFiles", "EnableSendingFiles", m_enableSendingFiles);
    WriteString("DLLs", "Resources", m_resources);
}

// Meant to run through ForAll, which sets the suffix: the check below looks at the server's own
// section, and the reads reach that section only with the suffix in place. When the section holds
// no keys, the identity members keep their current values.
void CClientSettings::LoadIdentity() {
    std::string server = m_env.communityServer ? m_env.communityServer() : std::string();
    if (!IdentitySectionExists(server)) return;
    // Relies on Load having run first, since m_startUpDone picks the fallback: "NoName" once
    // start-up is done, an empty nickname before that.
    m_nickName = ReadValue("Identity", "NickName", m_startUpDone ? "NoName" : "");
    m_name = ReadValue("Identity", "Name", "");
    m_address = ReadValue("Identity", "Address", "");
    m_email = ReadValue("Identity", "Email", "");
    m_normal = ReadValue("Identity", "Normal", "");
    m_happy = ReadValue("Identity", "Happy", "");
    m_angry = ReadValue("Identity", "Angry", "");
    m_sad = ReadValue("Identity", "Sad", "");
    m_sel = ReadInt("Identity", "Sel", 1);
    m_gender = ReadValue("Identity", "Gender", "");
    m_hobbies = ReadValue("Identity", "Hobbies", "");
    m_occupation = ReadValue("Identity", "Occupation", "");
    m_personalQuote = ReadValue("Identity", "Personal Quote", "");
}

// Also needs the suffix from ForAll; called by itself it would write to the plain "Identity"
// section, where the server checks do not look.
void CClientSettings::SaveIdentity() {
    TmySettingsBatch batch;
    WriteString("Identity", "NickName", m_nickName);
    WriteString("Identity", "Name", m_name);
    WriteString("Identity", "Address", m_address);
    WriteString("Identity", "Email", m_email);
    WriteString("Identity", "Normal", m_normal);
    WriteString("Identity", "Happy", m_happy);
    WriteString("Identity", "Angry", m_angry);
    WriteString("Identity", "Sad", m_sad);
    WriteInt("Identity", "Sel", m_sel);
    WriteString("Identity", "Gender", m_gender);
    WriteString("Identity", "Hobbies", m_hobbies);
    WriteString("Identity", "Occupation", m_occupation);
    WriteString("Identity", "Personal Quote", m_personalQuote);
}

// The general sections, then (when asked) the identity, whose sections carry
// the community server's name as a suffix.
void CClientSettings::ForAll(int withIdentity, void (CClientSettings::*general)(),
                             void (CClientSettings::*identity)()) {
    // Applies the backslash rule again, so that even a folder that was never set ends in one
    // before paths are built from it.
    SetProgramDirectory(m_programDir);
    m_suffix.clear();
    (this->*general)();
    if (withIdentity) {
        // For a server named "Main", "Identity" now resolves to "Identity-Main", the same name
        // IdentitySectionExists builds.
        m_suffix = "-" + (m_env.communityServer ? m_env.communityServer() : std::string());
        (this->*identity)();
        // The read and write helpers are public and add the suffix to any section. Left in place,
        // it would send a later read of "Settings" to "Settings-Main".
        m_suffix.clear();
    }
}

void CClientSettings::LoadAll(int withIdentity) { ForAll(withIdentity, &CClientSettings::Load, &CClientSettings::LoadIdentity); }

void CClientSettings::SaveAll(int withIdentity) {
    // Spans both parts. Save and SaveIdentity open their own batch inside it because they can also
    // be called alone.
    TmySettingsBatch batch;
    ForAll(withIdentity, &CClientSettings::Save, &CClientSettings::SaveIdentity);
}

// Builds the full section name itself instead of going through Section, so the answer does not
// depend on m_suffix.
bool CClientSettings::IdentitySectionExists(const std::string& server) const {
    return TmySettingsSectionHasKeys(m_fileName, "Identity-" + server);
}

// Falls back to the nickname in memory only when the server has no section; a section without a
// nickname gives an empty text. ReadString appends m_suffix, so this counts on the suffix being
// empty, as it is once ForAll has returned.
std::string CClientSettings::GetIdentityNickName(const std::string& server) const {
    if (!IdentitySectionExists(server)) return m_nickName;
    return ReadString("Identity-" + server, "NickName", "");
}

// Changes the file but not m_nickName, so a later SaveIdentity for the same server puts the
// nickname in memory over this one.
void CClientSettings::SetIdentityNickName(const std::string& nickname, const std::string& server) const {
    TmySettingsWriteString(m_fileName, "Identity-" + server, "NickName", nickname);
}

void CClientSettings::SetPartTexts(const std::string& p1, const std::string& p2, const std::string& p3,
                                   const std::string& p4) {
    m_part1 = p1;
    m_part2 = p2;
    m_part3 = p3;
    m_part4 = p4;
}

// Not const because it repairs the selection: a value outside 1 to 4, say 7 from the file, is set
// to 1 and the normal picture is returned. The result may be empty.
std::string CClientSettings::GetMoodPicture() {
    switch (m_sel) {
    case 1: return m_normal;
    case 2: return m_happy;
    case 3: return m_angry;
    case 4: return m_sad;
    default: m_sel = 1; return m_normal;
    }
}

// Clearing the happy, angry or sad picture drops that one and returns to the normal one. With the
// normal picture selected, or a value out of range, all four are cleared, since the others are
// alternatives to it.
void CClientSettings::ClearMoodPicture() {
    switch (m_sel) {
    case 2: m_happy.clear(); break;
    case 3: m_angry.clear(); break;
    case 4: m_sad.clear(); break;
    default: ClearMoodPictures(); return;
    }
    m_sel = 1;
}

void CClientSettings::ClearMoodPictures() {
    m_normal.clear();
    m_happy.clear();
    m_angry.clear();
    m_sad.clear();
    m_sel = 1;
}

// False only when a normal picture is set and the other three are empty. With no pictures at all
// it is true.
bool CClientSettings::HasMoodChoice() const {
    return m_normal.empty() || !m_happy.empty() || !m_angry.empty() || !m_sad.empty();
}

// Stores the numbers unchecked; a position off the screen is reset only when Load next reads it
// from the file.
void CClientSettings::SetWindowPlacement(int x, int y, int width, int height) {
    m_mainXPos = x;
    m_mainYPos = y;
    m_winWidth = width;
    m_winHeight = height;
}
