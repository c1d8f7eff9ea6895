#include "BuddyList.h"

#include <algorithm>

#include "BuddyPanel.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "BuddyStrings.h"
#include "PwStrings.h"
#include "SessionHub.h"
#include "Settings.h"
#include "TextFile.h"
#include "ZuMemberName.h"
#include "ZuObjectAddress.h"

namespace {

// Tabs and line breaks would break the line a name is written on.
std::string Flatten(const std::string& text) {
    std::string flat = text;
    for (char& c : flat)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') c = ' ';
    return flat;
}

bool NamesFit(const std::string& display, const std::string& member) {
    return display.size() <= BuddyDisplayNameMax && member.size() <= BuddyMemberNameMax;
}

}  // namespace

CBuddyList::CBuddyList(CSettings* settings) : settings_(settings), root_(new CBuddyNode) {}

CBuddyList::~CBuddyList() {
    if (panel_) {
        IBuddyPanel* panel = panel_;
        panel_ = nullptr;
        panel->Dispose();
    }
}

int CBuddyList::Init(CProtocolAdapter* adapter, CSessionHub* hub, void* parentWindow) {
    ready_ = 0;
    IBuddyPanel* panel = CreatePanel();
    if (panel && !panel->Create(parentWindow)) {
        panel->Dispose();
        return 0;
    }
    panel_ = panel;
    client_.Bind(this, adapter);
    store_.Bind(this, adapter);
    adapter_ = adapter;
    hub_ = hub;
    ChooseProxy();
    return 1;
}

void CBuddyList::ChooseProxy() {
    if (!adapter_ || !settings_) return;
    CSettings& s = *settings_;
    switch (s.GetUseSocksProxy()) {
    case 0:
        adapter_->UseDirect();
        break;
    case 1:
        if (s.GetProtocol() == 0)
            adapter_->UseSocks4(s.GetServer(), std::uint16_t(s.GetPort()), s.GetSocks4UserId());
        else
            adapter_->UseSocks5(s.GetServer(), std::uint16_t(s.GetPort()), s.GetSocks5NamePassword(),
                                s.GetSocks5Name(), s.GetSocks5Password(), std::uint16_t(s.GetSocks5NameResolution()));
        break;
    case 2:
        adapter_->UseDirectPort(21);
        break;
    case 3:
        adapter_->UseHttps(s.GetHttpsServer(), std::uint16_t(s.GetHttpsPort()));
        break;
    default:
        break;
    }
}

void CBuddyList::SaveAndNotify() {
    // Answers made again on a pushed list are saved once, after the last.
    if (replayingAnswers_) return;
    // The edit was kept as an answer: it is saved, and goes up, once it
    // is made on the pushed list.
    if (IsSaveHeld()) return;
    keepUnreadFile_ = 0;
    Save(1, 0);
    store_.NotifyChanged();
}

std::string CBuddyList::CurrentAccount() const {
    return settings_ ? ZuNameKey(settings_->GetLastName()) : std::string();
}

namespace {

// Two accounts that may share a list: the same member, or one side not yet
// anyone's (a list read before any sign-on becomes the first member's).
bool SameAccount(const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; }

}  // namespace

std::string CBuddyList::ListFileFor(const std::string& account) {
    return SameAccount(account, CurrentAccount()) ? GetDefaultFileName() : std::string();
}

void CBuddyList::KeepListForSignedOn() {
    // A list read before anyone signed on becomes the first member's: his
    // sign-on reads no list of its own.
    if (listAccount_.empty()) listAccount_ = CurrentAccount();
}

void CBuddyList::ReleaseReplacement() {
    if (--replacementHolds_ > 0) return;
    if (!replacementWaiting_) {
        heldAnswers_.Clear();
        return;
    }
    replacementWaiting_ = 0;
    Load(1, 0);
    if (heldAnswers_.IsEmpty()) return;
    // The rows let go of the pushed nodes before the answers change them,
    // and are built again from the tree after.
    if (panel_) panel_->Clear();
    replayingAnswers_ = 1;
    // Answers made on another member's list (a sign-on under the
    // question) are dropped: they are not this list's.
    int changed = heldAnswers_.ApplyTo(this, listAccount_);
    replayingAnswers_ = 0;
    if (panel_) panel_->Refresh(1, 1);
    if (changed) SaveAndNotify();
}

int CBuddyList::IsHeld() const { return replacementHolds_ > 0 && !replayingAnswers_; }

int CBuddyList::AddPerson(std::unique_ptr<CBuddyNode> owned, CBuddyNode* group, CBuddyNode* after) {
    CBuddyNode* node = owned.get();
    if (!node) return 0;
    node->SetDisplayName(Flatten(node->GetDisplayName()));
    if (!NamesFit(node->GetDisplayName(), node->GetMemberName())) return 0;
    CBuddyNode* parent = node->IsGroup() ? root_.get() : group;
    if (!parent || !parent->Insert(owned, after)) return 0;
    if (IsHeld()) heldAnswers_.Added(listAccount_, *node, parent == root_.get() ? nullptr : parent, after);
    if (!node->IsGroup() && root_->CountOccurrences(node->GetMemberName()) == 1)
        client_.SendAdd(node->GetMemberName());
    SaveAndNotify();
    return 1;
}

int CBuddyList::EditPerson(CBuddyNode* node, const std::string& displayName, const std::string& memberName) {
    if (!node || node->IsRoot()) return 0;
    std::string display = Flatten(displayName);
    std::string member = ZuNormalizeName(memberName);
    if (!NamesFit(display, member)) return 0;
    std::string old = node->GetMemberName();
    int renamed = !ZuSameName(old, member);
    if (renamed) {
        int kind = node->IsGroup() ? CBuddyNode::GroupKind : CBuddyNode::PersonKind;
        CBuddyNode* parent = node->GetParent();
        CBuddyNode* clash = parent ? parent->FindByMember(member, kind) : nullptr;
        if (clash && clash != node) return 0;
    }
    if (IsHeld()) heldAnswers_.Renamed(listAccount_, *node, display, member);
    if (renamed) {
        node->SetMemberAsRead(std::string());
        node->SetOnline(0);
        if (!node->IsGroup()) {
            if (root_->CountOccurrences(old) == 0) client_.SendRemove(old);
            CBuddyNode* other = root_->FindByMember(member, CBuddyNode::PersonKind);
            if (other) {
                if (other->IsOnline()) {
                    node->SetOnline(1);
                    node->SetStatus(other->GetStatus());
                }
            } else {
                client_.SendAdd(member);
            }
        }
        node->SetMember(member);
    }
    node->SetDisplayName(display);
    SaveAndNotify();
    return 1;
}

void CBuddyList::MovePerson(CBuddyNode* node, CBuddyNode* target) {
    if (!node || !target || node == target) return;
    CBuddyNode* parent = target->IsGroup() ? target : target->GetParent();
    CBuddyNode* after = target->IsGroup() ? nullptr : target;
    if (!parent) return;
    CBuddyNode* oldParent = node->GetParent();
    std::size_t oldIndex = 0;
    std::unique_ptr<CBuddyNode> moved;
    if (oldParent) {
        while (oldIndex < oldParent->ChildCount() && oldParent->ChildAt(oldIndex) != node) ++oldIndex;
        moved = oldParent->RemoveChild(node);
    }
    if (!moved) return;
    if (!parent->Insert(moved, after)) {
        // Refused (the target already holds that member): the node goes
        // back where it was rather than being lost.
        oldParent->PutBack(std::move(moved), oldIndex);
        return;
    }
    if (panel_) panel_->Refresh(0, 0);
    SaveAndNotify();
}

int CBuddyList::RemoveNode(CBuddyNode* node) {
    if (!node || node->IsRoot()) return 0;
    if (IsHeld()) heldAnswers_.Removed(listAccount_, *node);
    std::vector<CBuddyNode*> persons;
    node->ForEach(&persons, [](void* context, CBuddyNode* n) {
        if (!n->IsGroup()) static_cast<std::vector<CBuddyNode*>*>(context)->push_back(n);
    });
    for (CBuddyNode* person : persons)
        if (root_->CountOccurrences(person->GetMemberName()) == 1) client_.SendRemove(person->GetMemberName());
    node->Delete();
    SaveAndNotify();
    return 1;
}

void CBuddyList::SendMessageTo(CBuddyNode* node) {
    if (!hub_) return;
    if (!node || node->IsGroup()) {
        hub_->OpenMessageTo(0, std::string(), std::string());
    } else if (node->IsOnline()) {
        StartMessage(node->GetStatus(), node->GetDisplayName(), node->GetMemberName());
    } else {
        std::string format = PwLoadString(IDS_PW_NOT_ONLINE);
        std::string text = format;
        std::size_t at = format.find("%s");
        if (at != std::string::npos) text = format.substr(0, at) + node->GetDisplayName() + format.substr(at + 2);
        PwMessageBox(text);
    }
}

int CBuddyList::GetGroupCount() const { return int(root_->ChildCount()); }

void CBuddyList::EditAwayMessage() {
    if (!settings_) return;
    std::string text = settings_->GetAwayMessage();
    int show = settings_->GetShowAwayMsg();
    if (RunAwayMessageDialog(&text, &show)) {
        settings_->SetAwayMessage(text);
        settings_->SetShowAwayMsg(show);
    }
}

CBuddyNode::Position CBuddyList::FirstGroup() const { return root_->FirstChild(); }

CBuddyNode* CBuddyList::NextGroup(CBuddyNode::Position* position) const { return root_->NextChild(position); }

std::string CBuddyList::GetDisplayName(const std::string& memberName) {
    CBuddyNode* node = root_->FindByMember(ZuNormalizeName(memberName), CBuddyNode::PersonKind);
    return node ? node->GetDisplayName() : std::string();
}

std::string CBuddyList::GetMemberName(const std::string& displayName) {
    CBuddyNode* node = root_->FindByName(displayName, CBuddyNode::PersonKind);
    return node ? node->GetMemberName() : std::string();
}

std::uint32_t CBuddyList::GetStatus(const std::string& name) {
    CBuddyNode* node = root_->FindByName(ZuNormalizeName(name), CBuddyNode::PersonKind);
    return node && node->IsOnline() ? node->GetStatus() : 0;
}

std::uint32_t CBuddyList::GetMemberId(const std::string& memberName) {
    CBuddyNode* node = root_->FindByMember(ZuNormalizeName(memberName), CBuddyNode::PersonKind);
    return node && node->IsOnline() ? node->GetStatus() : 0;
}

int CBuddyList::IsOnline(const std::string& memberName) {
    CBuddyNode* node = root_->FindByMember(memberName, CBuddyNode::PersonKind);
    return node && node->IsOnline() ? 1 : 0;
}

namespace {

// Wire mode and exceptions of a visibility mode; 0 for an unknown mode.
int WireMode(int mode, const CNameList& allowed, const CNameList& notAllowed, int* wire, CNameList* exceptions) {
    exceptions->RemoveAll();
    switch (mode) {
    case 0:
        *wire = 1;
        return 1;
    case 1:
        *wire = 0;
        *exceptions = allowed;
        return 1;
    case 2:
        *wire = 1;
        *exceptions = notAllowed;
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void CBuddyList::SetVisibility(int mode, const CNameList& allowed, const CNameList& notAllowed) {
    // Who Can See Me stays usable while a question holds the list: its
    // choice is an answer like the question's.
    if (IsHeld()) heldAnswers_.VisibilityChosen(listAccount_, mode, allowed, notAllowed);
    mode_ = mode;
    allowed_ = allowed;
    notAllowed_ = notAllowed;
    int wire = 0;
    CNameList exceptions;
    if (WireMode(mode_, allowed_, notAllowed_, &wire, &exceptions)) client_.SendVisibility(wire, exceptions);
    // The choice is part of the list file: the storage's copy must hear
    // of it, or its next push takes it back.
    SaveAndNotify();
}

void CBuddyList::SetSignOnAccount(const std::string& memberName) { signOnAccount_ = ZuNameKey(memberName); }

void CBuddyList::SendFullList() {
    if (!ready_ || !signedOn_) return;
    // The previous member's list, with his followed names, his who-can-see-me
    // choice and his visible flag, would be announced as the new member's.
    if (!SameAccount(listAccount_, signOnAccount_)) return;
    CNameList members;
    root_->CollectMembers(members, 0);
    int visible = (settings_ && settings_->GetInvisible() == 2) ? 0 : 1;
    int wire = 0;
    CNameList exceptions;
    if (!WireMode(mode_, allowed_, notAllowed_, &wire, &exceptions)) return;
    client_.SendList(1, visible, members, wire, exceptions);
}

void CBuddyList::SetSignedOn(int signedOn) {
    signedOn_ = signedOn;
    // A hello that came while the sign-on was still waiting found the flag
    // clear; the list goes out now instead of never.
    if (signedOn_ && ready_) SendFullList();
}

int CBuddyList::SetHidden(int hidden) { return client_.SendVisible(hidden ? 0 : 1) == 0 ? 1 : 0; }

void CBuddyList::GetVisibilityLists(CNameList* allowed, CNameList* notAllowed) const {
    if (allowed) *allowed = allowed_;
    if (notAllowed) *notAllowed = notAllowed_;
}

void CBuddyList::Clear() {
    if (panel_) panel_->Clear();
    root_->RemoveAllChildren();
}

void CBuddyList::OnServiceState(int ready) {
    ready_ = ready;
    if (ready) {
        SendFullList();
        if (settings_ && settings_->GetListChanged()) store_.NotifyChanged();
    } else {
        root_->ClearOnline();
        if (panel_) panel_->Refresh(0, 0);
    }
    OnStateChanged();
}

void CBuddyList::OnStatus(unsigned online, const std::string& memberName, std::uint32_t memberId) {
    std::string display;
    std::vector<CBuddyNode*> persons = root_->FindPersons(memberName);
    // Who holds the id now, or that the one who held it left: what was
    // made with the member elsewhere is his only while it is.
    if (hub_) {
        std::uint32_t left = 0;
        for (CBuddyNode* person : persons)
            if (person->IsOnline() && person->GetStatus() != memberId) left = person->GetStatus();
        if (left) hub_->MemberPresence(0, left, memberName);
        if (online && memberId) hub_->MemberPresence(1, memberId, memberName);
    }
    // A report about someone the list does not hold shows nothing: the
    // status line and the alerts are for people of the list.
    if (persons.empty()) return;
    // A report that changes no row costs no refill. Someone of the list
    // reported offline again is still said in the status line.
    bool changes = false;
    for (CBuddyNode* person : persons) changes = changes || (person->IsOnline() != 0) != (online != 0);
    if (!changes) {
        // Known online already: a new id is where he is now (below).
        if (online) {
            for (CBuddyNode* same : persons) same->SetStatus(memberId);
            return;
        }
        if (panel_) panel_->Notice(memberName, int(online), persons.back()->GetDisplayName());
        return;
    }
    for (CBuddyNode* person : persons) {
        if (person->IsOnline() && online) {
            // Known online already: nothing shown changes, but a new id is
            // where he is now. The old one may be given to someone else,
            // and messages to him are sent to the id kept here.
            for (CBuddyNode* same : persons)
                if (same->IsOnline()) same->SetStatus(memberId);
            return;
        }
        person->SetOnline(int(online));
        person->SetStatus(online ? memberId : 0);
        display = person->GetDisplayName();
    }
    if (panel_) {
        // A report changes the rows of one person, drawn again alone; a
        // long list costs no more per report than a short one.
        for (CBuddyNode* person : persons)
            if (!panel_->NodeChanged(person)) OweRefill();
        panel_->Notice(memberName, int(online), display);
    }
}

void CBuddyList::OweRefill() {
    // Asking for the rows once per burst keeps a long list from being
    // rebuilt for every report in it.
    if (refillOwed_ || !panel_) return;
    refillOwed_ = 1;
    if (!panel_->RefillSoon()) RefillOwedRows();
}

void CBuddyList::RefillOwedRows() {
    if (!refillOwed_) return;
    refillOwed_ = 0;
    if (panel_) panel_->Refresh(1, 0);
}

std::string CBuddyList::GetDefaultFileName() {
    std::string folder;
    std::string name;
    if (settings_) {
        const std::string& main = settings_->GetMainFile();
        std::size_t slash = main.find_last_of("\\/");
        if (slash != std::string::npos) folder = main.substr(0, slash + 1);
        name = settings_->GetMemberListFile();
    }
    return folder + (name.empty() ? std::string(CSettings::DefaultListFile()) : name);
}

void CBuddyList::CreateDefaultList() {
    Clear();
    mode_ = 0;
    allowed_.RemoveAll();
    notAllowed_.RemoveAll();
    for (const char* name : {"Friends", "Work"}) {
        auto owned = std::make_unique<CBuddyNode>(name, name, 1, 1);
        CBuddyNode* group = owned.get();
        if (!root_->Insert(owned, nullptr)) continue;
        if (panel_) panel_->NodeAdded(group);
    }
    if (panel_) panel_->Refresh(1, 0);
}
