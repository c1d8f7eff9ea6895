/*
 * Judges from its arguments alone whether a strong request acts at once or asks, and words the
 * question for the second case. Names and servers enter a question only through ShownInQuestion,
 * which bounds and cleans each one separately.
 */
#include "PowerGate.h"

#include "HostOfUrl.h"
#include "NavigationRecord.h"

namespace {

const std::size_t kShownMax = 80;

// A page of the sign-on page's site: the page itself, or another page of
// its host that it leads through (its own redirect page).
bool OfSignOnSite(const std::string& page, const std::string& signOnPage) {
    if (page.empty() || signOnPage.empty()) return false;
    const std::string host = UrlHost(CanonicalUrl(signOnPage));
    // Two URLs without a host would compare equal, so an empty host matches nothing.
    return !host.empty() && UrlHost(CanonicalUrl(page)) == host;
}

}  // namespace

CGateAnswer GateStrongPower(const CTaggedUrl& url, bool signOn, bool pageView, const CSignOnFlow& flow) {
    if (url.origin == CUrlOrigin::Own) return CGateAnswer::Act;
    // One failed condition is enough to fall through to Ask.
    if (signOn && pageView && flow.waiting && OfSignOnSite(url.chooser, flow.page)) return CGateAnswer::Act;
    return CGateAnswer::Ask;
}

std::string ShownInQuestion(const std::string& text) {
    std::string shown;
    for (char c : text) {
        // Tested before appending: 80 characters pass whole, 81 become the first 80 plus "...", 83
        // in all.
        if (shown.size() >= kShownMax) {
            shown += "...";
            break;
        }
        // Where char is signed, bytes from 128 up would be negative and turn into '?' without this
        // cast.
        const unsigned char u = static_cast<unsigned char>(c);
        shown += (u < ' ' || u == 127) ? '?' : c;
    }
    return shown;
}

std::string SignOnQuestion(const std::string& community, const std::string& nickname) {
    std::string question = "Sign on to " + ShownInQuestion(community);
    if (!nickname.empty()) question += " as " + ShownInQuestion(nickname);
    return question + "?";
}

std::string SwitchQuestion(const std::string& server, const std::string& nickname) {
    std::string question = "Connect to the chat community at " + ShownInQuestion(server);
    if (!nickname.empty()) question += " as " + ShownInQuestion(nickname);
    return question + "?";
}

std::string NicknameQuestion(const std::string& nickname) {
    return "Change your nickname to " + ShownInQuestion(nickname) + "?";
}
