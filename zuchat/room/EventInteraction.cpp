#include "EventInteraction.h"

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

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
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

// Takes the text before the first separator out of the list. Without a
// separator the whole list is taken; keepLast leaves it in the list so it
// serves every further entry.
std::string TakeEntry(std::string& list, const std::string& separator, bool keepLast) {
    size_t at = list.find(separator);
    if (at == std::string::npos) {
        std::string whole = list;
        if (!keepLast) list.clear();
        return whole;
    }
    std::string entry = list.substr(0, at);
    list.erase(0, at + separator.size());
    return entry;
}

bool OrbGuest(const std::string& guest) {
    size_t at = guest.find(kOrbSuffix);
    return at != std::string::npos && at + 4 == guest.size();
}

}  // namespace

void CEventInteraction::Reset() {
    m_senders.clear();
    m_messages.clear();
    m_types.clear();
    m_ids.clear();
    m_guestName.clear();
    m_answer.clear();
    m_action = 0;
}

void CEventInteraction::PercentDecode(std::string& text) {
    for (size_t percent = text.find('%'); percent != std::string::npos; percent = text.find('%')) {
        int code = 0;
        size_t following = text.size() - percent - 1;
        size_t span = following < 2 ? following : 2;
        for (size_t i = 0; i < span; ++i) {
            int digit = HexValue(text[percent + 1 + i]);
            if (digit < 0) break;
            code = code * 16 + digit;
        }
        if (code == 0) {
            // A character of code 0 ends the text, as it ends a C string.
            text.resize(percent);
            return;
        }
        // A "%" with fewer than two characters after it takes what is there.
        text.replace(percent, 1 + span, 1, (char)code);
    }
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
    if (m_ids.empty()) return false;
    *id = TakeEntry(m_ids, ",", false);
    *message = TakeEntry(m_messages, kListSeparator, false);
    *type = TakeEntry(m_types, ",", true);
    *sender = TakeEntry(m_senders, kListSeparator, true);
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
        std::string message, id, type, sender;
        while (PopNext(&message, &id, &type, &sender))
            host.Whisper(guest->member, "ITEM " + type + "," + id + "," + sender + "," + message, kEventPayloadItem);
    } else if (m_action == 3) {
        if (guest->inAuditorium && guest->placeAddress == host.PlaceName() && !guest->groupFlag) {
            host.SendToPlace(m_messages, kEventPayloadNone);
            host.Whisper(guest->member, m_answer, kEventPayloadGuestAnswer);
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
