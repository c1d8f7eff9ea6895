#ifndef ZUCHAT_CLIENT_SETTINGS_H
#define ZUCHAT_CLIENT_SETTINGS_H

// Every persistent setting of the chat client, read from and written to the
// private profile file named after the program ("zuchat.ini" next to
// "zuchat.exe"). Plain public data: the windows and dialogs read and change
// the members directly and call SaveAll to keep a change.
#include <functional>
#include <string>

// What the settings need to know of the running program and its resource
// library; the application fills it in before the first load.
struct CSettingsEnvironment {
    // The desktop's size in pixels: window positions outside it are reset.
    int screenWidth = 1024;
    int screenHeight = 768;
    // The resource library's built-in texts 10, 11 and 13 and string 493.
    std::string defaultHomeUrl;
    std::string defaultHomeServer;
    std::string defaultAnimationUrl;
    std::string defaultAwayMessage = "Not accepting IMs at this time.";
    // The resource library's GetSendFile switch.
    bool sendFileAllowed = true;
    // Strings 528 and 444: what follows a name in the default tour name.
    std::string tourNameSuffix = "'s tour";
    // The signed-on user's display name; empty before sign-on, when the
    // nickname is used instead.
    std::function<std::string()> signedOnName;
    // The community server whose identity section is read and written.
    std::function<std::string()> communityServer;
};

class CClientSettings {
public:
    // The preferences accept this many observers at most; the file may hold
    // no more than they allow.
    enum { MaxObserversLimit = 200 };

    CClientSettings();
    virtual ~CClientSettings() = default;

    void SetEnvironment(const CSettingsEnvironment& environment) { m_env = environment; }
    const CSettingsEnvironment& GetEnvironment() const { return m_env; }

    // The folder of the program with a trailing "\"; the folder rule of the
    // file's paths is relative to it.
    void SetProgramDirectory(const std::string& dir);
    const std::string& GetProgramDirectory() const { return m_programDir; }

    void SetFileName(const std::string& path) { m_fileName = path; }
    std::string GetFileName() const { return m_fileName; }
    const char* GetFileNameBuffer() const { return m_fileName.c_str(); }

    void LoadAll(int withIdentity);
    void SaveAll(int withIdentity);
    void Load();
    void Save();
    void LoadIdentity();
    void SaveIdentity();
    void ForAll(int withIdentity, void (CClientSettings::*general)(), void (CClientSettings::*identity)());

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInt(const std::string& section, const std::string& key, int def) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    void WriteInt(const std::string& section, const std::string& key, int value) const;

    bool IdentitySectionExists(const std::string& server) const;
    std::string GetIdentityNickName(const std::string& server) const;
    void SetIdentityNickName(const std::string& nickname, const std::string& server) const;
    void SetPartTexts(const std::string& p1, const std::string& p2, const std::string& p3, const std::string& p4);

    std::string GetMoodPicture();
    void ClearMoodPicture();
    void ClearMoodPictures();
    bool HasMoodChoice() const;
    void SetWindowPlacement(int x, int y, int width, int height);
    void ResetServerListPath() { m_listFile = m_programDir + "zuserver.hst"; }
    void ResetPlacesListPath() { m_favorite = m_programDir + "zuchat.txt"; }
    std::string GetDefaultTourName() const;

    // -- the settings, in the file's order --------------------------------
    int m_layoutMode = 0, m_faceCacheSize = 200, m_imagesAutoLoad = 1, m_alwaysOnTop = 0;
    // Positions used in place of a MainXPos or MainYPos off the screen.
    int m_offScreenX = 0, m_offScreenY = 0;
    int m_mainXPos = -1, m_mainYPos = -1, m_winWidth = -1, m_winHeight = -1;
    int m_startUpDone = 0, m_balloonTime = 1;
    std::string m_radioApp;
    // Not stored: the place sets it, the main window's idle timer reads it.
    int m_timerTickLimit = 1;
    int m_bigHeadGallery = 0, m_viewBigHeads = 0, m_isDebug = 0, m_wordFiltering = 0, m_bigFaces = 0,
        m_imInternal = 0;
    // Not stored: the height the chat frame needs besides its panes.
    int m_chatFrameExtraHeight = 0;
    // Not stored: layout shares (percent) of the main window's panes.
    int m_topPaneShare = 60, m_textModeShare = 20, m_leftColumnShare = 75;
    std::string m_layout;
    int m_autoLanding = 1, m_myselfXPos = 2000, m_myselfYPos = 2000;
    std::string m_pictures, m_personPict, m_tours, m_browser, m_listFile;
    std::string m_homeServer, m_serverTitle, m_mappingFile, m_homeUrl, m_animationUrl;
    std::string m_nickName, m_name, m_address, m_email, m_normal, m_happy, m_angry, m_sad;
    int m_sel = 1;
    std::string m_gender, m_hobbies, m_occupation, m_personalQuote;
    int m_numPersons = 0;
    // Sign-on texts; never stored.
    std::string m_part1, m_part2, m_part3, m_part4;
    int m_tourCapacity = 2;
    std::string m_tourName;
    int m_tourNameIsDefault = 1;
    std::string m_tour2Picture, m_tour11Picture;
    int m_audioEnabled = 0;
    std::string m_audioDirectory, m_audioExeName, m_broadcastDirectory;
    std::string m_lastTipNew;
    // m_showExitDialog: the notice shown on leaving the online service's
    // community ([Exit] ShowExitDialog).
    int m_startUpTip = 0, m_showExitDialog = 1, m_maxObservers = 10;
    // A full room of a kind that has copies offers to go to a room like it.
    int m_offerSimilarRoom = 1;
    std::string m_gestureDirectory;
    int m_gestureSounds = 1;
    std::string m_cacheDirectory, m_favorite;
    int m_netscape = 0;
    unsigned short m_msieMajorMin = 3, m_msieMajorMax = 5, m_msieMinorMin = 70, m_msieMinorMax = 0,
                   m_msieBuildMin = 1155, m_msieBuildMax = 10000, m_netscapeMajorMin = 3, m_netscapeMajorMax = 4;
    int m_stageBackground = 0;
    int m_ignoreAllIMs = 0;
    std::string m_awayMsg;
    int m_showMyRow = 1;
    int m_lastTab = 0, m_enableSendingFiles = 1;
    std::string m_resources;

    // Set from WordFiltering on each load (the application's filter flag).
    int m_wordFilterFlag = 0;

private:
    std::string Section(const std::string& section) const { return section + m_suffix; }
    // A string value; an empty stored text counts as missing.
    std::string ReadValue(const std::string& section, const std::string& key, const std::string& def) const;
    // The folder rule: a value without ':' lies in the program folder.
    std::string ReadFolder(const std::string& section, const std::string& key, const std::string& def) const;
    // The value relative to the program folder when it lies inside it.
    std::string RelativeToProgram(const std::string& path) const;
    static int StartUpTipFromLastTip(const std::string& lastTipNew);

    CSettingsEnvironment m_env;
    std::string m_programDir;
    std::string m_fileName;
    std::string m_suffix;
};

#endif
