#include "PersonTable.h"

#include <algorithm>

CPersonTable::~CPersonTable() { Clear(); }

CPersonTable::Entry* CPersonTable::FindEntry(const ZuMemberRef& member) const {
    for (const auto& entry : m_entries)
        if (entry->member.Is(member)) return entry.get();
    return nullptr;
}

CPersonTable::Entry& CPersonTable::FindOrAdd(const ZuMemberRef& member) {
    if (Entry* found = FindEntry(member)) return *found;
    m_entries.push_back(std::unique_ptr<Entry>(new Entry));
    m_entries.back()->member = member;
    return *m_entries.back();
}

void CPersonTable::DropIfEmpty(const ZuMemberRef& member) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&member](const std::unique_ptr<Entry>& e) { return e->member.Is(member); });
    if (it == m_entries.end() || !(*it)->Empty()) return;
    m_entries.erase(it);
}

unsigned CPersonTable::GetFlags(const ZuMemberRef& member) const {
    const Entry* entry = FindEntry(member);
    return entry ? entry->flags : 0u;
}

CPersonDialog* CPersonTable::GetImDialog(const ZuMemberRef& member) const {
    const Entry* entry = FindEntry(member);
    return entry ? entry->im : nullptr;
}

CPersonDialog* CPersonTable::GetIdentityCard(const ZuMemberRef& member) const {
    const Entry* entry = FindEntry(member);
    return entry ? entry->card : nullptr;
}

void CPersonTable::SetFlags(const ZuMemberRef& member, unsigned flags) {
    if (!member.IsSet()) return;
    FindOrAdd(member).flags = flags;
    ++m_flagChanges;
    // The host may act on the place (a group left), which never reaches
    // back into this entry; it is looked up again afterwards.
    if (m_host) m_host->OnFlagsChanged(member);
    DropIfEmpty(member);
}

void CPersonTable::SetImDialog(const ZuMemberRef& member, CPersonDialog* dialog) {
    // Nothing to forget for a member without an entry.
    if (!dialog && !FindEntry(member)) return;
    FindOrAdd(member).im = dialog;
    DropIfEmpty(member);
}

void CPersonTable::SetIdentityCard(const ZuMemberRef& member, CPersonDialog* dialog) {
    if (!dialog && !FindEntry(member)) return;
    FindOrAdd(member).card = dialog;
    DropIfEmpty(member);
}

void CPersonTable::ForgetImDialog(const ZuMemberRef& member, CPersonDialog* dialog) {
    if (dialog && GetImDialog(member) == dialog) SetImDialog(member, nullptr);
}

void CPersonTable::ForgetIdentityCard(const ZuMemberRef& member, CPersonDialog* dialog) {
    if (dialog && GetIdentityCard(member) == dialog) SetIdentityCard(member, nullptr);
}

CPersonDialog* CPersonTable::OpenIm(const ZuMemberRef& member, const std::string& name) {
    if (CPersonDialog* open = GetImDialog(member)) {
        open->BringToTop();
        return open;
    }
    CPersonDialog* dialog = m_host ? m_host->CreateImDialog(member, name) : nullptr;
    if (dialog) SetImDialog(member, dialog);
    return dialog;
}

CPersonDialog* CPersonTable::OpenImTo(const std::string& name) {
    if (CPersonDialog* open = GetImDialog(ZuMemberRef())) {
        open->OfferRecipientName(name);
        open->BringToTop();
        return open;
    }
    return OpenIm(ZuMemberRef(), name);
}

void CPersonTable::CloseDialogs(Entry& entry) {
    // Out of the entry before closing: a dialog that unregisters while it
    // closes must not find itself here again.
    CPersonDialog* im = entry.im;
    CPersonDialog* card = entry.card;
    entry.im = entry.card = nullptr;
    if (im) im->CloseFromTable();
    if (card) card->CloseFromTable();
}

void CPersonTable::Clear() {
    // The entries leave the table before any dialog closes; a dialog that
    // registers anew meanwhile (it should not) stays for the next clear.
    std::vector<std::unique_ptr<Entry>> gone;
    gone.swap(m_entries);
    ++m_flagChanges;
    for (auto& entry : gone) CloseDialogs(*entry);
}
