#include "EventInteraction.h"

#include <algorithm>
#include <climits>

#include "QueryString.h"
#include "TextCompare.h"
#include "HostOfUrl.h"

namespace {

const char kPrefix[] = "ZuM://";
const char kListSeparator[] = "<,>";
const char kOrbSuffix[] = "@orb";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Left to right, never looking again at what a replacement put in; built
// into a new text, so many matches cost no more than one pass.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(text, done, std::string::npos);
    text.swap(out);
}

// The leading decimal number of a value, as atoi reads it, held in range.
int LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = (long long)INT_MAX + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

// Takes the text before the first separator at or after the list's start
// position and moves the start past the separator: the list is what
// follows the start, and nothing is copied or moved to take an entry.
// Without a separator the rest is taken; keepLast leaves it in the list so
// it serves every further entry.
std::string TakeEntry(const std::string& list, size_t* start, const std::string& separator, bool keepLast) {
    const size_t from = std::min(*start, list.size());
    const size_t at = list.find(separator, from);
    if (at == std::string::npos) {
        if (!keepLast) *start = list.size();
        return list.substr(from);
    }
    *start = at + separator.size();
    return list.substr(from, at - from);
}

// The budget of one link's whispers: a whisper costs its text and what
// carries it to the server. Each byte of a listed interaction goes out once
// and a page's lists stay far inside twice the link; entries that serve
// every further id (the last type and sender) are what could repeat a long
// text thousands of times.
const size_t kWhisperCarrierBytes = 32;
const size_t kWhisperAllowance = 1024;

bool OrbGuest(const std::string& guest) {
    size_t at = guest.find(kOrbSuffix);
    return at != std::string::npos && at + 4 == guest.size();
}

}  // namespace

void CEventInteraction::Reset() {
    m_idsAt = m_messagesAt = m_typesAt = m_sendersAt = 0;
    m_linkLength = 0;
    m_senders.clear();
    m_messages.clear();
    m_types.clear();
    m_ids.clear();
    m_guestName.clear();
    m_answer.clear();
    m_action = 0;
}

void CEventInteraction::PercentDecode(std::string& text) {
    // The leftmost "%" is decoded, again and again from the start: nothing
    // before it holds a "%", so the decoded text grows at the front and the
    // search goes on from the character an escape became. That character
    // stands where the escape's last character stood, and is looked at
    // again only when it is itself a "%".
    std::string out;
    out.reserve(text.size());
    size_t read = 0;
    while (read < text.size()) {
        const size_t percent = text.find('%', read);
        if (percent == std::string::npos) {
            out.append(text, read, std::string::npos);
            break;
        }
        out.append(text, read, percent - read);
        int code = 0;
        size_t following = text.size() - percent - 1;
        size_t span = following < 2 ? following : 2;
        for (size_t i = 0; i < span; ++i) {
            int digit = HexValue(text[percent + 1 + i]);
            if (digit < 0) break;
            code = code * 16 + digit;
        }
        if (code == 0) break;  // a character of code 0 ends the text, as it ends a C string
        // A "%" with fewer than two characters after it takes what is there;
        // a code is only non-zero with at least one character after the "%".
        const size_t last = percent + span;
        if ((char)code == '%') {
            text[last] = '%';
            read = last;
        } else {
            out += (char)code;
            read = last + 1;
        }
    }
    text.swap(out);
}

void CEventInteraction::DecodeListText(std::string& text) {
    ReplaceAll(text, "%3C%2C%3E", kListSeparator);
    for (char& c : text)
        if (c == '+') c = ' ';
    PercentDecode(text);
}

bool CEventInteraction::Parse(const std::string& url) {
    Reset();
    if (!StartsWithNoCase(url, kPrefix)) return false;
    m_linkLength = url.size();
    std::string value;
    if (CQueryString::FindParam(url, "intrctionId", 1, &value, nullptr)) {
        ReplaceAll(value, "%2C", ",");
        m_ids = value;
    }
    if (CQueryString::FindParam(url, "intrctionType", 1, &value, nullptr)) {
        ReplaceAll(value, "%2C", ",");
        m_types = value;
    }
    if (CQueryString::FindParam(url, "sndr", 1, &value, nullptr)) {
        DecodeListText(value);
        m_senders = value;
    }
    if (CQueryString::FindParam(url, "msg", 1, &value, nullptr)) {
        DecodeListText(value);
        m_messages = value;
    }
    if (CQueryString::FindParam(url, "answer", 1, &value, nullptr)) {
        DecodeListText(value);
        m_answer = value;
    }
    if (CQueryString::FindParam(url, "guestName", 1, &value, nullptr)) m_guestName = value;
    if (CQueryString::FindParam(url, "actn", 1, &value, nullptr) && !value.empty()) m_action = LeadingNumber(value);
    return true;
}

bool CEventInteraction::PopNext(std::string* message, std::string* id, std::string* type, std::string* sender) {
    message->clear();
    id->clear();
    type->clear();
    sender->clear();
    if (m_idsAt >= m_ids.size()) return false;
    *id = TakeEntry(m_ids, &m_idsAt, ",", false);
    *message = TakeEntry(m_messages, &m_messagesAt, kListSeparator, false);
    *type = TakeEntry(m_types, &m_typesAt, ",", true);
    *sender = TakeEntry(m_senders, &m_sendersAt, kListSeparator, true);
    return true;
}

std::string CEventInteraction::LookupName() const {
    return OrbGuest(m_guestName) ? m_guestName.substr(0, m_guestName.size() - 4) : m_guestName;
}

int CEventInteraction::WantedCommunity() const { return OrbGuest(m_guestName) ? 3 : 2; }

bool CEventInteraction::Dispatch(CEventInteractionHost& host) {
    int action = m_action;
    bool needsStage = action == 1 || action == 3 || action == 4 || action == 5;
    if (needsStage && !host.IsOnStage()) {
        host.ShowMessage(kMsgMustBeOnStage, std::string(), false);
        m_action = 0;
        return true;
    }
    switch (action) {
    case 1:
    case 5:
        host.SendToPlace(m_messages, kEventPayloadNone);
        break;
    case 2:
    case 3:
        m_lookupNumber = host.SendLookup(LookupName());
        m_lookupSent = true;
        return false;
    case 4:
        host.SendToPlace(m_messages, kEventPayloadVote);
        host.SendToPlace(m_answer, kEventPayloadNone);
        break;
    case 6:
        if (!host.SendToEventService(m_messages, 5, true))
            host.ShowMessage(kMsgAuditoriumInactive, std::string(), false);
        break;
    default:
        break;
    }
    m_action = 0;
    return true;
}

void CEventInteraction::DeliverToMember(const std::vector<CLocatedMember>& records, CEventInteractionHost& host) {
    const CLocatedMember* guest = nullptr;
    for (const CLocatedMember& record : records)
        if (record.community == WantedCommunity()) {
            guest = &record;
            break;
        }
    if (!guest) {
        host.ShowMessage(kMsgUserNotFound, m_guestName, true);
    } else if (m_action == 2) {
        // The whispers of one link stay within twice its length: past that
        // the rest of the list is not sent and the user hears it once.
        const size_t budget = 2 * m_linkLength + kWhisperAllowance;
        const ZuMemberRef member = host.MemberOf(guest->id, guest->name);
        size_t spent = 0;
        unsigned sent = 0;
        std::string message, id, type, sender;
        while (PopNext(&message, &id, &type, &sender)) {
            std::string item = "ITEM " + type + "," + id + "," + sender + "," + message;
            const size_t cost = item.size() + kWhisperCarrierBytes;
            if (sent > 0 && cost > budget - std::min(spent, budget)) {
                host.ShowMessage(kMsgInteractionsCut, std::to_string(sent), false);
                break;
            }
            host.Whisper(member, item, kEventPayloadItem);
            spent += cost;
            ++sent;
        }
    } else if (m_action == 3) {
        if (guest->inAuditorium && guest->placeAddress == host.PlaceName() && !guest->groupFlag) {
            host.SendToPlace(m_messages, kEventPayloadNone);
            host.Whisper(host.MemberOf(guest->id, guest->name), m_answer, kEventPayloadGuestAnswer);
        } else {
            host.ShowMessage(kMsgGuestNotOnStage, std::string(), false);
        }
    }
    m_action = 0;
    m_lookupSent = false;
}

bool CEventInteraction::PageMayInteract(const std::string& pageUrl, const std::string& eventManagementUrl,
                                        const std::string& serverHost) {
    std::string page = UrlHost(pageUrl);
    if (page.empty()) return false;
    std::string manager = UrlHost(eventManagementUrl);
    return (!manager.empty() && EqualsNoCase(page, manager)) || (!serverHost.empty() && EqualsNoCase(page, serverHost));
}
