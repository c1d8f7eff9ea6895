#ifndef ZUCHAT_START_PARAMS_H
#define ZUCHAT_START_PARAMS_H

// Which community, place, nickname and view the chat client is to open, as
// read from its command line (or a start file it names), from a chat page
// URL met while browsing or sent by the tracker, or from the command line a
// second instance handed over.
#include <string>

#include "QueryString.h"

// The configuration the readers check community servers against.
struct CStartEnvironment {
    std::string chatUrlPrefix = "Zu://";
    // Hosts taken as they are, without looking them up in the server list.
    std::string defaultChatHost;
    std::string loopbackHost = "127.0.0.1";
    std::string defaultBuddyHost;
    // The community server list file (the settings' ListFile).
    std::string serverListFile;
    // The user's temporary folder: only start files inside it are deleted
    // after reading, since they were left there for us by a web page.
    std::string tempFolder;
};

class CStartParams {
public:
    enum { ViewModeNone = 1000 };

    CStartParams() { Reset(); }
    void SetEnvironment(const CStartEnvironment& environment) { m_env = environment; }

    void Reset();
    static int ParseViewMode(const std::string& text);
    bool IsChatPageUrl(const std::string& url, std::string* placePart, std::string* paramPart,
                       int* prefixFlag) const;
    // Reads a chat URL; false when url is none. A place that nests chat
    // URLs deeper than kMaxChatUrlNesting (this one counted) is dropped
    // (m_placeTooDeep): each is followed in turn, so the depth bounds how
    // far one text leads.
    bool ParseChatUrl(const std::string& url);
    static constexpr int kMaxChatUrlNesting = 8;
    void ParseCommandLine(const std::string& commandLine);
    bool ParseStartFile(const std::string& path);

    // The community server a value names: itself when it is a built-in host
    // or an entry of the server list, else the default chat server. What
    // a DDE peer names is checked the same way as a chat URL's Community.
    std::string CheckedCommunity(const std::string& value) const;

    bool HasServer() const { return !m_communityServer.empty(); }
    bool HasPlace() const { return !m_place.empty(); }
    bool HasName() const { return !m_name.empty(); }
    bool HasGameName() const { return !m_gameName.empty(); }
    bool HasViewMode() const { return m_viewMode != ViewModeNone; }

    std::string m_communityServer;
    std::string m_communityName;
    std::string m_place;
    int m_replicated = 0;
    int m_replica = 1;
    std::string m_name;
    int m_directory = 0;
    int m_viewMode = ViewModeNone;
    std::string m_gameName;
    // The chat URL's place nested too many chat URLs and was dropped.
    bool m_placeTooDeep = false;
    // Who chose what the command line names, as its starter says
    // ("ChosenBy=", TmyRelayChooser): the tracker's room is a member's.
    unsigned m_chooser = 0;

private:
    // The place a chat URL names, decoded; false when url is no chat URL.
    bool PlaceOfChatUrl(const std::string& url, std::string* place, std::string* params) const;
    // Sets the server from value: a listed or built-in host, else the
    // default chat server.
    void SetCommunity(const std::string& value);
    bool IsBuiltInHost(const std::string& value) const;
    // The address of the server list's entry whose address or display
    // name is the whole value; false when none, or the entry has no address.
    bool FindListedCommunity(const std::string& value, std::string* address) const;
    bool IsInTempFolder(const std::string& path) const;

    CStartEnvironment m_env;
};

#endif
