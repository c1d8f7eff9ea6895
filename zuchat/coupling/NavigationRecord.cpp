/*
 * Settles which party a reported page is credited to, by address and by start order. Start files
 * each navigation under its canonical address with a rising number, and Take ends the oldest entry
 * that matches a report. A report matching none goes through LowestWith, which folds PassedOn and
 * LowerOf over the waiting and interrupted entries. Both lists stay in start order, which dropping
 * the oldest and reading the newest rely on.
 */
#include "NavigationRecord.h"

#include <cctype>

#include "HostOfUrl.h"

namespace {

// The address navigations are matched by: a browser may report a file URL
// it was sent to (the welcome page) as a drive path, the same document.
std::string NavigationAddress(const std::string& url) {
    if (url.size() >= 3 && std::isalpha(static_cast<unsigned char>(url[0])) && url[1] == ':' &&
        (url[2] == '\\' || url[2] == '/'))
        return CanonicalUrl("file:///" + url);
    return CanonicalUrl(url);
}

}  // namespace

bool SameAddress(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return NavigationAddress(a) == NavigationAddress(b);
}

namespace {

bool ChooserFails(const CTaggedUrl& url, const CIsCommunityPage& isCommunityPage) {
    return url.chooser.empty() || !isCommunityPage(url.chooser);
}

}  // namespace

CTaggedUrl LowerOf(const CTaggedUrl& a, const CTaggedUrl& b, const CIsCommunityPage& isCommunityPage) {
    const CUrlOrigin origin = LowerOrigin(a.origin, b.origin);
    if (!PowersOf(origin).pagesOfCommunity) {
        // The chooser comes from the side that supplied the lower origin; on a tie a's is kept.
        const CTaggedUrl& kept = origin == b.origin && origin != a.origin ? b : a;
        return CTaggedUrl(a.url, origin, kept.chooser);
    }
    // Only the sides whose powers hang on their chooser page name one; the
    // one under which those powers fail, when either does.
    const CTaggedUrl* chooser = nullptr;
    for (const CTaggedUrl* side : {&a, &b}) {
        if (!PowersOf(side->origin).pagesOfCommunity) continue;
        // The first eligible side is the default, and the other replaces it only by failing. If
        // a's chooser is a community page and b's is not, b's is named, so the power fails for the
        // result too.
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
        // Moved entries go behind those interrupted earlier, so trimming the front drops the
        // oldest: 10 interrupted and 8 waiting make 18, and the first 2 go.
        m_interrupted.insert(m_interrupted.end(), m_waiting.begin(), m_waiting.end());
        if (m_interrupted.size() > kMaxNavigations)
            m_interrupted.erase(m_interrupted.begin(),
                                m_interrupted.begin() + std::ptrdiff_t(m_interrupted.size() - kMaxNavigations));
        m_waiting.clear();
    }
    if (m_waiting.size() >= kMaxNavigations) m_waiting.erase(m_waiting.begin());
    // Numbers begin at 1, so a since of 0 lets every entry through.
    m_waiting.push_back(CEntry{navigation, NavigationAddress(navigation.url), ++m_started});
}

bool CNavigationRecord::Take(const std::string& url, CTaggedUrl* navigation) {
    if (url.empty()) return false;
    const std::string address = NavigationAddress(url);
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
    const std::string address = NavigationAddress(url);
    for (const CEntry& entry : m_waiting)
        if (entry.address == address) return true;
    return false;
}

CTaggedUrl CNavigationRecord::LowestWith(const std::vector<CEntry>& entries, std::uint64_t since,
                                         const std::string& url, CTaggedUrl lowest,
                                         const CIsCommunityPage& isCommunityPage, const std::string& onHost) const {
    // The comparison is strict: with since at 5, entry 5 had already started and is passed over,
    // while entry 6 counts.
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
    // The last entry has the highest number, so if it is not newer than since, none is.
    if (m_waiting.empty() || m_waiting.back().started <= since) return Unasked(url, from, isCommunityPage);
    const std::string host = UrlHost(CanonicalUrl(url));
    // A URL without a host stops here: two hostless addresses would match each other, and an empty
    // onHost would turn off the filter in LowestWith.
    if (host.empty() || host != UrlHost(m_waiting.back().address)) return Unasked(url, from, isCommunityPage);
    // Copied because pop_back destroys the element; once popped, it is not counted again among the
    // waiting.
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
    // Both lists are read, so a navigation started after now still counts if the user's own start
    // has since interrupted it.
    const CTaggedUrl lowest = LowestWith(m_waiting, now, url, from.For(url), isCommunityPage);
    return LowestWith(m_interrupted, now, url, lowest, isCommunityPage);
}
