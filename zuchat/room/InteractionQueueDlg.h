#ifndef ZUCHAT_ROOM_INTERACTION_QUEUE_DLG_H
#define ZUCHAT_ROOM_INTERACTION_QUEUE_DLG_H

// What an invited guest sees of the audience: the items the host forwards
// (ITEM whispers) in a list, each answered through the response dialog,
// which sends the answer to the event service and back to the host.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Afx.h"
#include "SingleModelessDlg.h"
#include "AuditoriumTexts.h"
#include "ZuMemberRef.h"

class CInteractionQueueDlg : public CSingleModelessDlg<CInteractionQueueDlg> {
public:
    // The open queue, made and shown when there is none.
    static CInteractionQueueDlg* Get();

    // Items waiting at once. Hosts forward as fast as they like: past the
    // bound the newest is refused (room InteractionDropped) until the guest
    // answers or deletes one.
    static constexpr std::size_t kMaxItems = 32;

    // One ITEM whispered by a host; a broken one is dropped.
    void AddItem(const ZuMemberRef& senderMember, const std::string& whisperText);
    // Takes the entry's line out; the queue closes when it is empty.
    void RemoveItem(int entry);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override { Respond(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    CInteractionQueueDlg();

private:
    struct Entry {
        ZuMemberRef sender;
        CItemText item;
    };
    void UpdateButtons();
    void Respond();
    void DeleteSelected();
    int SelectedEntry() const;
    void CloseWhenEmpty();

    // By the number each line keeps as its data: a line deleted takes its
    // entry along.
    std::map<int, Entry> m_entries;
    int m_nextEntry = 0;
};

class CInviteeResponseDlg : public CSingleModelessDlg<CInviteeResponseDlg> {
public:
    static CInviteeResponseDlg* Open(const CItemText& item, const ZuMemberRef& sender, int entry);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }

protected:
    CInviteeResponseDlg(const CItemText& item, const ZuMemberRef& sender, int entry);

private:
    CItemText m_item;
    // The host who forwarded the item: the answer goes to him only.
    ZuMemberRef m_sender;
    int m_entry;
};

#endif
