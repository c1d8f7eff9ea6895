#include "BrowserRules.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "NavigationRecord.h"
#include "QueryString.h"
#include "StartParams.h"

namespace {

std::string Comparable(std::string url) {
    if (!url.empty() && url.back() == '/') url.back() = ' ';
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back()))) url.pop_back();
    return url;
}

}  // namespace

bool UrlEquals(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return Comparable(a) == Comparable(b);
}

const CUrlPowers& PowersOf(CUrlOrigin origin) {
    // A page's sign-on and interactions hold for a URL that one of the
    // community's own pages chose (the URL keeps its chooser page); the
    // others' hold or not wherever the user stands.
    //                                sign on directory shell interact game  layout pages  local  message
    static const CUrlPowers kOwn         = {true,  true,  true,  true,  true,  true,  false, true,  true};
    static const CUrlPowers kPage        = {true,  true,  true,  true,  true,  true,  true,  false, true};
    static const CUrlPowers kProgram     = {false, true,  true,  true,  true,  true,  false, false, true};
    // Another program's powers but for interactions: what a command line
    // names is chosen by whoever started us (a web page's start file too),
    // while the peers that speak to us by DDE carry interactions out.
    static const CUrlPowers kCommandLine = {false, true,  true,  false, true,  true,  false, false, true};
    static const CUrlPowers kOffered     = {false, false, true,  false, false, false, false, false, true};
    // What acts within the community whose page it is, on its pages alone.
    static const CUrlPowers kCommunity   = {true,  false, false, true,  false, false, true,  false, true};
    // The server alone (a place it moves the user into) addresses no
    // member under the user's hand.
    static const CUrlPowers kServer      = {false, false, false, false, false, false, false, false, false};
    switch (origin) {
    case CUrlOrigin::Own: return kOwn;
    case CUrlOrigin::Page: return kPage;
    case CUrlOrigin::Program: return kProgram;
    case CUrlOrigin::CommandLine: return kCommandLine;
    case CUrlOrigin::Offered: return kOffered;
    case CUrlOrigin::Community: return kCommunity;
    case CUrlOrigin::Server: break;
    }
    return kServer;
}

namespace {

const CUrlOrigin kOrigins[] = {CUrlOrigin::Own,     CUrlOrigin::Page,      CUrlOrigin::Program, CUrlOrigin::CommandLine,
                               CUrlOrigin::Offered, CUrlOrigin::Community, CUrlOrigin::Server};

// Every power of a's is b's too; a power that holds for b only on the
// community's pages holds for a no wider.
bool NoMoreThan(CUrlOrigin a, CUrlOrigin b) {
    const CUrlPowers& x = PowersOf(a);
    const CUrlPowers& y = PowersOf(b);
    for (bool CUrlPowers::*power :
         {&CUrlPowers::signOn, &CUrlPowers::openDirectory,
          &CUrlPowers::shell, &CUrlPowers::interact, &CUrlPowers::startGame, &CUrlPowers::setViewMode,
          &CUrlPowers::localOrScript, &CUrlPowers::addressMember})
        if (x.*power && !(y.*power)) return false;
    if (y.pagesOfCommunity && (x.signOn || x.interact) && !x.pagesOfCommunity) return false;
    return true;
}

}  // namespace

CUrlOrigin LowerOrigin(CUrlOrigin a, CUrlOrigin b) {
    // The highest of those below both: one every other below both is below.
    for (CUrlOrigin each : kOrigins) {
        if (!NoMoreThan(each, a) || !NoMoreThan(each, b)) continue;
        bool highest = true;
        for (CUrlOrigin other : kOrigins)
            if (NoMoreThan(other, a) && NoMoreThan(other, b) && !NoMoreThan(other, each)) highest = false;
        if (highest) return each;
    }
    return CUrlOrigin::Server;
}

const char* OriginName(CUrlOrigin origin) {
    switch (origin) {
    case CUrlOrigin::Own: return "own";
    case CUrlOrigin::Page: return "page";
    case CUrlOrigin::Program: return "program";
    case CUrlOrigin::CommandLine: return "command-line";
    case CUrlOrigin::Offered: return "offered";
    case CUrlOrigin::Community: return "community";
    case CUrlOrigin::Server: break;
    }
    return "server";
}

bool OriginFromName(const std::string& name, CUrlOrigin* origin) {
    for (CUrlOrigin each : kOrigins)
        if (name == OriginName(each)) {
            *origin = each;
            return true;
        }
    return false;
}

unsigned LimitChatUrl(CStartParams* params, CUrlOrigin origin, const std::string& signOnPrefix) {
    const CUrlPowers& may = PowersOf(origin);
    unsigned dropped = 0;
    if ((!may.signOn || may.pagesOfCommunity) && CQueryString::StartsWithNoCase(signOnPrefix, params->m_place)) {
        params->m_place.clear();
        dropped |= kDroppedSignOn;
    }
    if (!may.openDirectory && params->m_directory) {
        params->m_directory = 0;
        dropped |= kDroppedDirectory;
    }
    if (!may.startGame && params->HasGameName()) {
        params->m_gameName.clear();
        dropped |= kDroppedGame;
    }
    if (!may.setViewMode && params->HasViewMode()) {
        params->m_viewMode = CStartParams::ViewModeNone;
        dropped |= kDroppedLayout;
    }
    return dropped;
}

bool IsWebPageUrl(const std::string& url) { return KindOfUrl(url) == CUrlKind::WebPage; }

bool MayHandOn(CUrlOrigin origin, const std::string& url) {
    const CUrlPowers& may = PowersOf(origin);
    switch (KindOfUrl(url)) {
    case CUrlKind::WebPage: return true;
    case CUrlKind::Shell: return may.shell;
    case CUrlKind::Local:
    case CUrlKind::Script:
    case CUrlKind::Unknown:
    case CUrlKind::Garbled: break;
    }
    return may.localOrScript;
}

CUrlOrigin PageStartedOrigin(CUrlOrigin pageOrigin, bool communityPage) {
    switch (pageOrigin) {
    case CUrlOrigin::Own:
    case CUrlOrigin::Page:
    case CUrlOrigin::Program:
    case CUrlOrigin::CommandLine: return CUrlOrigin::Page;
    case CUrlOrigin::Offered: return communityPage ? CUrlOrigin::Community : CUrlOrigin::Offered;
    case CUrlOrigin::Community:
    case CUrlOrigin::Server: break;
    }
    // Whatever the community's page leads to elsewhere is the server's.
    return communityPage ? CUrlOrigin::Community : CUrlOrigin::Server;
}

CTaggedUrl FrameStartedUrl(const std::string& url, const CTaggedUrl& shownPage, bool shownCommunityPage,
                           const std::string& framePage, bool frameCommunityPage) {
    const CUrlOrigin origin =
        PageStartedOrigin(PageStartedOrigin(shownPage.origin, shownCommunityPage), frameCommunityPage);
    return CTaggedUrl(url, origin, shownCommunityPage ? framePage : shownPage.url);
}

namespace {

// A URL without its fragment, the part a browser keeps to itself.
std::string DocumentOf(const std::string& url) { return url.substr(0, url.find('#')); }

}  // namespace

void CShownFrames::PageShown(const std::string& url) {
    // Only a navigation to a fragment stays in the document: the same
    // address without one loads the document again. The same document in
    // any spelling the browser may give it is the same document.
    const bool sameDocument = url.find('#') != std::string::npos && !m_document.empty() &&
                              SameAddress(DocumentOf(url), m_document);
    m_document = DocumentOf(url);
    if (!sameDocument) m_foreign.clear();
}

void CShownFrames::FrameLoads(const std::string& url, bool communityPage) {
    if (communityPage || !m_foreign.empty() || url.empty()) return;
    if (url.size() >= 6 && CQueryString::StartsWithNoCase("about:", url)) return;
    m_foreign = url;
}

CPageDecision DecidePageMove(const CPageContext& c) {
    if (c.url.empty()) return CPageDecision::Ignore;
    if (c.keepPlace || !c.canNavigateFreely) return CPageDecision::Stay;
    if (UrlEquals(c.url, c.currentUrl)) return CPageDecision::Stay;
    if (c.auditorium) {
        // Pages that load by themselves after entering an auditorium keep
        // the audience where it sits.
        if (!c.explicitNavigation) return CPageDecision::Note;
        if (c.host && c.stageSwitch) return CPageDecision::SetStage;
    }
    return CPageDecision::Move;
}

std::string BuildCaption(const CCaptionParts& p) {
    std::string place = p.title;
    if ((p.placeType & 0x840) == 0x840) {
        if (p.kindFlag > 1) place += " " + std::to_string(p.kindFlag);
    } else if ((p.placeType & 0x820) == 0x820) {
        place += "(" + p.privateRoomWord + ":" + p.roomName + ")";
    }
    if (p.signedOn) return p.productTitle + " - [" + p.nickname + ": " + place + "]";
    return p.productTitle + " - [" + place + "]";
}

CProgressKind InterpretProgress(std::int32_t progress, std::int32_t maximum, int* percent) {
    *percent = 0;
    if (maximum == 0) return CProgressKind::Ignore;
    if (progress == -1) return CProgressKind::Complete;
    // In 64 bits: a control that counts bytes overflows progress x 100.
    long long share = (long long)progress * 100 / (long long)maximum;
    if (share < 0) share = 0;
    if (share > 100) share = 100;
    *percent = (int)share;
    return CProgressKind::Percent;
}

bool PlaceIndicator(int left, int top, int right, int bottom, int width, int height, int scrollWidth,
                    int scrollHeight, int* x, int* y) {
    *x = right - width - scrollWidth - 5;
    *y = bottom - height - scrollHeight - 5;
    return (bottom - top) - height >= 2 * scrollHeight + 10;
}

CProductVersion VersionFromFixedInfo(std::uint32_t productMs, std::uint32_t productLs) {
    CProductVersion v;
    v.found = true;
    v.major = productMs >> 16;
    v.minor = productMs & 0xffff;
    v.third = productLs;
    return v;
}

bool IsIeVersionAccepted(const CProductVersion& v, int minimumMajor) {
    return v.found && (long long)v.major >= minimumMajor;
}

bool IsNetscapeVersionAccepted(const CProductVersion& v, int minimumMajor) {
    if (!v.found) return false;
    // 2.0 from build 20 on speaks the DDE verbs the view needs.
    if (v.major == 2 && v.minor == 0 && v.third >= 20) return true;
    if ((long long)v.major < minimumMajor) return false;
    return v.major != 4 || v.minor >= 2;
}
