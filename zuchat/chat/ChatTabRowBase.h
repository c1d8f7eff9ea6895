#ifndef ZUCHAT_CHAT_TAB_ROW_BASE_H
#define ZUCHAT_CHAT_TAB_ROW_BASE_H

// A tab row whose tabs each stand for one chat pane. It hands out the tabs'
// command ids (the lowest free one, so closed tabs' ids come back), and
// turns clicks, double clicks and right clicks on tabs into four hooks.
#include <cstdint>
#include <vector>

#include "TabRowRules.h"
#include "ZuTabRow.h"

class CDetachedChatDlg;

class CChatTabRowBase : public CZuTabRow {
public:
    struct Entry {
        UINT id;
        CDetachedChatDlg* pane;
        HWND hwnd;  // the pane's window when it was added
    };

    ~CChatTabRowBase() override;

    int GetCount() const { return (int)m_entries.size(); }
    const Entry* GetEntry(int index) const;
    CDetachedChatDlg* GetPaneAt(int index) const;
    int GetIdAt(int index) const;
    int IndexOfId(UINT id) const;
    int IndexOfPane(const CDetachedChatDlg* pane) const;
    CDetachedChatDlg* GetPaneOfId(UINT id) const;

    int AddEntry(CDetachedChatDlg* pane, LPCSTR tooltip);
    void RemoveEntryAt(int index);
    void UpdateEntry(int index, LPCSTR caption, LPCSTR tooltip, BOOL redraw);
    void SelectIndex(int index);
    int GetCurrentIndex() const;
    BOOL SetLockedAt(int index, BOOL flag);
    BOOL SetMarkAt(int index, BOOL flag);
    std::size_t GetIdPoolSize() const { return m_ids.Size(); }

protected:
    virtual void ActivateTab(CDetachedChatDlg* pane) {}
    virtual void ToggleDetach(int index) {}
    virtual void ShowTabMenu(int index) {}
    virtual void DestroyPane(CDetachedChatDlg* pane) {}
    // A pane whose window is gone (with the chat frame) is never touched.
    BOOL IsAlive(const Entry& entry) const;

    BOOL OnTabCommand(UINT id) override;
    void OnItemDoubleClick(CBarItem* item) override;
    void OnItemRButtonDown(CBarItem* item) override;

    std::vector<Entry*> m_entries;
    CTabIdPool m_ids;
};

#endif
