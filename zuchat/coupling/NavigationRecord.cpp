#include "NavigationRecord.h"

#include <cctype>

#include "HostOfUrl.h"

namespace {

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
// would escape escaped, a '%' that starts no escape escaped itself.
std::string Escapes(const std::string& part) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(part[i]);
        if (c == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 && HexValue(part[i + 2]) >= 0) {
            const unsigned char decoded = static_cast<unsigned char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            if (IsUnreserved(decoded))
                out += char(decoded);
            else
                AppendEscape(&out, decoded);
            i += 2;
        } else if (c == '%' || NeedsEscape(c)) {
            AppendEscape(&out, c);
        } else {
            out += char(c);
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

bool IsSchemeCharacter(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

// The end of url's scheme (its ':'), or npos when it names none: a
// drive letter is no scheme.
std::size_t SchemeEnd(const std::string& url) {
    const std::size_t colon = url.find_first_of(":/\\?#");
    if (colon == std::string::npos || url[colon] != ':' || colon < 2) return std::string::npos;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::string::npos;
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsSchemeCharacter(static_cast<unsigned char>(url[i]))) return std::string::npos;
    return colon;
}

const char* DefaultPort(const std::string& scheme) {
    if (scheme == "http") return "80";
    if (scheme == "https") return "443";
    if (scheme == "ftp") return "21";
    return nullptr;
}

// The host in small letters and the port without leading zeros, none when
// it is the scheme's own.
std::string Authority(const std::string& scheme, const std::string& authority) {
    const std::size_t at = authority.rfind('@');
    const std::size_t hostBegin = at == std::string::npos ? 0 : at + 1;
    std::string out = authority.substr(0, hostBegin);
    std::size_t colon = authority.find(':', hostBegin);
    std::string host = authority.substr(hostBegin, colon == std::string::npos ? std::string::npos : colon - hostBegin);
    for (char& c : host) c = Lower(c);
    out += host;
    if (colon == std::string::npos) return out;
    std::string port = authority.substr(colon + 1);
    bool digits = true;
    for (char c : port) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        const std::size_t first = port.find_first_not_of('0');
        port = first == std::string::npos ? (port.empty() ? "" : "0") : port.substr(first);
        const char* own = DefaultPort(scheme);
        if (port.empty() || (own && port == own)) return out;
    }
    return out + ":" + port;
}

}  // namespace

std::string CanonicalUrl(const std::string& text) {
    std::string url = text;
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
    if (url.empty()) return url;
    // A browser may report a file URL it was sent to (the welcome page) as
    // a drive path: the same document.
    if (url.size() >= 3 && std::isalpha(static_cast<unsigned char>(url[0])) && url[1] == ':' &&
        (url[2] == '\\' || url[2] == '/'))
        url = "file:///" + url;
    std::size_t colon = SchemeEnd(url);
    if (colon == std::string::npos) {
        // A web address typed without its scheme is an http one.
        if (!IsWebPageUrl(url) || url[0] == '/' || url[0] == '\\') return Escapes(url);
        url = "http://" + url;
        colon = 4;
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = Lower(c);
    std::string rest = url.substr(colon + 1);
    // The fragment, then the query, stay as they are spelt but for escapes;
    // the browser reads a backslash before them as a slash.
    const std::size_t hash = rest.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : rest.substr(hash);
    rest.resize(hash == std::string::npos ? rest.size() : hash);
    const std::size_t question = rest.find('?');
    const std::string query = question == std::string::npos ? std::string() : rest.substr(question);
    rest.resize(question == std::string::npos ? rest.size() : question);
    for (char& c : rest)
        if (c == '\\') c = '/';
    std::string out = scheme + ":";
    std::string path = rest;
    if (rest.compare(0, 2, "//") == 0) {
        const std::size_t slash = rest.find('/', 2);
        out += "//" + Authority(scheme, rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2));
        path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    }
    path = Escapes(path);
    if (!path.empty() && path[0] == '/') {
        path = WithoutDotSegments(path);
        if (path.size() > 1 && path.back() == '/') path.pop_back();
    }
    return out + path + Escapes(query) + Escapes(fragment);
}

bool IsRedirectStop(const std::string& url, const std::string& word) {
    return !word.empty() && url.find(word) != std::string::npos;
}

bool SameAddress(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return CanonicalUrl(a) == CanonicalUrl(b);
}

namespace {

bool ChooserFails(const CTaggedUrl& url, const CIsCommunityPage& isCommunityPage) {
    return url.chooser.empty() || !isCommunityPage(url.chooser);
}

}  // namespace

CTaggedUrl LowerOf(const CTaggedUrl& a, const CTaggedUrl& b, const CIsCommunityPage& isCommunityPage) {
    const CUrlOrigin origin = LowerOrigin(a.origin, b.origin);
    if (!PowersOf(origin).pagesOfCommunity) {
        const CTaggedUrl& kept = origin == b.origin && origin != a.origin ? b : a;
        return CTaggedUrl(a.url, origin, kept.chooser);
    }
    // Only the sides whose powers hang on their chooser page name one; the
    // one under which those powers fail, when either does.
    const CTaggedUrl* chooser = nullptr;
    for (const CTaggedUrl* side : {&a, &b}) {
        if (!PowersOf(side->origin).pagesOfCommunity) continue;
        if (!chooser || ChooserFails(*side, isCommunityPage)) chooser = side;
        if (ChooserFails(*side, isCommunityPage)) break;
    }
    return CTaggedUrl(a.url, origin, chooser ? chooser->chooser : std::string());
}

CTaggedUrl PassedOn(const CTaggedUrl& page, const std::string& url, const CIsCommunityPage& isCommunityPage) {
    return CTaggedUrl(url, PageStartedOrigin(page.origin, isCommunityPage(page.url)), page.url);
}

void CNavigationRecord::Start(const CTaggedUrl& navigation) {
    if (navigation.origin == CUrlOrigin::Own) {
        m_interrupted.insert(m_interrupted.end(), m_waiting.begin(), m_waiting.end());
        if (m_interrupted.size() > kMaxNavigations)
            m_interrupted.erase(m_interrupted.begin(),
                                m_interrupted.begin() + std::ptrdiff_t(m_interrupted.size() - kMaxNavigations));
        m_waiting.clear();
    }
    if (m_waiting.size() >= kMaxNavigations) m_waiting.erase(m_waiting.begin());
    m_waiting.push_back(CEntry{navigation, CanonicalUrl(navigation.url), ++m_started});
}

bool CNavigationRecord::Take(const std::string& url, CTaggedUrl* navigation) {
    if (url.empty()) return false;
    const std::string address = CanonicalUrl(url);
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].address != address) continue;
        *navigation = m_waiting[i].navigation.For(url);
        m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

bool CNavigationRecord::Names(const std::string& url) const {
    if (url.empty()) return false;
    const std::string address = CanonicalUrl(url);
    for (const CEntry& entry : m_waiting)
        if (entry.address == address) return true;
    return false;
}

CTaggedUrl CNavigationRecord::LowestWith(const std::vector<CEntry>& entries, std::uint64_t since,
                                         const std::string& url, CTaggedUrl lowest,
                                         const CIsCommunityPage& isCommunityPage, const std::string& onHost) const {
    for (const CEntry& entry : entries)
        if (entry.started > since && (onHost.empty() || UrlHost(entry.address) == onHost))
            lowest = LowerOf(lowest, PassedOn(entry.navigation, url, isCommunityPage), isCommunityPage);
    return lowest;
}

CTaggedUrl CNavigationRecord::Unasked(const std::string& url, const CTaggedUrl& from,
                                      const CIsCommunityPage& isCommunityPage) const {
    const CTaggedUrl lowest = LowestWith(m_waiting, 0, url, from.For(url), isCommunityPage);
    return LowestWith(m_interrupted, 0, url, lowest, isCommunityPage);
}

CTaggedUrl CNavigationRecord::UnaskedFromPage(const std::string& url, const CTaggedUrl& from, std::uint64_t since,
                                              const CIsCommunityPage& isCommunityPage) {
    if (m_waiting.empty() || m_waiting.back().started <= since) return Unasked(url, from, isCommunityPage);
    const std::string host = UrlHost(CanonicalUrl(url));
    if (host.empty() || host != UrlHost(m_waiting.back().address)) return Unasked(url, from, isCommunityPage);
    const CEntry sentOn = m_waiting.back();
    m_waiting.pop_back();
    // Of what the user's start interrupted, only a navigation of the same
    // host may be what shows instead.
    const CTaggedUrl lowest =
        LowestWith(m_waiting, 0, url, PassedOn(sentOn.navigation, url, isCommunityPage), isCommunityPage);
    return LowestWith(m_interrupted, 0, url, lowest, isCommunityPage, host);
}

CTaggedUrl CNavigationRecord::StartedSince(std::uint64_t now, const std::string& url, const CTaggedUrl& from,
                                           const CIsCommunityPage& isCommunityPage) const {
    const CTaggedUrl lowest = LowestWith(m_waiting, now, url, from.For(url), isCommunityPage);
    return LowestWith(m_interrupted, now, url, lowest, isCommunityPage);
}
