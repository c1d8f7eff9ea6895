#ifndef ZUCHAT_PERSON_TABLE_H
#define ZUCHAT_PERSON_TABLE_H

// What the chat client keeps per member id: the ignore mark, the open Send
// Instant Message dialog (id 0: the one without a recipient) and the open
// identity card. An entry lives only while one of them is set.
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
    virtual void OnFlagsChanged(std::uint32_t member) = 0;
    // A Send Instant Message dialog with its window (member 0: without a
    // recipient); null when it could not be made.
    virtual CPersonDialog* CreateImDialog(std::uint32_t member, const std::string& name) = 0;
};

class CPersonTable {
public:
    enum { FlagIgnored = 1 };

    CPersonTable() = default;
    CPersonTable(const CPersonTable&) = delete;
    CPersonTable& operator=(const CPersonTable&) = delete;
    ~CPersonTable();

    void SetHost(CPersonTableHost* host) { m_host = host; }

    bool Find(std::uint32_t member) const { return FindEntry(member) != nullptr; }
    unsigned GetFlags(std::uint32_t member) const;
    // Counts the changes of flags: a list showing "ignored" texts knows
    // when to read them again.
    unsigned long GetFlagChanges() const { return m_flagChanges; }
    CPersonDialog* GetImDialog(std::uint32_t member) const;
    CPersonDialog* GetIdentityCard(std::uint32_t member) const;

    void SetFlags(std::uint32_t member, unsigned flags);
    void SetImDialog(std::uint32_t member, CPersonDialog* dialog);
    void SetIdentityCard(std::uint32_t member, CPersonDialog* dialog);
    // A dialog going away: its entry forgets it only when it still holds
    // that very dialog.
    void ForgetImDialog(std::uint32_t member, CPersonDialog* dialog);
    void ForgetIdentityCard(std::uint32_t member, CPersonDialog* dialog);

    // The member's Send Instant Message dialog brought to the top, or made.
    CPersonDialog* OpenIm(std::uint32_t member, const std::string& name);
    CPersonDialog* OpenEmptyIm() { return OpenIm(0, std::string()); }
    // The dialog without a recipient, its To filled with name: Send looks
    // the name up, as when it was typed there.
    CPersonDialog* OpenImTo(const std::string& name);

    // Every entry goes and their dialogs close (leaving a place, a lost
    // connection, the end of the run).
    void Clear();
    std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint32_t member = 0;
        unsigned flags = 0;
        CPersonDialog* im = nullptr;
        CPersonDialog* card = nullptr;
        bool Empty() const { return !flags && !im && !card; }
    };
    Entry* FindEntry(std::uint32_t member) const;
    Entry& FindOrAdd(std::uint32_t member);
    void DropIfEmpty(std::uint32_t member);
    static void CloseDialogs(Entry& entry);

    CPersonTableHost* m_host = nullptr;
    std::vector<std::unique_ptr<Entry>> m_entries;
    unsigned long m_flagChanges = 0;
};

#endif
