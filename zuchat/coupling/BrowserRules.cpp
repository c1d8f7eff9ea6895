#include "BrowserRules.h"

#include <cctype>
#include <cstring>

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

bool OriginMaySignOn(CUrlOrigin origin) { return origin == CUrlOrigin::Own || origin == CUrlOrigin::Page; }

unsigned LimitChatUrl(CStartParams* params, CUrlOrigin origin, const std::string& signOnPrefix) {
    unsigned dropped = 0;
    if (origin != CUrlOrigin::Own && CQueryString::StartsWithNoCase(signOnPrefix, params->m_place)) {
        params->m_place.clear();
        dropped |= kDroppedSignOn;
    }
    if (origin == CUrlOrigin::Server && (params->HasServer() || params->HasName() || params->m_directory)) {
        params->m_communityServer.clear();
        params->m_communityName.clear();
        params->m_name.clear();
        params->m_directory = 0;
        dropped |= kDroppedSwitch;
    }
    return dropped;
}

CUrlOrigin CUrlOriginScope::s_current = CUrlOrigin::Own;

CUrlOriginScope::CUrlOriginScope(CUrlOrigin origin) : m_previous(s_current) { s_current = Apply(origin); }

CUrlOriginScope::~CUrlOriginScope() { s_current = m_previous; }

CUrlOrigin CUrlOriginScope::Apply(CUrlOrigin origin) { return origin > s_current ? origin : s_current; }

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
