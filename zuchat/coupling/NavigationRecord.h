#ifndef ZUCHAT_NAVIGATION_RECORD_H
#define ZUCHAT_NAVIGATION_RECORD_H

// Which navigation a page a browser reports belongs to, the same way in
// every view. A browser reports the pages it goes to and shows in its own
// spelling, late, out of turn or never, and with no word of who asked: the
// view keeps each navigation it started with who chose it, and a report is
// that navigation's only when it names the same address. Whatever no
// navigation names could have been chosen by any party that was under way
// (the page before it, every navigation not shown yet), and takes the
// lowest of them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BrowserRules.h"
#include "UrlCompare.h"

// Two addresses name the same page: both non-empty, one canonical form.
bool SameAddress(const std::string& a, const std::string& b);

// Whether a page is one of the community's own (its chooser may act on
// the community's pages).
using CIsCommunityPage = std::function<bool(const std::string&)>;

// The lower of two parties that may have chosen a.url: the lower origin,
// and a chooser page under which a power that holds only on the
// community's pages holds only when it holds for both.
CTaggedUrl LowerOf(const CTaggedUrl& a, const CTaggedUrl& b, const CIsCommunityPage& isCommunityPage);

// What a page passes on to url, a page it leads to by itself (a link, a
// redirect): PageStartedOrigin of its origin, chosen by that page.
CTaggedUrl PassedOn(const CTaggedUrl& page, const std::string& url, const CIsCommunityPage& isCommunityPage);

class CNavigationRecord {
public:
    // Navigations kept at most: a browser that never shows the oldest ones
    // lets them go.
    static constexpr std::size_t kMaxNavigations = 16;

    // A navigation starts, chosen by navigation.origin. The user's own
    // ends every other: the browser drops what it interrupts. Until the
    // next page is shown, though, a page it shows late that no navigation
    // names is no more than what those interrupted pass on too: the user's
    // start lends nobody his powers.
    void Start(const CTaggedUrl& navigation);
    // The browser showed a page: what was interrupted is over.
    void PageShown() { m_interrupted.clear(); }
    // The navigation of url's address (the one started first, when there
    // are more: they are shown in turn), which ends; false when none is of
    // that address.
    bool Take(const std::string& url, CTaggedUrl* navigation);
    // Whether a navigation still waits for url's address.
    bool Names(const std::string& url) const;
    // Who chose url, which no navigation names: the lowest of from (a
    // party the browser named going there) and what every navigation
    // still waiting passes on to it. Nothing ends.
    CTaggedUrl Unasked(const std::string& url, const CTaggedUrl& from, const CIsCommunityPage& isCommunityPage) const;
    // Unasked, where from is the page shown, which only may have led there
    // (the browser reports none of its links). When url is of the host of
    // the navigation started last, and that one was started since the page
    // shown was (since, a Now), that site sent its page on within itself:
    // from is left out and that navigation ends with this page. An older
    // one never shown is no more than any other still waiting: a page of
    // its host that a later page leads to is that page's too.
    CTaggedUrl UnaskedFromPage(const std::string& url, const CTaggedUrl& from, std::uint64_t since,
                               const CIsCommunityPage& isCommunityPage);
    // Which navigations are started from now on (for StartedSince).
    std::uint64_t Now() const { return m_started; }
    // from, lowered by what every navigation started since now (a Now)
    // and still waiting passes on to url: where one of them was sent on
    // (a server's redirect to a URL the browser hands back) is no more
    // its chooser's than the page shown's.
    CTaggedUrl StartedSince(std::uint64_t now, const std::string& url, const CTaggedUrl& from,
                            const CIsCommunityPage& isCommunityPage) const;
    std::size_t Waiting() const { return m_waiting.size(); }

private:
    struct CEntry {
        CTaggedUrl navigation;
        std::string address;  // CanonicalUrl of its URL
        std::uint64_t started;
    };
    std::vector<CEntry> m_waiting;
    // Ended by the user's own start before their page showed.
    std::vector<CEntry> m_interrupted;
    std::uint64_t m_started = 0;
    // The lowest of from and what each entry (started after since)
    // passes on to url.
    // onHost: only the entries of that host ("" for all).
    CTaggedUrl LowestWith(const std::vector<CEntry>& entries, std::uint64_t since, const std::string& url,
                          CTaggedUrl lowest, const CIsCommunityPage& isCommunityPage,
                          const std::string& onHost = std::string()) const;
};

#endif
