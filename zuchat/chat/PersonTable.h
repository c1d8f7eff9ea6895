#ifndef ZUCHAT_PERSON_TABLE_H
#define ZUCHAT_PERSON_TABLE_H

// What the chat client keeps per member: the ignore mark, the open Send
// Instant Message dialog (the unset member: the one without a recipient)
// and the open identity card. An entry is keyed by the member reference it
// was made with, never by the id alone: the server gives a departed
// member's id to the next one who comes, and he must not inherit the mark
// or the windows of the one before. An entry lives only while one of them
// is set.
//
// The table never deletes a dialog itself: a dialog deletes itself once its
// window is gone and then unregisters. Clearing the table therefore takes
// every entry out first and only then closes the dialogs, so that a dialog
// unregistering meanwhile finds nothing of the entry being dropped, and
// each dialog is deleted exactly once, by itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZuMemberRef.h"

// A dialog the table keeps for a member.
class CPersonDialog {
public:
    virtual ~CPersonDialog() = default;
    // The table lets go of the dialog: it closes its window and deletes
    // itself (at once when it has no window).
    virtual void CloseFromTable() = 0;
    virtual void BringToTop() = 0;
    // A recipient named from elsewhere (a message link) for a dialog that
    // has none fixed and whose To is still empty; others keep theirs.
    virtual void OfferRecipientName(const std::string& /*name*/) {}
};

// What a change of the table means to the rest of the program.
class CPersonTableHost {
public:
    virtual ~CPersonTableHost() = default;
    // The member's ignore mark changed: its windows are repainted, a
    // one-on-one group shared with the local user is left.
    virtual void OnFlagsChanged(const ZuMemberRef& member) = 0;
    // A Send Instant Message dialog with its window (the unset member:
    // without a recipient); null when it could not be made.
    virtual CPersonDialog* CreateImDialog(const ZuMemberRef& member, const std::string& name) = 0;
    // The member holding the id now, as the place knows him (unset when
    // nobody there holds it): what a window showing only an id asks about.
    virtual ZuMemberRef MemberHolding(std::uint32_t id) = 0;
    // The member the server gave this id and name (a record of a search, a
    // list row): the reference the table keys him by.
    virtual ZuMemberRef MemberRef(std::uint32_t id, const std::string& name) = 0;
};

class CPersonTable {
public:
    enum { FlagIgnored = 1 };

    CPersonTable() = default;
    CPersonTable(const CPersonTable&) = delete;
    CPersonTable& operator=(const CPersonTable&) = delete;
    ~CPersonTable();

    void SetHost(CPersonTableHost* host) { m_host = host; }

    // The member holding the id now (see the host); unset without a host.
    ZuMemberRef MemberHolding(std::uint32_t id) const { return m_host ? m_host->MemberHolding(id) : ZuMemberRef(); }
    ZuMemberRef Member(std::uint32_t id, const std::string& name) const {
        return m_host ? m_host->MemberRef(id, name) : ZuMemberRef();
    }

    bool Find(const ZuMemberRef& member) const { return FindEntry(member) != nullptr; }
    unsigned GetFlags(const ZuMemberRef& member) const;
    // Counts the changes of flags: a list showing "ignored" texts knows
    // when to read them again.
    unsigned long GetFlagChanges() const { return m_flagChanges; }
    CPersonDialog* GetImDialog(const ZuMemberRef& member) const;
    CPersonDialog* GetIdentityCard(const ZuMemberRef& member) const;

    // Nobody (the unset member) is never marked.
    void SetFlags(const ZuMemberRef& member, unsigned flags);
    void SetImDialog(const ZuMemberRef& member, CPersonDialog* dialog);
    void SetIdentityCard(const ZuMemberRef& member, CPersonDialog* dialog);
    // A dialog going away: its entry forgets it only when it still holds
    // that very dialog.
    void ForgetImDialog(const ZuMemberRef& member, CPersonDialog* dialog);
    void ForgetIdentityCard(const ZuMemberRef& member, CPersonDialog* dialog);

    // The member's Send Instant Message dialog brought to the top, or made.
    CPersonDialog* OpenIm(const ZuMemberRef& member, const std::string& name);
    CPersonDialog* OpenEmptyIm() { return OpenIm(ZuMemberRef(), std::string()); }
    // The dialog without a recipient, its To filled with name: Send looks
    // the name up, as when it was typed there.
    CPersonDialog* OpenImTo(const std::string& name);

    // Every entry goes and their dialogs close (leaving a place, a lost
    // connection, the end of the run).
    void Clear();
    std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        ZuMemberRef member;
        unsigned flags = 0;
        CPersonDialog* im = nullptr;
        CPersonDialog* card = nullptr;
        bool Empty() const { return !flags && !im && !card; }
    };
    Entry* FindEntry(const ZuMemberRef& member) const;
    Entry& FindOrAdd(const ZuMemberRef& member);
    void DropIfEmpty(const ZuMemberRef& member);
    static void CloseDialogs(Entry& entry);

    CPersonTableHost* m_host = nullptr;
    std::vector<std::unique_ptr<Entry>> m_entries;
    unsigned long m_flagChanges = 0;
};

#endif
