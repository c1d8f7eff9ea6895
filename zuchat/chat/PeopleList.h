#ifndef ZUCHAT_PEOPLE_LIST_H
#define ZUCHAT_PEOPLE_LIST_H

// The tree of the current place's population on the people page: the
// corridor with its observers and "Other Observers" fetched on demand, the
// room with its people and groups. The tree's rules live in
// CPeopleListRules; this window paints the rows and turns clicks into
// actions on the people's avatar windows.
#include <cstdint>
#include <map>

#include "OutlineList.h"
#include "PeopleListRules.h"

class CPeoplePage;
class CPeopleListEntry;

class CPeopleList : public COutlineList, public CPeopleListHost {
    DECLARE_DYNAMIC(CPeopleList)
public:
    CPeopleList();
    ~CPeopleList() override;

    void SetPage(CPeoplePage* page) { m_page = page; }
    CPeopleListRules& Rules() { return m_rules; }

    void Reset(BOOL refill) { m_rules.Reset(refill != FALSE); }
    void Refill() { m_rules.Refill(); }
    void OnObjectEntered(ZuObject* object) { m_rules.OnObjectEntered(object); }
    void OnObjectLeft(ZuObject* object) { m_rules.OnObjectLeft(object); }
    void OnObjectMoved(ZuObject* object) { m_rules.OnObjectMoved(object); }
    void OnJoinedGroup(ZuObject* person) { m_rules.OnJoinedGroup(person); }
    void OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& record) {
        m_rules.OnGroupMembersQueried(status, record);
    }
    bool IsAllowedSpeaker(const ZuMemberRef& member) const { return m_rules.IsAllowedSpeaker(member); }
    void SetAllowedSpeaker(const ZuMemberRef& member, bool allowed) { m_rules.SetAllowedSpeaker(member, allowed); }
    void ForgetAllowedSpeakers() { m_rules.ForgetAllowedSpeakers(); }
    void RedrawMyRow() override;
    void ShowPersonMenu(const ZuObjectRecord& record, BOOL fromRecord, int x, int y);
    // Repaints every row (after a place's population was replayed in bulk,
    // and whenever row texts may have changed).
    void RedrawRows() override;

    // -- outline hooks -----------------------------------------------------------
    void OnNodeAdded(COutlineNode* node) override { m_rules.OnNodeAdded(node); }
    bool IsParentOf(void* object, void* candidate) override { return m_rules.IsParentOf(object, candidate); }
    int Compare(void* a, void* b, int sorting) override { return m_rules.Compare(a, b, sorting); }
    void OnNodeDeleted(void* object) override { m_rules.OnNodeDeleted(object); }
    void OnExpand(COutlineNode* node) override { m_rules.OnExpand(node); }
    void OnCollapse(COutlineNode* node) override { m_rules.OnCollapse(node); }
    bool ParentObject(void* object, void** parent) override { return m_rules.ParentObject(object, parent); }
    bool SortKey(void* object, COutlineKey* key) override { return m_rules.SortKey(object, key); }
    bool FindsByIdentity() const override { return true; }
    std::uint64_t ObjectNumber(const void* object) const override { return m_rules.ObjectNumber(object); }
    unsigned long SortKeyGeneration() const override { return m_rules.SortKeyGeneration(); }
    void DrawRow(CDC* dc, RECT* rect, COutlineNode* node) override;
    BOOL OnSelect(int row) override;
    void OnClick(COutlineNode* node, int x, int y) override;
    void OnDblClick(COutlineNode* node, int x, int y) override;
    void OnRightClick(COutlineNode* node, int x, int y) override;
    BOOL IsBulkReplay() const override;

    // -- CPeopleListHost ---------------------------------------------------------------
    ZuClientPlace* Place() const override;
    bool IsStarted() const override;
    std::string Text(unsigned id) const override;
    std::string ObjectDisplayName(const ZuObject* object) const override;
    std::string RecordDisplayName(const ZuObjectRecord& record) const override;
    bool IsIgnoredId(std::uint32_t id) const override;
    unsigned long TextGeneration() const override;
    bool ShowGameAsGroup(const ZuObject* game) const override;
    int MaxObservers() const override;
    void EnableRows(bool enable) override;
    void OnSeatRowReply(const ZuObjectRecord& record) override;

protected:
    void OnRowsRebuilt() override;

private:
    HBITMAP Icon(unsigned id);

    CPeopleListRules m_rules;
    CPeoplePage* m_page = nullptr;
    RECT m_myRowRect = {0, 0, 0, 0};
    // The rows changed during a bulk replay and are not yet on record.
    bool m_rowsUnrecorded = false;
    std::map<unsigned, HBITMAP> m_icons;
};

#endif
