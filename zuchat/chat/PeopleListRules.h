#ifndef ZUCHAT_PEOPLE_LIST_RULES_H
#define ZUCHAT_PEOPLE_LIST_RULES_H

// The tree the people list shows, decided without windows: which node is
// whose parent, the order of siblings, the state bits of every row, the row
// texts and icons, how the place's events change the tree and how the
// server's answer to the outside-area query fills "Other Observers". The
// people list forwards its outline hooks here; the host tests and the
// benchmark run the same rules on a plain outline tree over a place of the
// protocol library.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "OutlineTree.h"
#include "ZuMemberRef.h"

class CPeopleListEntry;
class ZuClientPlace;
class ZuObject;
class ZuObjectRecord;

// What the rules need of the program around them.
class CPeopleListHost {
public:
    virtual ~CPeopleListHost() = default;
    virtual ZuClientPlace* Place() const = 0;
    // The application has finished starting (entries without a parent then
    // hang below the place's outside area).
    virtual bool IsStarted() const { return true; }
    // A text of the resource library's string table.
    virtual std::string Text(unsigned id) const = 0;
    virtual std::string ObjectDisplayName(const ZuObject* object) const = 0;
    virtual std::string RecordDisplayName(const ZuObjectRecord& record) const = 0;
    virtual bool IsIgnoredId(std::uint32_t id) const = 0;
    // Changes whenever a row text may have changed (an ignore mark set or
    // cleared): the list then reads its texts again before placing a row.
    virtual unsigned long TextGeneration() const { return 0; }
    // A game is listed as a group (its icon and leader) when the "show
    // oversized avatars" setting is on or it has more than one seat.
    virtual bool ShowGameAsGroup(const ZuObject* game) const { return true; }
    // The MaxObservers setting.
    virtual int MaxObservers() const = 0;
    // The row window takes input again (true) or waits for a reply.
    virtual void EnableRows(bool enable) {}
    virtual void RedrawRows() {}
    virtual void RedrawMyRow() {}
    // A seat-row answer in an auditorium: the auditorium map's business.
    virtual void OnSeatRowReply(const ZuObjectRecord& record) {}
    // The outside-area query; the default asks the place.
    virtual int SendObserverQuery(std::uint32_t outsideId);
};

// How one row is drawn.
struct CPeopleRowLook {
    bool heading = false;        // an inert heading: text only, padded with '_'
    bool padded = false;         // the heading is padded to the row's width
    unsigned icon = 0;           // bitmap id of the resource library, 0 none
    std::string text;            // what follows the icon (headings: unpadded)
    bool ownColour = false;      // the resource library's colour 5
    bool ignored = false;        // pure red
    bool myRow = false;          // the local user's seat row (remembered for RedrawMyRow)
};

class CPeopleListRules {
public:
    // String ids of the texts the list shows.
    enum : unsigned {
        IdsOtherObservers = 519, IdsObservers = 520, IdsCorridor = 465, IdsRoom = 445, IdsIgnored = 466,
        IdsEmpty = 544, IdsAudience = 521, IdsObserving = 522, IdsChattingPrivate = 523, IdsChattingHere = 524,
        IdsDisconnected = 471, IdsStage = 340,
    };
    // Bitmap ids of the row icons.
    enum : unsigned {
        IconTour = 275, IconPerson = 276, IconMyself = 277, IconPair = 279, IconGame = 440, IconSeatRow = 356,
    };
    enum { ObserverQueryStatus = 0, SeatRowStatus = 21 };

    CPeopleListRules(COutlineTree& tree, CPeopleListHost& host);
    ~CPeopleListRules();
    CPeopleListRules(const CPeopleListRules&) = delete;
    CPeopleListRules& operator=(const CPeopleListRules&) = delete;

    // The list goes: the fetched entries are deleted through the tree, the
    // rest of the nodes forgotten.
    void Shutdown();

    // -- outline hooks ------------------------------------------------------
    void OnNodeAdded(COutlineNode* node);
    bool IsParentOf(void* object, void* candidate) const;
    int Compare(void* a, void* b, int sorting) const;
    void OnNodeDeleted(void* object);
    void OnExpand(COutlineNode* node);
    void OnCollapse(COutlineNode* node);
    // The outline tree's shortcuts: every object has at most one node, a
    // known parent object and a sort key (its row text).
    bool ParentObject(void* object, void** parent) const;
    bool SortKey(void* object, COutlineKey* key) const;
    unsigned long SortKeyGeneration() const { return m_host.TextGeneration(); }
    // A place's objects by their server ids, the list's own entries by
    // their addresses.
    std::uint64_t ObjectNumber(const void* object) const;

    // -- the place's events -------------------------------------------------
    void Reset(bool refill);
    void Refill();
    void OnObjectEntered(ZuObject* object);
    void OnObjectLeft(ZuObject* object);
    void OnObjectMoved(ZuObject* object);
    void OnJoinedGroup(ZuObject* person);
    void OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& record);
    // The double-click on "Other Observers": a fresh query unless one is
    // pending; true when one went out.
    bool QueryObservers();
    bool IsQueryPending() const { return m_queryPending; }

    // The members a host let speak to the stage (Speak Loud): kept as the
    // members they were when granted, so that the id's next holder is not
    // one, and forgotten when the place or the session ends.
    bool IsAllowedSpeaker(const ZuMemberRef& member) const;
    void SetAllowedSpeaker(const ZuMemberRef& member, bool allowed);
    void ForgetAllowedSpeakers() { m_speakers.clear(); }

    // -- facts of a row object ------------------------------------------------
    CPeopleListEntry* ObserversEntry() const { return m_observers; }
    bool IsObserversEntry(const void* object) const { return object == m_observers; }
    // The observers entry or one of the entries the list owns.
    bool IsEntry(const void* object) const;
    CPeopleListEntry* AsEntry(void* object) const;
    // The live world object, null for an entry.
    ZuObject* AsLive(void* object) const;
    bool IsIgnored(const void* object) const;
    std::string RowText(const void* object) const;
    CPeopleRowLook Look(const COutlineNode* node) const;
    // An entry for a record that is listed nowhere (the Person menu of a
    // seat occupant): not owned by the list.
    CPeopleListEntry* MakeEntry(const ZuObjectRecord& record) const;
    // "level:state:text" of every row, joined by " | ".
    std::string DescribeRows() const;
    // The live object with the id below the outside area, else below the
    // open area; null when absent.
    ZuObject* FindLive(std::uint32_t id) const;

    bool IsAuditorium() const;
    bool IsEntered() const;
    bool LocalInChatRoom() const;

private:
    ZuObject* Myself() const;
    void AddNested(const ZuObjectRecord& record, void* parent);
    void SetLiveState(COutlineNode* node, ZuObject* live);
    void MoveRow(COutlineNode* node, COutlineNode* parent, ZuObject* live);
    CPeopleListEntry* Own(CPeopleListEntry* entry);

    COutlineTree& m_tree;
    CPeopleListHost& m_host;
    CPeopleListEntry* m_observers;
    std::unordered_set<const void*> m_owned;
    std::vector<ZuMemberRef> m_speakers;
    bool m_queryPending = false;
};

// An outline tree that runs the people list's rules: the host tests' and
// the benchmark's stand-in for the list window.
class CPeopleRulesTree : public COutlineTree {
public:
    explicit CPeopleRulesTree(CPeopleListHost& host) : m_rules(*this, host) {}
    ~CPeopleRulesTree() override { m_rules.Shutdown(); }
    CPeopleListRules& Rules() { return m_rules; }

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

private:
    CPeopleListRules m_rules;
};

#endif
