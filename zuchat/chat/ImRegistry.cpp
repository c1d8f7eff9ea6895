#include "ImRegistry.h"

#include "TabRowRules.h"
#include "ZuObjectAddress.h"

CImRegistry::Conversation* CImRegistry::Find(const ZuMemberRef& member) const {
    for (const auto& entry : m_conversations)
        if (entry->member.Is(member)) return entry.get();
    return nullptr;
}

CImRegistry::Conversation& CImRegistry::FindOrAdd(const ZuMemberRef& member, const std::string& lastText) {
    if (Conversation* found = Find(member)) return *found;
    m_conversations.push_back(std::unique_ptr<Conversation>(new Conversation{member, lastText}));
    return *m_conversations.back();
}

std::size_t CImRegistry::CountFromOthers() const {
    std::size_t count = 0;
    for (const auto& entry : m_conversations) count += entry->fromOther ? 1 : 0;
    return count;
}

void CImRegistry::SendIm(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    if (!member.IsPresent()) {
        if (m_sender) m_sender->ShowNotFound(member.Name());
        return;
    }
    // The user's own line makes the conversation his, whoever started it.
    FindOrAdd(member, text).waitsForPlace = false;
    SendImFromChatTab(member, text, payload);
}

void CImRegistry::SendImForProgram(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    if (!member.IsPresent()) return;
    if (!Find(member)) {
        // A program writing to ever new members keeps no more waiting
        // conversations than the bound: past it the line goes all the same.
        std::size_t waiting = 0;
        for (const auto& entry : m_conversations) waiting += entry->waitsForPlace ? 1 : 0;
        if (waiting < TmySenderWindows::kMaxOpen) FindOrAdd(member, text).waitsForPlace = true;
    }
    SendImFromChatTab(member, text, payload);
}

bool CImRegistry::SendImFromChatTab(const ZuMemberRef& member, const std::string& text, const TmyOctets& payload) {
    if (!member.IsPresent()) return false;
    if (!m_sender) return true;
    m_sender->Whisper(member, text, payload);
    m_sender->NotifySent(text, payload);
    return true;
}

void CImRegistry::OnImReceived(const ZuMemberRef& sender, const std::string& nickname, const std::string& text,
                               const TmyOctets& payload, const std::string& displayName) {
    const Conversation* known = Find(sender);
    const bool isNew = !known;
    // Only the user's own conversations and tabs already counted take no
    // place.
    const bool takesPlace = isNew || known->waitsForPlace;
    if (takesPlace && CountFromOthers() >= TmySenderWindows::kMaxOpen) {
        if (m_sender) m_sender->ImRefused(sender);
        return;
    }
    Conversation& entry = FindOrAdd(sender, "");
    // The text that opened the conversation is shown once, before the first
    // answer; it is taken out before showing, so that whatever the showing
    // does to the registry it is never shown twice.
    const std::string reply = entry.lastText;
    entry.lastText.clear();
    const bool shown = m_sender && m_sender->ShowIm(sender, nickname, ZuCutImText(text), payload, reply, displayName);
    if (!takesPlace) return;
    // A new sender takes a place only with a tab the user can close (which
    // gives the place back); without one the conversation is not kept.
    if (shown) {
        if (Conversation* opened = Find(sender)) {
            opened->waitsForPlace = false;
            opened->fromOther = true;
        }
    } else if (isNew) {
        RemoveConversation(sender);
    }
}

bool CImRegistry::OnImFailed(std::uint32_t member, int code) {
    Conversation* entry = nullptr;
    for (const auto& each : m_conversations)
        if (each->member.Id() == member && each->member.IsPresent()) entry = each.get();
    if (!entry) return false;
    // Refusal 8 (the user's options forbid sending) is told elsewhere.
    if (code != RefusedByOptions && m_sender) m_sender->ShowNotFound(entry->member.Name());
    return true;
}

void CImRegistry::RemoveConversation(const ZuMemberRef& member) {
    for (auto it = m_conversations.begin(); it != m_conversations.end(); ++it)
        if ((*it)->member.Is(member)) {
            m_conversations.erase(it);
            return;
        }
}

std::uint32_t CImRegistry::StartLookup(const std::string& name, CImLookupClient* client) {
    const std::uint32_t number = m_sender ? m_sender->SendLookup(name) : 0;
    AddLookup(number, client);
    return number;
}

void CImRegistry::AddLookup(std::uint32_t number, CImLookupClient* client) { m_lookups.push_back({number, client}); }

bool CImRegistry::OnLookupReply(std::uint32_t number, const std::vector<CImLookupRecord>& records) {
    for (auto it = m_lookups.begin(); it != m_lookups.end(); ++it)
        if (it->number == number) {
            CImLookupClient* client = it->client;
            // Out before the dialog runs: it may close and cancel itself.
            m_lookups.erase(it);
            if (client) client->OnLookupReply(records);
            return true;
        }
    return false;
}

void CImRegistry::CancelLookup(CImLookupClient* client) {
    for (auto it = m_lookups.begin(); it != m_lookups.end();)
        it = it->client == client ? m_lookups.erase(it) : it + 1;
}

void CImRegistry::Clear() {
    m_conversations.clear();
    m_lookups.clear();
}

namespace {

// An auditorium place: the place type without its flag bits 0x20, 0x40, 0x80.
bool IsAuditoriumPlaceType(std::uint32_t type) { return (type & 0x800u) && (type & ~0xE0u) == 0x801u; }

}  // namespace

CImLookupChoice ZuChooseImRecipient(const std::vector<CImLookupRecord>& records, const std::string& typedName,
                                    bool availability) {
    CImLookupChoice choice;
    // Both names in the member-name form the search compares: a message
    // link's name comes without blanks, the record's keeps them.
    const std::string wanted = ZuNormalizeName(typedName);
    for (const CImLookupRecord& record : records) {
        if (ZuNormalizeName(record.displayName) != wanted) continue;
        choice.member = record.member;
        choice.name = record.name.empty() ? record.displayName : record.name;
        if (availability)
            choice.outcome = CImLookupOutcome::Available;
        else if (IsAuditoriumPlaceType(record.placeType) && !record.groupFlag)
            choice.outcome = CImLookupOutcome::Stage;
        else
            choice.outcome = CImLookupOutcome::Send;
        return choice;
    }
    return choice;
}
