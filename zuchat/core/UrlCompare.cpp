#include "UrlCompare.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "TextCompare.h"

namespace {

std::string WithoutPort(std::string url) {
    size_t at = url.find(":8080");
    if (at != std::string::npos) return url.erase(at, 5);
    at = url.find(":80");
    if (at != std::string::npos) url.erase(at, 3);
    return url;
}

}  // namespace

bool SameUrlIgnoringPort(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::string x = WithoutPort(a), y = WithoutPort(b);
    return EqualsNoCase(x, y);
}

// -- what the text is to the browser --------------------------------------------

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

bool IsSchemeCharacter(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

bool SchemeIs(const std::string& scheme, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (EqualsNoCase(scheme, name)) return true;
    return false;
}

// Schemes the browser hands to another program that the user has set up
// for them, which shows what it got and acts only when the user goes on:
// the mail program and the news reader. Every scheme not named here, and
// not one the browser shows itself, is refused outside the user's own
// text: what an unknown scheme runs depends on what the machine has
// installed. The terminal schemes (telnet:, rlogin:, tn3270:) are left
// out on purpose: their handlers have taken words of the address as
// command-line switches.
bool IsHandOffScheme(const std::string& scheme) {
    return SchemeIs(scheme, {
                                "mailto",  // a new message in the mail program, to the address given
                                "news",    // a news group or article in the news reader
                                "snews",   // the same over a secured connection
                                "nntp",    // a news article named by its server
                            });
}

// Schemes through which the browser itself opens files of this machine or
// of a share, or runs what they hold; they count as local files whatever
// follows the scheme. Schemes that start another of the system's tools
// (ms-settings:, the office programs' schemes) are no files but are not
// listed for hand-off either: refused outside the user's own text all the
// same.
bool IsLocalScheme(const std::string& scheme) {
    return SchemeIs(scheme, {
                                "file",
                                "ms-its", "its", "ms-itss", "mk",  // compiled help and the files inside it
                                "ms-help",                         // help collections
                                "res",                             // resources of a program file
                                "mhtml",                           // a saved web archive, of a file or share
                                "view-source",                     // a page's text, a file's included
                                "hcp",                             // the help centre's pages and their scripts
                                "shell",                           // the shell's folders
                                "search-ms", "search",             // a folder search, of a share too
                                "ms-msdt",                         // the troubleshooting tool with its arguments
                            });
}

// How the start of a text reads: its kind, and where its scheme ends (the
// ':'), npos when it names none the browser goes by ("host:port/..." is a
// web address without one).
CUrlKind Classify(const std::string& url, std::size_t* schemeEnd) {
    *schemeEnd = std::string::npos;
    if (url.empty()) return CUrlKind::WebPage;
    // The browser gets the text up to its first zero: whatever follows
    // would be checked but not used.
    if (url.find('\0') != std::string::npos) return CUrlKind::Garbled;
    if (IsBlankOrControl(static_cast<unsigned char>(url[0]))) return CUrlKind::Garbled;
    // "\\host\share", "//host/x", "\\x" and "/x" name files, not pages.
    if (url[0] == '/' || url[0] == '\\') return CUrlKind::Local;
    // The scheme is what stands before the first ':' ahead of any '/',
    // '\\', '?' or '#'; without such a ':' the text is a web address.
    const std::size_t colon = url.find_first_of(":/\\?#");
    if (colon == std::string::npos || url[colon] != ':') return CUrlKind::WebPage;
    const std::string scheme = url.substr(0, colon);
    for (unsigned char c : scheme)
        if (IsBlankOrControl(c)) return CUrlKind::Garbled;
    // "host:port/...": a web address without its scheme. A host that
    // begins with a digit ("127.0.0.1:1533") can be no scheme at all.
    std::size_t end = colon + 1;
    while (end < url.size() && std::isdigit(static_cast<unsigned char>(url[end]))) ++end;
    const bool port = end > colon + 1 && (end == url.size() || url[end] == '/' || url[end] == '?' || url[end] == '#');
    if (port && std::isdigit(static_cast<unsigned char>(scheme[0]))) {
        bool host = true;
        for (unsigned char c : scheme) host = host && (std::isalnum(c) || c == '.' || c == '-');
        if (host) return CUrlKind::WebPage;
    }
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return CUrlKind::Garbled;
    for (unsigned char c : scheme)
        if (!IsSchemeCharacter(c)) return CUrlKind::Garbled;
    // A drive letter: the shell would open the file.
    if (scheme.size() == 1) return CUrlKind::Local;
    *schemeEnd = colon;
    if (IsLocalScheme(scheme)) return CUrlKind::Local;
    if (SchemeIs(scheme, {"javascript", "jscript", "livescript", "vbscript", "vbs", "data"})) return CUrlKind::Script;
    if (SchemeIs(scheme, {"http", "https", "ftp", "about"})) return CUrlKind::WebPage;
    if (IsHandOffScheme(scheme)) return CUrlKind::Shell;
    if (port) {
        *schemeEnd = std::string::npos;
        return CUrlKind::WebPage;
    }
    return CUrlKind::Unknown;
}

// -- the one spelling -------------------------------------------------------------

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Bytes a browser escapes before it sends or reports an address.
bool NeedsEscape(unsigned char c) { return c <= ' ' || c >= 0x7f || c == '"' || c == '<' || c == '>'; }

void AppendEscape(std::string* out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    *out += '%';
    *out += kHex[c >> 4];
    *out += kHex[c & 15];
}

// Every escape in capitals, a plain character's undone, a byte the browser
// would escape escaped, a '%' that starts no escape escaped itself; in a
// host, every letter small.
std::string Escapes(const std::string& part, bool host = false) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(part[i]);
        if (c == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 && HexValue(part[i + 2]) >= 0) {
            const unsigned char decoded = static_cast<unsigned char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            if (IsUnreserved(decoded))
                out += host ? Lower(char(decoded)) : char(decoded);
            else
                AppendEscape(&out, decoded);
            i += 2;
        } else if (c == '%' || NeedsEscape(c)) {
            AppendEscape(&out, c);
        } else {
            out += host ? Lower(char(c)) : char(c);
        }
    }
    return out;
}

// "." and ".." segments resolved as the browser resolves them before it
// asks the server.
std::string WithoutDotSegments(const std::string& path) {
    std::vector<std::string> kept;
    std::size_t begin = 1;
    for (;;) {
        const std::size_t end = path.find('/', begin);
        const std::string segment = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const bool last = end == std::string::npos;
        if (segment == "." || segment == "..") {
            if (segment == ".." && !kept.empty()) kept.pop_back();
            if (last) kept.emplace_back();
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        begin = end + 1;
    }
    std::string out;
    for (const std::string& segment : kept) out += "/" + segment;
    return out.empty() ? "/" : out;
}

const char* DefaultPort(const std::string& scheme) {
    if (scheme == "http") return "80";
    if (scheme == "https") return "443";
    if (scheme == "ftp") return "21";
    return nullptr;
}

// The user part as spelt, the host in its one spelling, the port without
// leading zeros and none when it is the scheme's own.
void ReadAuthority(const std::string& authority, CUrlReading* r) {
    const std::size_t at = authority.rfind('@');
    const std::size_t hostBegin = at == std::string::npos ? 0 : at + 1;
    r->user = authority.substr(0, hostBegin);
    const std::size_t colon = authority.find(':', hostBegin);
    r->host = Escapes(
        authority.substr(hostBegin, colon == std::string::npos ? std::string::npos : colon - hostBegin), true);
    if (colon == std::string::npos) return;
    std::string port = authority.substr(colon + 1);
    bool digits = true;
    for (char c : port) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        const std::size_t first = port.find_first_not_of('0');
        port = first == std::string::npos ? (port.empty() ? "" : "0") : port.substr(first);
        const char* own = DefaultPort(r->scheme);
        if (own && port == own) port.clear();
    }
    r->port = port;
}

}  // namespace

CUrlReading ReadUrl(const std::string& text) {
    CUrlReading r;
    std::size_t colon = std::string::npos;
    r.kind = Classify(text, &colon);
    std::string url = text;
    if (colon == std::string::npos) {
        // A text led by a slash, a drive letter or a garbled one names no
        // scheme; a web address written without one is an http one.
        if (r.kind != CUrlKind::WebPage || url.empty()) {
            r.path = Escapes(url);
            return r;
        }
        url = "http://" + url;
        colon = 4;
    }
    r.scheme = url.substr(0, colon);
    for (char& c : r.scheme) c = Lower(c);
    std::string rest = url.substr(colon + 1);
    // The fragment, then the query, stay as they are spelt but for escapes;
    // the browser reads a backslash before them as a slash.
    const std::size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        r.fragment = Escapes(rest.substr(hash));
        rest.resize(hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string::npos) {
        r.query = Escapes(rest.substr(question));
        rest.resize(question);
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    std::string path = rest;
    if (rest.compare(0, 2, "//") == 0) {
        r.hasAuthority = true;
        const std::size_t slash = rest.find('/', 2);
        ReadAuthority(rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2), &r);
        path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    }
    path = Escapes(path);
    if (!path.empty() && path[0] == '/') {
        path = WithoutDotSegments(path);
        if (path.size() > 1 && path.back() == '/') path.pop_back();
    }
    r.path = path;
    return r;
}

CUrlKind KindOfUrl(const std::string& url) {
    std::size_t colon;
    return Classify(url, &colon);
}

std::string CanonicalUrl(const std::string& text) {
    std::string url = text;
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
    if (url.empty()) return url;
    const CUrlReading r = ReadUrl(url);
    if (r.scheme.empty()) return r.path;
    std::string out = r.scheme + ":";
    if (r.hasAuthority) out += "//" + r.user + r.host + (r.port.empty() ? std::string() : ":" + r.port);
    return out + r.path + r.query + r.fragment;
}

bool IsRedirectStop(const std::string& url, const std::string& word) {
    if (word.empty()) return false;
    const std::string address = CanonicalUrl(url);
    for (std::size_t at = 0; at + word.size() <= address.size(); ++at) {
        std::size_t i = 0;
        while (i < word.size() && SameCharNoCase(address[at + i], word[i])) ++i;
        if (i == word.size()) return true;
    }
    return false;
}
