/*
 * Decides which rows the people tree has, where they stand, how they sort and how they look. A
 * row's object is a bare pointer, either to a live ZuObject of the place or to a CPeopleListEntry
 * made here, and IsEntry has to tell them apart before a cast. The place's events add, move or
 * delete rows; the tree calls back through the outline hooks, where OnNodeDeleted frees entries.
 * Batches pass false to AddNode and finish with one Rebuild. Opening the observers' row disables
 * the rows, and the reply in OnGroupMembersQueried enables them again.
 */
#include "PeopleListRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "PeopleListEntry.h"
#include "PlaceRules.h"
#include "TmyList.h"
#include "ZuClnPlc.h"
#include "ZuGroup.h"
#include "ZuObjectRecord.h"
#include "ZuPerson.h"
#include "ZuObjectType.h"

namespace {

// Gives 0 for null and for anything but a group, so callers can compare the result without a check
// of their own.
std::uint32_t GroupKind(const ZuObject* object) {
    return object && object->IsGroup() ? ClearOwnBit(object->GetType()) : 0;
}

// A copy, so that callers can change the tree in their loops without holding the group's own
// iterator open. Empty for null and for anything but a group.
std::vector<ZuObject*> Members(const ZuObject* object) {
    std::vector<ZuObject*> members;
    const ZuGroup* group = object ? object->AsGroup() : nullptr;
    if (!group) return members;
    TmyListIter it;
    for (group->GetMembers().Begin(&it); it.Current(); it.Next()) members.push_back(static_cast<ZuObject*>(it.Current()));
    return members;
}

// Case-insensitive order of two row texts, byte by byte as the names
// travel (multibyte names keep their bytes).
int CompareTexts(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()); }

}  // namespace

int CPeopleListHost::SendObserverQuery(std::uint32_t outsideId) {
    ZuClientPlace* place = Place();
    return place ? place->SendMessage21(0, outsideId, true, 0, 0) : 7;
}

// The host's Text is called during construction, so the host must be able to answer by then. The
// observers' entry stays out of m_owned: it outlives every reset and goes only in the destructor.
CPeopleListRules::CPeopleListRules(COutlineTree& tree, CPeopleListHost& host)
    : m_tree(tree), m_host(host), m_observers(new CPeopleListEntry(host.Text(IdsOtherObservers), nullptr)) {}

CPeopleListRules::~CPeopleListRules() {
    // m_owned holds plain void pointers, so each is cast back for the entry's destructor to run.
    for (const void* entry : m_owned) delete static_cast<const CPeopleListEntry*>(entry);
    delete m_observers;
}

void CPeopleListRules::Shutdown() {
    // Entries reported through OnNodeDeleted are freed and leave m_owned during this call; the
    // loop below frees what is left. Clearing the set afterwards keeps the destructor from freeing
    // them twice.
    m_tree.DeleteAll();
    for (const void* entry : m_owned) delete static_cast<const CPeopleListEntry*>(entry);
    m_owned.clear();
    m_speakers.clear();
}

// -- facts ------------------------------------------------------------------------------------------

ZuObject* CPeopleListRules::Myself() const {
    ZuClientPlace* place = m_host.Place();
    return place ? place->GetMyself() : nullptr;
}

bool CPeopleListRules::IsEntered() const {
    ZuClientPlace* place = m_host.Place();
    return place && place->IsInPlace();
}

bool CPeopleListRules::IsAuditorium() const {
    ZuClientPlace* place = m_host.Place();
    return place && IsAuditoriumPlaceType(place->GetType());
}

bool CPeopleListRules::LocalInChatRoom() const {
    ZuClientPlace* place = m_host.Place();
    ZuObject* myself = Myself();
    return place && myself && myself->GetParent() && place->GetOpenArea() &&
           IsAncestorOf(place->GetOpenArea(), myself->GetParent());
}

// Looks at the pointer's value alone and never follows it, since what it points to is not known
// yet.
bool CPeopleListRules::IsEntry(const void* object) const {
    if (!object) return false;
    // Asked for every lookup of a crowd's members: most lists own no
    // entry but "Other Observers".
    return object == m_observers || (!m_owned.empty() && m_owned.count(object) != 0);
}

CPeopleListEntry* CPeopleListRules::AsEntry(void* object) const {
    return IsEntry(object) ? static_cast<CPeopleListEntry*>(object) : nullptr;
}

// Whatever is not null and not a registered entry is taken for a live object; nothing here checks
// that it still exists.
ZuObject* CPeopleListRules::AsLive(void* object) const {
    return object && !IsEntry(object) ? static_cast<ZuObject*>(object) : nullptr;
}

bool CPeopleListRules::IsIgnored(const void* object) const {
    if (!object || object == m_observers) return false;
    if (IsEntry(object)) return m_host.IsIgnoredId(static_cast<const CPeopleListEntry*>(object)->GetId());
    const ZuObject* live = static_cast<const ZuObject*>(object);
    if (live->IsPerson()) return m_host.IsIgnoredId(live->GetId());
    // A tour is ignored along with its leader. Other groups never count as ignored themselves,
    // though Look masks an ignored leader's name in their text.
    if (GroupKind(live) == (std::uint32_t)kGroupTypeTour) {
        const ZuGroup* group = live->AsGroup();
        return group && group->GetLeader() && m_host.IsIgnoredId(group->GetLeader()->GetId());
    }
    return false;
}

std::string CPeopleListRules::RowText(const void* object) const {
    std::string text;
    // Tested ahead of IsEntry, which accepts this entry too and would give the fixed text it was
    // constructed with instead of the one that depends on where the user is.
    if (object == m_observers)
        text = m_host.Text(LocalInChatRoom() ? IdsObservers : IdsOtherObservers);
    else if (IsEntry(object))
        text = static_cast<const CPeopleListEntry*>(object)->m_displayName;
    else if (static_cast<const ZuObject*>(object)->IsOutside())
        text = m_host.Text(IdsCorridor);
    else if (static_cast<const ZuObject*>(object)->IsOpenArea())
        text = m_host.Text(IdsRoom);
    else
        text = m_host.ObjectDisplayName(static_cast<const ZuObject*>(object));
    // Done here rather than when painting, so that SortKey and Compare order an ignored row by the
    // text it shows, not by the hidden name.
    if (IsIgnored(object)) text = m_host.Text(IdsIgnored);
    return text;
}

// The entry is not registered yet: until Own takes it, the caller has to free it and IsEntry does
// not know it.
CPeopleListEntry* CPeopleListRules::MakeEntry(const ZuObjectRecord& record) const {
    return new CPeopleListEntry(record, m_host.RecordDisplayName(record), nullptr);
}

// Searches the outside area first, then the room; null when neither holds the id.
ZuObject* CPeopleListRules::FindLive(std::uint32_t id) const {
    ZuClientPlace* place = m_host.Place();
    if (!place) return nullptr;
    ZuObject* found = place->GetOutsideArea() ? place->GetOutsideArea()->FindById(id) : nullptr;
    if (!found && place->GetOpenArea()) found = place->GetOpenArea()->FindById(id);
    return found;
}

// -- outline hooks ----------------------------------------------------------------------------------

bool CPeopleListRules::IsParentOf(void* object, void* candidate) const {
    void* parent = nullptr;
    // An object without a parent matches no candidate, not even a null one.
    ParentObject(object, &parent);
    return parent && candidate == parent;
}

bool CPeopleListRules::ParentObject(void* object, void** parent) const {
    if (CPeopleListEntry* entry = AsEntry(object)) {
        *parent = entry->m_parent;
        // An entry stored with a null parent gets the outside area of whatever place is current
        // when asked, so no pointer to an area is kept in it. Before start-up ends, or without a
        // place, the answer stays null.
        if (!*parent && m_host.IsStarted() && m_host.Place()) *parent = m_host.Place()->GetOutsideArea();
    } else {
        *parent = static_cast<ZuObject*>(object)->GetParent();
    }
    return true;
}

std::uint64_t CPeopleListRules::ObjectNumber(const void* object) const {
    // The server numbers a crowd as it lists it, and the list takes the
    // crowd in that order: ids keep one crowd's lookups close together,
    // where the objects' addresses lie a slot apart each. An entry's
    // address is told apart from any id by a bit no id has.
    if (IsEntry(object)) return COutlineTree::AddressNumber(object) | (std::uint64_t(1) << 62);
    return static_cast<const ZuObject*>(object)->GetId();
}

bool CPeopleListRules::SortKey(void* object, COutlineKey* key) const {
    // As Compare orders them: "Other Observers" ends its siblings, the
    // rest go by their row texts.
    key->last = object == m_observers;
    key->text = key->last ? std::string() : RowText(object);
    return true;
}

int CPeopleListRules::Compare(void* a, void* b, int sorting) const {
    // Unsorted, the answer is 1 whichever way round the two are passed, so this is no real
    // ordering and must not be used as one.
    if (!sorting) return 1;
    if (a == m_observers) return 1;
    if (b == m_observers) return -1;
    return CompareTexts(RowText(a), RowText(b));
}

void CPeopleListRules::OnNodeAdded(COutlineNode* node) {
    void* object = node->m_object;
    // The row opens like a container although its entry is text-only; the text-only test below
    // would disable it.
    if (object == m_observers) {
        node->SetState(COutlineNode::StateExpandable);
        return;
    }
    if (CPeopleListEntry* entry = AsEntry(object)) {
        if (entry->m_textOnly) node->SetState(COutlineNode::StateDisabled);
        return;
    }
    ZuObject* live = static_cast<ZuObject*>(object);
    SetLiveState(node, live);
    if (live->IsContainer() && GroupKind(live) == (std::uint32_t)kGroupTypeSeatRow) {
        // OnExpand fills in the members but does not set the flag, so a seat row that opens by
        // itself needs both.
        node->m_expanded = 1;
        OnExpand(node);
    }
}

// The state a live object's row has where it stands now; an expanded
// container stays expanded.
void CPeopleListRules::SetLiveState(COutlineNode* node, ZuObject* live) {
    if (live->IsOutside() || live->IsOpenArea()) {
        node->SetState(COutlineNode::StateExpandable | COutlineNode::StateHeldOpen | COutlineNode::StateDisabled |
                       COutlineNode::StateHeading);
        return;
    }
    int state = live->IsContainer() ? COutlineNode::StateExpandable : 0;
    ZuClientPlace* place = m_host.Place();
    // Something directly in the room stays disabled while its key is empty. For a person,
    // OnObjectMoved lifts this once the key is there.
    if (place && live->GetParent() && live->GetParent() == place->GetOpenArea() && live->GetKey().IsEmpty())
        state |= COutlineNode::StateDisabled;
    node->SetState(state);
}

// An object shown elsewhere goes under the row of its new parent with all
// its rows below it: one placement, however many people it holds.
void CPeopleListRules::MoveRow(COutlineNode* node, COutlineNode* parent, ZuObject* live) {
    // When the tree refuses the move, the row goes rather than stay under the wrong parent. After
    // a successful move the rows are not rebuilt here; the callers do that.
    if (!m_tree.MoveNode(node, parent, false)) {
        m_tree.DeleteNode(node);
        return;
    }
    SetLiveState(node, live);
    if (live->IsContainer() && GroupKind(live) == (std::uint32_t)kGroupTypeSeatRow && !node->m_expanded) {
        node->m_expanded = 1;
        OnExpand(node);
    }
}

void CPeopleListRules::OnNodeDeleted(void* object) {
    // Live objects and the observers' entry are not in m_owned, so they return here undeleted.
    // Erasing first also means that no freed pointer is left in the set.
    if (!m_owned.erase(object)) return;
    delete static_cast<CPeopleListEntry*>(object);
}

void CPeopleListRules::OnExpand(COutlineNode* node) {
    // Opening this row adds nothing by itself. It asks the server, and the rows come with the
    // reply in OnGroupMembersQueried.
    if (node->m_object == m_observers) {
        ZuClientPlace* place = m_host.Place();
        if (place && place->GetOutsideArea()) m_host.SendObserverQuery(place->GetOutsideArea()->GetId());
        m_host.EnableRows(false);
        return;
    }
    ZuObject* live = AsLive(node->m_object);
    if (!live || !live->IsContainer()) return;
    // Adding or moving a seat row can open it and so call OnExpand again from inside this loop.
    for (ZuObject* member : Members(live)) {
        // An object never has two nodes: one shown elsewhere moves here.
        COutlineNode* existing = m_tree.FindNode(member);
        if (existing && existing->m_parent == node) continue;
        if (existing)
            MoveRow(existing, node, member);
        else
            m_tree.AddNode(member, false);
    }
    m_tree.Rebuild();
}

// The child rows are dropped, not hidden: opening the row again lists the members as they are
// then, and for the observers sends a new query.
void CPeopleListRules::OnCollapse(COutlineNode* node) { m_tree.DeleteChildren(node); }

// -- the place's events -------------------------------------------------------------------------------

void CPeopleListRules::Reset(bool refill) {
    m_tree.DeleteAll();
    if (refill) Refill();
}

void CPeopleListRules::Refill() {
    // Gives up any query still open, so that a reply that never came cannot block QueryObservers
    // or leave the rows disabled in the new place.
    m_queryPending = false;
    m_host.EnableRows(true);
    ZuClientPlace* place = m_host.Place();
    // Added even when the place is not entered: Look then gives this heading its disconnected
    // text.
    if (place && place->GetOutsideArea()) m_tree.AddNode(place->GetOutsideArea(), false);
    if (place && place->IsInPlace()) {
        if (place->GetOpenArea()) m_tree.AddNode(place->GetOpenArea(), false);
        if (!IsAuditorium()) m_tree.AddNode(m_observers, false);
        ZuObject* myself = Myself();
        ZuObject* area = LocalInChatRoom() ? (ZuObject*)place->GetOpenArea() : (ZuObject*)place->GetOutsideArea();
        // Makes sure that the local user, or the group that holds him, has a row in his area.
        // FindNode skips it when adding the area has already brought it in.
        for (ZuObject* member : Members(area))
            if (myself && (member == myself || member->IsAncestor(myself)) && !m_tree.FindNode(member))
                m_tree.AddNode(member, false);
    }
    m_tree.Rebuild();
}

void CPeopleListRules::OnObjectEntered(ZuObject* object) {
    if (!object || m_tree.FindNode(object)) return;
    COutlineNode* parent = m_tree.FindNode(object->GetParent());
    // Under a closed or missing parent no row is made; OnExpand adds it from the member list when
    // the parent is opened.
    if (parent && parent->m_expanded) m_tree.AddNode(object, true);
    // A seat row's text carries its member count, so someone else sitting down calls for a redraw.
    if (object != Myself() && object->GetParent() && GroupKind(object->GetParent()) == (std::uint32_t)kGroupTypeSeatRow)
        m_host.RedrawMyRow();
}

void CPeopleListRules::OnObjectLeft(ZuObject* object) {
    if (COutlineNode* node = m_tree.FindNode(object)) m_tree.DeleteNode(node);
}

void CPeopleListRules::OnObjectMoved(ZuObject* object) {
    // With the parent unchanged, at most the disabled state is lifted. With the new parent's row
    // open, the row moves there or is made. With it closed or missing, a row with children is
    // parked and a childless one deleted. Without a row on either side, at most a redraw follows.
    if (!object) return;
    ZuClientPlace* place = m_host.Place();
    COutlineNode* node = m_tree.FindNode(object);
    // A row already under the right parent may still be out of date, since a person's key can
    // arrive after he does.
    if (node && node->m_parent && node->m_parent->m_object == object->GetParent()) {
        bool outsideOpenArea = !place || object->GetParent() != place->GetOpenArea();
        if (object->IsPerson() && node->IsDisabled() && (outsideOpenArea || !object->GetKey().IsEmpty())) {
            node->SetState(node->GetState() & ~COutlineNode::StateDisabled);
            m_host.RedrawRows();
        }
        return;
    }
    COutlineNode* parent = m_tree.FindNode(object->GetParent());
    bool shown = parent && parent->m_expanded;
    if (node && shown) {
        MoveRow(node, parent, object);
        m_tree.Rebuild();
        return;
    }
    if (node && !node->m_children.empty() && m_tree.MoveNode(node, m_tree.GetParked(), true)) {
        // Into a closed row (or a group inside one): out of sight, not
        // gone. A row with people below it waits whole until it is shown
        // again, so that going in and out of a closed group costs one row
        // each time, not one for each person. (It goes when its object
        // leaves, as every row does, or with the place.)
        return;
    }
    if (node) {
        m_tree.DeleteNode(node);  // rebuilds: no row keeps the old node
        return;
    }
    if (shown) {
        m_tree.AddNode(object, true);
        return;
    }
    // Nothing moved in the tree, but Look gives a closed group its own colour when the local user
    // is inside, so the rows have to be painted again.
    if (object == Myself() && object->IsInGroup() && !object->IsLeader()) m_host.RedrawRows();
}

// Works in three steps: give the group a row if its outer row is open, take the person's row away
// from its old parent, then make one under the group if it is open and he still has none.
void CPeopleListRules::OnJoinedGroup(ZuObject* person) {
    if (!person) return;
    ZuObject* group = person->GetParent();
    bool changed = false;
    if (group && !m_tree.FindNode(group)) {
        COutlineNode* outer = m_tree.FindNode(group->GetParent());
        if (outer && outer->m_expanded) {
            m_tree.AddNode(group, false);
            changed = true;
        }
    }
    // Looked up after the step above, which may just have made the row.
    COutlineNode* groupNode = group ? m_tree.FindNode(group) : nullptr;
    bool shown = groupNode && groupNode->m_expanded;
    // Only looked up now, because adding a seat row's group opens it at once and may already have
    // brought the person's row under it.
    COutlineNode* old = m_tree.FindNode(person);
    if (old && old->m_parent && old->m_parent->m_object != group) {
        if (shown)
            MoveRow(old, groupNode, person);
        else
            m_tree.DeleteNode(old);
        changed = true;
    }
    // Asked again because MoveRow deletes the row when the tree refuses the move; it is then made
    // anew here.
    if (shown && !m_tree.FindNode(person)) {
        m_tree.AddNode(person, false);
        changed = true;
    }
    if (changed) m_tree.Rebuild();
}

// Has to come before AddNode: the hooks the tree calls ask IsEntry, and an unregistered entry
// would be cast to a ZuObject. From here on OnNodeDeleted frees it.
CPeopleListEntry* CPeopleListRules::Own(CPeopleListEntry* entry) {
    m_owned.insert(entry);
    return entry;
}

// Adds what lies below the record, not the record itself, whose row the caller has already added
// as the parent.
void CPeopleListRules::AddNested(const ZuObjectRecord& record, void* parent) {
    // A loop, not a call per level: each container's children are listed
    // under its entry, then their own children. (Siblings keep the order
    // they come in, which is all the rows depend on.)
    std::vector<std::pair<const ZuObjectRecord*, void*>> pending{{&record, parent}};
    while (!pending.empty()) {
        // Taken from the back, so the last container found is gone through first: for children B
        // and C, both containers, the rows are added as B, C, C's children, B's children.
        std::pair<const ZuObjectRecord*, void*> at = pending.back();
        pending.pop_back();
        TmyListIter it;
        for (at.first->GetChildren().Begin(&it); it.Current(); it.Next()) {
            const ZuObjectRecord* child = static_cast<const ZuObjectRecord*>(it.Current());
            CPeopleListEntry* entry = Own(new CPeopleListEntry(*child, m_host.RecordDisplayName(*child), at.second));
            m_tree.AddNode(entry, false);
            if (entry->m_container) pending.emplace_back(child, entry);
        }
    }
}

void CPeopleListRules::OnGroupMembersQueried(std::uint32_t status, const ZuObjectRecord& record) {
    ZuClientPlace* place = m_host.Place();
    bool auditorium = IsAuditorium();
    // Whatever the answer, the query is over and the rows take input again;
    // a failed answer must not leave the list dead until the next place.
    struct EndQuery {
        // The destructor does the work, so each return below, early or not, ends the query.
        CPeopleListRules* rules;
        ~EndQuery() {
            rules->m_host.EnableRows(true);
            rules->m_queryPending = false;
        }
    } endQuery{this};
    if (status != ObserverQueryStatus) {
        if (auditorium && status == SeatRowStatus) m_host.OnSeatRowReply(record);
        return;
    }
    if (auditorium || !place) return;
    COutlineNode* observers = m_tree.FindNode(m_observers);
    // The reply is used only if it is about the outside area and the observers' row is still open;
    // a user who closed it meanwhile gets no rows.
    bool fill = record.GetType() == ZuTypeOutsideArea && observers && observers->m_expanded;
    ZuObject* outside = place->GetOutsideArea();
    bool absentMet = false;
    int count = 0;
    int limit = m_host.MaxObservers();
    TmyListIter it;
    for (record.GetChildren().Begin(&it); it.Current(); it.Next()) {
        const ZuObjectRecord* child = static_cast<const ZuObjectRecord*>(it.Current());
        // People the client already holds in the outside area have live rows of their own or can
        // get them, so listing them here would show them twice.
        if (outside && outside->FindById(child->GetId())) continue;
        absentMet = true;
        if (!fill) continue;
        CPeopleListEntry* entry = Own(new CPeopleListEntry(*child, m_host.RecordDisplayName(*child), m_observers));
        m_tree.AddNode(entry, false);
        if (entry->m_container) AddNested(*child, entry);
        // Only the direct children count, not what AddNested puts below them. With a limit of 2
        // the loop ends after the second one added; a limit of 0 is never met, so it lists them
        // all.
        if (++count == limit) break;
    }
    // Stands for an empty reply and also for one that names only people the client already holds.
    if (!absentMet && fill) m_tree.AddNode(Own(new CPeopleListEntry(m_host.Text(IdsEmpty), m_observers)), false);
    m_tree.Rebuild();
}

bool CPeopleListRules::QueryObservers() {
    // One query at a time. There is also nothing to ask for when the observers have no row, as in
    // an auditorium.
    if (m_queryPending) return false;
    COutlineNode* node = m_tree.FindNode(m_observers);
    if (!node) return false;
    // The reply only adds rows, so the earlier answer has to go first.
    m_tree.DeleteChildren(node);
    // Without this flag OnGroupMembersQueried would take the row for closed and add nothing.
    node->m_expanded = 1;
    OnExpand(node);
    m_queryPending = true;
    return true;
}

bool CPeopleListRules::IsAllowedSpeaker(const ZuMemberRef& member) const {
    // A grant still on the list is worth nothing once its member is gone.
    if (!member.IsPresent()) return false;
    return std::find(m_speakers.begin(), m_speakers.end(), member) != m_speakers.end();
}

void CPeopleListRules::SetAllowedSpeaker(const ZuMemberRef& member, bool allowed) {
    // Grants to members gone since (another holder of the id seen, a new
    // connection) are dropped on the way: the list holds what may speak.
    m_speakers.erase(std::remove_if(m_speakers.begin(), m_speakers.end(),
                                    [](const ZuMemberRef& speaker) { return !speaker.IsPresent(); }),
                     m_speakers.end());
    if (allowed) {
        // Both tests keep the list free of absent members and of duplicates, so the single erase
        // below is enough to withdraw a grant.
        if (member.IsPresent() && !IsAllowedSpeaker(member)) m_speakers.push_back(member);
        return;
    }
    auto at = std::find(m_speakers.begin(), m_speakers.end(), member);
    if (at != m_speakers.end()) m_speakers.erase(at);
}

// -- how rows look -----------------------------------------------------------------------------------

CPeopleRowLook CPeopleListRules::Look(const COutlineNode* node) const {
    // Goes through the headings, then entries, then groups, then single persons, each returning
    // its own look. Past the entries the object is certainly live, which is why it is used there
    // without a null check.
    CPeopleRowLook look;
    void* object = node->m_object;
    ZuClientPlace* place = m_host.Place();
    bool entered = IsEntered();
    ZuObject* live = AsLive(object);
    if (live && live->IsOutside()) {
        look.heading = true;
        look.padded = entered;
        // Before the place is entered this heading says so, and it is also the only case in which
        // it has no padding.
        look.text = m_host.Text(entered ? (IsAuditorium() ? IdsAudience : IdsObserving) : IdsDisconnected);
        return look;
    }
    if (live && live->IsOpenArea()) {
        look.heading = true;
        look.padded = true;
        if (IsAuditorium())
            look.text = "_" + m_host.Text(IdsStage);
        else
            look.text = m_host.Text(place && IsPlaceKind820(place->GetType()) ? IdsChattingPrivate : IdsChattingHere);
        // The number follows the text with nothing between: a population of 12 adds "12", and 0 is
        // shown while the place is not entered.
        look.text += std::to_string(entered ? (unsigned long)live->GetPopulation() : 0ul);
        return look;
    }
    look.ignored = IsIgnored(object);
    look.text = RowText(object);
    if (CPeopleListEntry* entry = AsEntry(object)) {
        // Tested first because this entry is text-only as well and would otherwise get no icon.
        if (object == m_observers)
            look.icon = IconPair;
        else if (entry->m_textOnly)
            look.icon = 0;
        else if (entry->m_container)
            look.icon = entry->m_game ? IconGame : IconTour;
        else
            look.icon = IconPerson;
        return look;
    }
    ZuObject* myself = Myself();
    if (live->IsGroup()) {
        const ZuGroup* group = live->AsGroup();
        ZuObject* leader = group ? group->GetLeader() : nullptr;
        // An ignored leader's name is masked here too, or it would still show in the brackets of
        // his group. A group without a leader gets empty brackets.
        std::string leaderText = leader ? (IsIgnored(leader) ? m_host.Text(IdsIgnored) : m_host.ObjectDisplayName(leader))
                                        : std::string();
        switch (GroupKind(live)) {
        case kGroupTypeTour:
            look.icon = IconTour;
            look.text += " (" + leaderText + ")";
            break;
        case kGroupTypeGame:
            if (m_host.ShowGameAsGroup(live)) {
                look.icon = IconGame;
                look.text += " (" + leaderText + ")";
            } else {
                look.icon = IconPerson;
                // Replaces the row text instead of adding to it: a leader shown as Ann gives
                // "(Ann's Game)".
                look.text = "(" + leaderText + "'s Game)";
            }
            break;
        case kGroupTypeSeatRow:
            look.icon = IconSeatRow;
            // Counts the members on the list, the local user among them: three people add " (3)".
            look.text += " (" + std::to_string((unsigned long)(group ? group->GetMembers().Count() : 0)) + ")";
            break;
        case kGroupTypeOneOnOne: look.icon = IconPair; break;
        default: look.icon = IconPerson; break;
        }
        if (myself && live->IsAncestor(myself) && live != myself) {
            // A closed group is coloured in place of the local user's row, which is not visible
            // then; an open one leaves the colour to his own row.
            if (!node->m_expanded) look.ownColour = true;
            if (GroupKind(live) == (std::uint32_t)kGroupTypeSeatRow) look.myRow = true;
        }
        return look;
    }
    if (live == myself) {
        look.icon = IconMyself;
        look.ownColour = true;
    } else {
        look.icon = IconPerson;
    }
    return look;
}

std::string CPeopleListRules::DescribeRows() const {
    std::string line;
    for (const COutlineNode* node : m_tree.GetRows()) {
        if (!line.empty()) line += " | ";
        // A row at level 1 with state 0 and the text Ann becomes "1:0:Ann". The text is taken from
        // Look, so it is what the row shows, counts and masked names included.
        line += std::to_string(node->Level()) + ":" + std::to_string(node->GetState()) + ":" + Look(node).text;
    }
    return line;
}
