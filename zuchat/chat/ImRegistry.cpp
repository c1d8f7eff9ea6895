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
    if (Send(member, FromDialog, text, payload) == Gone && m_sender) m_sender->ShowNotFound(member.Name());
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
    Send(member, FromProgram, text, payload);
}

CImRegistry::SendResult CImRegistry::SendImFromChatTab(const ZuMemberRef& member, const std::string& text,
                                                       const TmyOctets& payload) {
    return Send(member, FromTab, text, payload);
}

bool CImRegistry::Vouched(const ZuMemberRef& member) const {
    if (m_vouched)
        for (const CImLookupRecord& record : *m_vouched)
            if (member.IsMember(record.member, record.name)) return true;
    return false;
}

void CImRegistry::SendRequest(const ZuMemberRef& member, const TmyOctets& payload) {
    if (Send(member, FromRequest, std::string(), payload) == Gone && m_sender) m_sender->ShowNotFound(member.Name());
}

void CImRegistry::SendFile(const ZuMemberRef& member, const TmyOctets& payload, bool request) {
    if (Send(member, request ? FromFileRequest : FromFileOffer, std::string(), payload) != Gone || !m_sender) return;
    if (request)
        m_sender->FileRequestRefused(member);
    else
        m_sender->ShowNotFound(member.Name());
}

void CImRegistry::Whisper(const ZuMemberRef& member, Origin origin, const std::string& text,
                          const TmyOctets& payload) {
    if (!m_sender) return;
    m_sender->Whisper(member, text, payload,
                      origin == FromFileRequest ? CImWhisperKind::FileRequest : CImWhisperKind::Line);
    // The DDE clients hear of the user's messages only.
    if (origin == FromTab || origin == FromDialog || origin == FromProgram) m_sender->NotifySent(text, payload);
}

CImRegistry::SendResult CImRegistry::Send(const ZuMemberRef& member, Origin origin, const std::string& text,
                                          const TmyOctets& payload) {
    if (!member.IsPresent()) return Gone;
    if (!m_sender || m_sender->InSight(member) || Vouched(member)) {
        Whisper(member, origin, text, payload);
        return Sent;
    }
    auto waiting = [this, &member] {
        auto it = m_confirming.begin();
        while (it != m_confirming.end() && !it->member.Is(member)) ++it;
        return it;
    };
    if (waiting() == m_confirming.end() && m_confirming.size() >= kMaxConfirming) {
        // Searches the server leaves unanswered never stop the user's
        // sends: the oldest ends as unanswered, and makes room.
        Confirming oldest = std::move(m_confirming.front());
        m_confirming.erase(m_confirming.begin());
        Unanswered(std::move(oldest));
    }
    auto pending = waiting();
    if (pending == m_confirming.end()) {
        const std::uint32_t number = m_sender->SendLookup(member.Name());
        if (!number) return Gone;
        m_confirming.push_back(Confirming{number, member, {}, m_sender->NowMs()});
        pending = m_confirming.end() - 1;
        ScheduleWake();
    }
    std::vector<HeldLine>& lines = pending->lines;
    // The tab holds one line, the one in its input.
    if (origin == FromTab)
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->origin == FromTab) {
                lines.erase(it);
                break;
            }
    if (lines.size() >= kMaxHeldLines) return Gone;
    lines.push_back(HeldLine{origin, text, payload});
    return Held;
}

bool CImRegistry::OnConfirmReply(std::uint32_t number, const std::vector<CImLookupRecord>& records) {
    auto it = m_confirming.begin();
    while (it != m_confirming.end() && it->number != number) ++it;
    if (it == m_confirming.end()) return false;
    Confirming done = std::move(*it);
    m_confirming.erase(it);
    bool found = false;
    for (const CImLookupRecord& record : records) found = found || done.member.IsMember(record.member, record.name);
    if (!m_sender) return true;
    if (!found) {
        // The lines stay unsent: the tab's in its input, the dialog's, a
        // request's and a file offer's are told as not found (once), a
        // program's are not; a file request's end through the file transfer.
        m_sender->HeldLineRefused(done.member);
        bool told = false, fileRequest = false;
        for (const HeldLine& line : done.lines) {
            fileRequest = fileRequest || line.origin == FromFileRequest;
            if ((line.origin == FromDialog || line.origin == FromRequest || line.origin == FromFileOffer) && !told) {
                m_sender->ShowNotFound(done.member.Name());
                told = true;
            }
        }
        if (fileRequest) m_sender->FileRequestRefused(done.member);
        return true;
    }
    for (const HeldLine& line : done.lines) {
        Whisper(done.member, line.origin, line.text, line.payload);
        if (line.origin == FromTab) m_sender->HeldLineSent(done.member, line.text, line.payload);
    }
    return true;
}

void CImRegistry::Unanswered(Confirming done) {
    if (!m_sender) return;
    // As when the search found nobody, but the member is not taken for
    // gone: the tab's line stays in its input (its tab says he was not
    // found), the dialog's, a request's and a file offer's are told as not
    // found (once), a program's are not; a file request's end through the
    // file transfer. The next line searches again.
    bool fromTab = false, told = false, fileRequest = false;
    for (const HeldLine& line : done.lines) {
        fromTab = fromTab || line.origin == FromTab;
        fileRequest = fileRequest || line.origin == FromFileRequest;
        if ((line.origin == FromDialog || line.origin == FromRequest || line.origin == FromFileOffer) && !told) {
            m_sender->ShowNotFound(done.member.Name());
            told = true;
        }
    }
    if (fromTab) m_sender->HeldLineUnanswered(done.member);
    if (fileRequest) m_sender->FileRequestRefused(done.member);
}

void CImRegistry::ScheduleWake() {
    if (!m_sender) return;
    const std::uint32_t now = m_sender->NowMs();
    std::uint32_t next = 0;
    auto consider = [&](std::uint32_t since) {
        const std::uint32_t waited = now - since;
        const std::int32_t span = std::int32_t(waited);
        const std::uint32_t left = span < 0 ? kAnswerWaitMs : waited >= kAnswerWaitMs ? 1 : kAnswerWaitMs - waited;
        if (!next || left < next) next = left;
    };
    for (const Confirming& pending : m_confirming) consider(pending.since);
    for (const Lookup& lookup : m_lookups) consider(lookup.since);
    m_sender->WakeIn(next);
}

void CImRegistry::OnWake() {
    if (!m_sender) return;
    const std::uint32_t now = m_sender->NowMs();
    // Compared as a signed span, so that a search started while an earlier
    // one ended (after now) is not due.
    auto due = [now](std::uint32_t since) { return std::int32_t(now - since) >= std::int32_t(kAnswerWaitMs); };
    // One at a time, each taken out before the program hears of it: what
    // it shows may send again, and change the lists.
    for (;;) {
        auto it = m_confirming.begin();
        while (it != m_confirming.end() && !due(it->since)) ++it;
        if (it == m_confirming.end()) break;
        Confirming done = std::move(*it);
        m_confirming.erase(it);
        Unanswered(std::move(done));
    }
    for (;;) {
        auto it = m_lookups.begin();
        while (it != m_lookups.end() && !due(it->since)) ++it;
        if (it == m_lookups.end()) break;
        CImLookupClient* client = it->client;
        m_lookups.erase(it);
        // The dialog hears an answer without records: "not found", and it
        // takes its input again.
        if (client) client->OnLookupReply({});
    }
    ScheduleWake();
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
    // The tab's held line went with its input.
    for (Confirming& pending : m_confirming)
        if (pending.member.Is(member))
            for (auto it = pending.lines.begin(); it != pending.lines.end();)
                it = it->origin == FromTab ? pending.lines.erase(it) : it + 1;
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

void CImRegistry::AddLookup(std::uint32_t number, CImLookupClient* client) {
    m_lookups.push_back({number, client, m_sender ? m_sender->NowMs() : 0});
    ScheduleWake();
}

bool CImRegistry::OnLookupReply(std::uint32_t number, const std::vector<CImLookupRecord>& records) {
    if (number && OnConfirmReply(number, records)) return true;
    for (auto it = m_lookups.begin(); it != m_lookups.end(); ++it)
        if (it->number == number) {
            CImLookupClient* client = it->client;
            // Out before the dialog runs: it may close and cancel itself.
            m_lookups.erase(it);
            if (client) {
                m_vouched = &records;
                client->OnLookupReply(records);
                m_vouched = nullptr;
            }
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
    m_confirming.clear();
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
