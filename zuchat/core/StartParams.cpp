/*
 * Fills one set of start values from a command line, a start file or a chat URL. ParseCommandLine
 * and ParseChatUrl reset the values first; ParseStartFile lays its words over what is already
 * there. A command line without a deciding parameter is taken as the path of a start file. Each
 * community these readers meet goes through SetCommunity, which checks it against the environment,
 * so SetEnvironment has to come before parsing.
 */
#include "StartParams.h"
#include "ServerList.h"
#include "TextCompare.h"
#include "TmyRelayChooser.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Backslashes and slashes are the same separator; case does not matter.
std::string NormalisedPath(const std::string& path) {
    std::string out = path;
    for (char& c : out) c = c == '/' ? '\\' : (char)std::tolower((unsigned char)c);
    return out;
}

}  // namespace

// m_env is left as it is, so one environment serves any number of parses.
void CStartParams::Reset() {
    m_communityServer.clear();
    m_communityName.clear();
    m_place.clear();
    m_replicated = 0;
    m_replica = 1;
    m_name.clear();
    m_directory = 0;
    m_viewMode = ViewModeNone;
    m_gameName.clear();
    m_placeTooDeep = false;
    m_chooser = kTmyChooserUnsaid;
}

int CStartParams::ParseViewMode(const std::string& text) {
    // The index is the mode's value, so the order matters: "Avatars" gives 2.
    static const char* const names[] = {"Classic", "Browser", "Avatars", "Text"};
    for (int mode = 0; mode < 4; ++mode)
        if (CQueryString::NameMatches(names[mode], 1, text)) return mode;
    return ViewModeNone;
}

void CStartParams::SetCommunity(const std::string& value) {
    m_communityServer = value;
    m_communityName.clear();
    // An empty value or a built-in host is kept as given and leaves m_communityName empty.
    if (value.empty() || IsBuiltInHost(value)) return;
    std::string address;
    if (!FindListedCommunity(value, &address)) {
        m_communityServer = m_env.defaultChatHost;
        return;
    }
    // A display name is the user's word for the entry, never a host: a
    // page naming "evil.example" must not reach evil.example because the
    // user called another server so.
    m_communityServer = address;
    m_communityName = value;
}

bool CStartParams::IsBuiltInHost(const std::string& value) const {
    return value == m_env.defaultChatHost || value == m_env.loopbackHost || value == m_env.defaultBuddyHost;
}

// A whole address or name of an entry: a value that is only part of one
// ("example" of "chat.example") would let any page name a server the user
// never listed.
bool CStartParams::FindListedCommunity(const std::string& value, std::string* address) const {
    std::ifstream in(m_env.serverListFile, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty file's buffer sets the stream's fail bit, so an empty list ends here just
    // like one that cannot be opened.
    if (!in || !(text << in.rdbuf())) return false;
    CServerList list;
    list.Read(text.str());
    // An address names itself first: a display name equal to another
    // entry's address does not take that address over.
    for (const ServerEntry& entry : list.Entries())
        if (!entry.address.empty() && EqualsNoCase(entry.address, value)) {
            *address = value;
            return true;
        }
    // Names are tried only after no address in the whole list matched. An address match gives back
    // the caller's spelling, a name match the entry's address.
    for (const ServerEntry& entry : list.Entries())
        if (!entry.address.empty() && EqualsNoCase(entry.name, value)) {
            *address = entry.address;
            return true;
        }
    return false;
}

// Follows SetCommunity's rule without changing the object; an empty value stays empty and does not
// become the default host.
std::string CStartParams::CheckedCommunity(const std::string& value) const {
    if (value.empty() || IsBuiltInHost(value)) return value;
    std::string address;
    return FindListedCommunity(value, &address) ? address : m_env.defaultChatHost;
}

// Knows two forms: a URL with the chat prefix, which is all parameters and has an empty placePart,
// and an ordinary page URL marked with ZuURL=1, which is split into both parts.
bool CStartParams::IsChatPageUrl(const std::string& url, std::string* placePart, std::string* paramPart,
                                 int* prefixFlag) const {
    *prefixFlag = 0;
    if (CQueryString::StartsWithNoCase(m_env.chatUrlPrefix, url)) {
        *prefixFlag = 1;
        *paramPart = url;
        placePart->clear();
        return true;
    }
    // An e-mail address is never a page: its query is the message's, not
    // a chat URL's parameters.
    if (CQueryString::StartsWithNoCase("mailto:", url)) return false;
    std::string value;
    size_t p = 0;
    if (!CQueryString::FindParam(url, "ZuURL", 5, &value, &p) || value.size() != 1 || value[0] != '1')
        return false;
    // The character at p goes into neither part. If rest is "ZuURL=1&Name=Ann?x=2", the parameters
    // are "ZuURL=1&Name=Ann" and "?x=2" goes back to the place.
    std::string rest = url.substr(p + 1);
    size_t question = rest.find('?');
    *placePart = url.substr(0, p) + (question == std::string::npos ? std::string() : rest.substr(question));
    *paramPart = rest.substr(0, question);
    return true;
}

bool CStartParams::PlaceOfChatUrl(const std::string& url, std::string* place, std::string* params) const {
    std::string placePart;
    int prefix = 0;
    if (!IsChatPageUrl(url, &placePart, params, &prefix)) return false;
    place->clear();
    if (prefix) {
        size_t position = 0;
        if (CQueryString::FindParam(url, "Place", 1, nullptr, &position)) {
            // The place runs to the end of the URL, '&' and '?' included, so a nested URL keeps
            // its own parameters.
            size_t eq = url.find('=', position);
            *place = eq == std::string::npos ? std::string() : url.substr(eq + 1);
            if (CQueryString::StartsWithNoCase("http:/", *place) && !CQueryString::StartsWithNoCase("http://", *place))
                *place = "http://" + place->substr(6);
        }
    } else {
        *place = placePart;
    }
    CQueryString::Decode(*place);
    return true;
}

bool CStartParams::ParseChatUrl(const std::string& url) {
    Reset();
    std::string params, value;
    if (!PlaceOfChatUrl(url, &m_place, &params)) return false;
    // The place is followed as a chat URL of its own, and so on: past the
    // bound none of it is.
    std::string nested = m_place, inner, ignored;
    // The URL itself counts as 1 and each chat URL found inside adds one: seven nested ones pass,
    // the eighth makes 9 and drops the place. The other parameters are still read and the result
    // stays true, so m_placeTooDeep is what tells the caller.
    for (int depth = 1; PlaceOfChatUrl(nested, &inner, &ignored); nested.swap(inner))
        if (++depth > kMaxChatUrlNesting) {
            m_place.clear();
            m_placeTooDeep = true;
            break;
        }
    if (CQueryString::FindParam(params, "Community", 1, &value, nullptr)) SetCommunity(value);
    if (CQueryString::FindParam(params, "Name", 1, &value, nullptr)) m_name = value;
    if (CQueryString::FindParam(params, "Replicated", 3, &value, nullptr)) {
        m_replicated = 1;
        m_replica = std::atoi(value.c_str());
        // Text that is no number reads as 0, which is kept; only a negative number falls back to
        // 1.
        if (m_replica < 0) m_replica = 1;
    }
    int flag = 0;
    if (CQueryString::FindParam(params, "Directory", 1, &value, nullptr) && CQueryString::ParseYesNo(value, &flag))
        m_directory = flag;
    if (CQueryString::FindParam(params, "Layout", 1, &value, nullptr)) m_viewMode = ParseViewMode(value);
    if (CQueryString::FindParam(params, "GameName", 1, &value, nullptr)) {
        if (!value.empty() && value.back() == '/') value.pop_back();
        m_gameName = value;
    }
    return true;
}

void CStartParams::ParseCommandLine(const std::string& commandLine) {
    Reset();
    std::string value;
    size_t position = 0;
    // Place, Directory, Layout and rep set this; Community, Name and the chooser do not. A line
    // with only those is still tried as a path, and if no such file opens, the values already read
    // stay.
    bool found = false;
    if (CQueryString::FindParam(commandLine, "Community", 1, &value, nullptr)) SetCommunity(value);
    if (CQueryString::FindParam(commandLine, "Place", 1, nullptr, &position)) {
        size_t eq = commandLine.find('=', position);
        size_t end = commandLine.find(' ', eq + 1);
        m_place = commandLine.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
        found = true;
    }
    if (CQueryString::FindParam(commandLine, "Name", 1, &value, nullptr)) m_name = value;
    int flag = 0;
    if (CQueryString::FindParam(commandLine, "Directory", 1, &value, nullptr)) {
        found = true;
        if (CQueryString::ParseYesNo(value, &flag)) m_directory = flag;
    }
    if (CQueryString::FindParam(commandLine, "Layout", 1, &value, nullptr)) {
        found = true;
        m_viewMode = ParseViewMode(value);
    }
    if (CQueryString::FindParam(commandLine, "rep", 3, &value, nullptr)) {
        found = true;
        m_replicated = 1;
        m_replica = std::atoi(value.c_str());
        // 0 and 255 are kept; -1 and 256 both become 1.
        if (m_replica < 0 || m_replica > 255) m_replica = 1;
    }
    // Whole name only: no other parameter's short form may say it.
    if (CQueryString::FindParam(commandLine, kTmyChosenByParam, sizeof kTmyChosenByParam - 1, &value, nullptr))
        m_chooser = TmyChooserOfWord(value);
    // Trimmed first, since the quote test looks at the very first and last character.
    std::string path = TrimBlanks(commandLine);
    if (!found && !path.empty()) {
        // A path given in quotes, as the shell passes one with blanks.
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        ParseStartFile(path);
    }
}

// Compares text only and does not ask the file system. The closing backslash keeps "C:\Temp2\a"
// from counting as inside "C:\Temp", and a ".." anywhere after the folder refuses the path, even
// within a file name.
bool CStartParams::IsInTempFolder(const std::string& path) const {
    if (m_env.tempFolder.empty()) return false;
    std::string folder = NormalisedPath(m_env.tempFolder);
    if (folder.back() != '\\') folder += '\\';
    std::string file = NormalisedPath(path);
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           file.find("..", folder.size()) == std::string::npos;
}

bool CStartParams::ParseStartFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string word, value;
    int flag = 0;
    // Words end at white space, so a value in a start file cannot hold a blank. A later word for
    // the same parameter replaces the earlier one, except for the chooser.
    while (in >> word) {
        if (CQueryString::FindParam(word, "Community", 1, &value, nullptr)) SetCommunity(value);
        if (CQueryString::FindParam(word, "Place", 1, nullptr, nullptr)) m_place = word.substr(word.rfind('=') + 1);
        if (CQueryString::FindParam(word, "Directory", 1, &value, nullptr) && CQueryString::ParseYesNo(value, &flag))
            m_directory = flag;
        if (CQueryString::FindParam(word, "Layout", 1, &value, nullptr)) m_viewMode = ParseViewMode(value);
        // A file's words may lower who chose them, never raise it.
        if (CQueryString::FindParam(word, kTmyChosenByParam, sizeof kTmyChosenByParam - 1, &value, nullptr))
            m_chooser = TmyLowerChooser(m_chooser, TmyChooserOfWord(value));
    }
    // Closed before removal, as Windows does not normally delete a file that is still open.
    in.close();
    if (IsInTempFolder(path)) std::remove(path.c_str());
    return true;
}
