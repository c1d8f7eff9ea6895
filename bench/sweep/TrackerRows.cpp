// The rows of the tracker's own protocol, above the library: the services'
// messages as the protocol adapter hands them to the buddy-list client's
// dispatcher (buddy list, conference rooms, list storage, password), and
// members' data as the adapter routes it to the instant-message manager.
#include <string>
#include <vector>

#include "BuddyListClient.h"
#include "BuddyPanel.h"
#include "ConfRoomClient.h"
#include "ImManager.h"
#include "ListTree.h"
#include "ListStoreClient.h"
#include "MemoryList.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "QuietImPeers.h"
#include "SweepTable.h"
#include "TextFilterHook.h"
#include "ZuBytes.h"

namespace sweep {

namespace {

const unsigned kStringLimit = TmyNdrMaxString;
const unsigned kCountLimit = 65535;
const std::uint16_t kMemberData = 0;
// The persons a pushed list of distinct one- and two-letter names holds
// within the field's limit.
const unsigned kListPersons = 2400;

class WindowlessIm : public CImManager {
protected:
    IMessageWindow* NewMessageWindow(int) override { return new NullWindow; }
    ISendDialog* NewSendDialog() override { return nullptr; }
    int RunAwayNotice(const std::string&, const std::string&, const std::string&, std::string* text,
                      int* email) override {
        *text = "x";
        *email = 1;
        return 1;
    }
};

// The conference service's reader, its requests going nowhere.
class Room : public CConfRoomClient, public IConferenceClient {
public:
    int Transmit(std::uint8_t, const unsigned char*, std::uint32_t, std::uint32_t) override { return 0; }
    int OnReceive(std::uint32_t channel, std::uint8_t type, const unsigned char* body, std::uint32_t length,
                  std::uint32_t extra) override {
        return CConfRoomClient::OnReceive(channel, type, body, length, extra);
    }
    void OnServiceAvailable(int) override {}
};

int Quiet(const std::string&, const std::string&) { return PwIdOk; }

// The list's file as one string that outlives each open, so a list the
// server pushes is the list the tracker then loads and updates.
class KeptFile : public CTextFile {
public:
    explicit KeptFile(std::string* text) : text_(text) {}
    int Open(const std::string&, const std::string& mode) override {
        if (!mode.empty() && mode[0] == 'w') text_->clear();
        at_ = 0;
        return 1;
    }
    int Close() override { return 1; }
    int ReadLine(std::string* line) override {
        line->clear();
        if (at_ < text_->size() && (*text_)[at_] == '\n') ++at_;
        if (at_ >= text_->size()) return 0;
        std::size_t end = text_->find('\n', at_);
        if (end == std::string::npos) end = text_->size();
        line->assign(*text_, at_, end - at_);
        at_ = end;
        return 1;
    }
    int WriteString(const std::string& text) override {
        *text_ += text;
        return 1;
    }

private:
    std::string* text_;
    std::size_t at_ = 0;
};

// The people panel's rows without the window: the outline tree and rows
// the panel's view keeps, synced to the list at a refill as the panel does
// (every node read, the rows flattened again), and told of one node's
// change as the panel is.
class RowsPanel : public IBuddyPanel, private IListHooks {
public:
    explicit RowsPanel(const CBuddyList* list) : list_(list), tree_(this) {}
    int Create(void*) override { return 1; }
    void Refresh(int refill, int) override {
        if (!refill) return;
        std::vector<CBuddyNode*> nodes;
        const CBuddyNode* root = list_->GetRoot();
        for (std::size_t g = 0; g < root->ChildCount(); ++g) {
            nodes.push_back(root->ChildAt(g));
            for (std::size_t p = 0; p < root->ChildAt(g)->ChildCount(); ++p) nodes.push_back(root->ChildAt(g)->ChildAt(p));
        }
        if (nodes != synced_) {
            tree_.RemoveAll(0);
            for (CBuddyNode* node : nodes) tree_.AddNode(node, 0, 1);
            synced_ = nodes;
        }
        tree_.Refill();
    }
    int NodeChanged(CBuddyNode* node) override { return tree_.ItemChanged(node); }
    // As the window does: the rows owed are asked for later.
    int RefillSoon() override { return 1; }
    void NodeAdded(CBuddyNode*) override {}
    void Notice(const std::string&, int, const std::string&) override {}
    void Clear() override {
        tree_.RemoveAll(0);
        synced_.clear();
    }
    void ResetButtons() override {}

private:
    int IsParent(void* data, void* parentData) override {
        return parentData && static_cast<CBuddyNode*>(data)->GetParent() == parentData;
    }
    // As the panel's view: a node names its parent, and a new row goes last.
    int KnownPlace(void* data, CListItems*, void** parentData, CListItems** after) override {
        *parentData = static_cast<CBuddyNode*>(data)->GetParent();
        *after = nullptr;
        return 1;
    }
    void OnRowChanged(CListItems* item, int, int) override { online_ += static_cast<CBuddyNode*>(item->GetData())->IsOnline(); }

    const CBuddyList* list_;
    CListTree tree_;
    std::vector<CBuddyNode*> synced_;
    int online_ = 0;
};

class KeptList : public MemoryList {
public:
    explicit KeptList(bool panel = false) : panel_(panel) {}
    CTextFile* CreateTextFile() override { return new KeptFile(&text_); }
    IBuddyPanel* CreatePanel() override { return panel_ ? new RowsPanel(this) : nullptr; }

private:
    std::string text_;
    bool panel_;
};

// A frame for the tracker: u16 service (0: member data), u16 message type,
// u32 text length, the text, then the data.
Frame Service(std::uint16_t service, std::uint16_t type, const std::string& text, const Bytes& data) {
    Bytes b = Bytes().u16(service).u16(type).u32(std::uint32_t(text.size()));
    for (char c : text) b.u8(std::uint8_t(c));
    return b.raw(data).vec();
}

class TrackerFixture : public Fixture {
public:
    // With the panel, each message is a burst of its own: the rows it owes
    // are refilled before the next, as when reports come one at a time.
    explicit TrackerFixture(bool panel = false) : list_(panel), panel_(panel) {
        PwSetMessageBoxHook(Quiet);
        if (panel) list_.Init(&adapter_, nullptr, nullptr);
        client_.Bind(&list_, nullptr);
        client_.SetConferenceClient(&room_);
        list_.GetStore().Bind(&list_, &adapter_);
        hook_.SetSink(&list_);
        im_.Attach(nullptr, &adapter_, nullptr, &hook_);
        im_.SetConferenceManager(&conference_);
        im_.SetConnected(1);
    }
    ~TrackerFixture() override { im_.CloseAll(); }
    // The tracker's readers refuse by ignoring; each row's input is read.
    std::string Outcome() const override { return "read"; }
    void Feed(const Frame& frame) override {
        auto u16 = [&](std::size_t at) { return std::uint16_t(frame[at] << 8 | frame[at + 1]); };
        std::uint16_t service = u16(0), type = u16(2);
        std::uint32_t textLength = std::uint32_t(u16(4)) << 16 | u16(6);
        std::string text(frame.begin() + 8, frame.begin() + 8 + textLength);
        const unsigned char* data = frame.data() + 8 + textLength;
        std::uint32_t length = std::uint32_t(frame.size() - 8 - textLength);
        if (service == kMemberData) {
            adapter_.OnMessage(2, "peer", 0x100, 1, 5, text.c_str(), length ? data : nullptr, length);
        } else {
            client_.DispatchServiceData(5, service, type, text, length ? data : nullptr, length, 0);
        }
        if (panel_) list_.RefillOwedRows();
    }

private:
    KeptList list_;
    CBuddyListClient client_;
    Room room_;
    QuietAdapter adapter_;
    CTextFilterHook hook_;
    WindowlessIm im_;
    NullConference conference_;
    bool panel_;
};

// The friendly input: instant messages of ordinary length, up to the
// same number of bytes.
Frames InstantMessages(std::size_t bytes) {
    Frames frames;
    const std::string line(200, 'a');
    do {
        frames.push_back(Service(kMemberData, 0, line, Bytes().u8(0).u8(0).str(line)));
    } while (TotalBytes(frames) < bytes);
    return frames;
}

const Reader kTracker{"tracker", [] { return std::unique_ptr<Fixture>(new TrackerFixture); }, InstantMessages};
const Reader kTrackerPanel{"tracker, with its people panel",
                           [] { return std::unique_ptr<Fixture>(new TrackerFixture(true)); }, InstantMessages};

std::string Text(unsigned n) { return std::string(std::min(n, kStringLimit), 'x'); }

std::string Short(unsigned i) { return ShortName(i); }

Frames One(const Frame& frame) { return Frames{frame}; }

Frames Repeated(unsigned n, const Frame& frame) { return Frames(std::max(n, 1u), frame); }

Frame Buddy(char type, const Bytes& body) { return Service(PwServiceBuddyList, std::uint8_t(type), "", body); }

Frame Conf(std::uint8_t event, const Bytes& body) { return Service(PwServiceConference, event, "", body); }

Bytes Member(std::uint32_t id, const std::string& name) { return Bytes().u32(id).u32(0).str(name); }

// A list text of n persons in n groups, as the server keeps it.
std::string ListText(unsigned n, bool distinct) {
    std::string text = "0\n[List]\n";
    for (unsigned i = 0; i < n; ++i) {
        std::string name = distinct ? Short(i) : "a";
        std::string next = "G " + name + "\nB " + name + " " + name + "\n";
        if (text.size() + next.size() > kStringLimit) break;
        text += next;
    }
    return text;
}

// The list of n persons pushed; then n reports about one person: each a
// stranger's, the first person's again once he is online, or the first
// person going offline and coming online by turns (each report changes
// his row).
enum class Reports { Strangers, AlreadyOnline, Toggling };
Frames ReportsOverAList(unsigned n, Reports kind) {
    Frames f{Service(PwServiceListStorage, ListStorePush, ListText(n, true), Bytes()),
             Buddy('o', Bytes().u8(1).str(Short(0)).u32(1))};
    for (unsigned i = 0; i < n; ++i) {
        std::uint8_t online = kind == Reports::Toggling ? std::uint8_t(i % 2) : 1;
        std::string name = kind == Reports::Strangers ? "stranger" + Short(i) : Short(0);
        f.push_back(Buddy('o', Bytes().u8(online).str(name).u32(online ? i + 2 : 0)));
    }
    return f;
}

Frame MemberData(std::uint8_t type, std::uint8_t subtype, const std::string& text, const std::string& room) {
    return Service(kMemberData, 0, text, Bytes().u8(type).u8(subtype).str(room).str(text));
}

}  // namespace

std::vector<std::string> SweptReaderKeys(const std::string& root, std::string* error) {
    return TrackerReaderKeys(root, error);
}

std::vector<Row> SweptRows() {
    const Reader* T = &kTracker;
    return {
        {T, "buddy h", "hello, repeated", [](unsigned n) { return Repeated(n, Buddy('h', Bytes())); }, 4096},
        {T, "buddy o", "statuses, every name distinct",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(Buddy('o', Bytes().u8(1).str(Short(i)).u32(i + 1)));
             return f;
         }, kCountLimit},
        {T, "buddy o", "the list pushed, then a status for every person in it",
         [](unsigned n) {
             Frames f{Service(PwServiceListStorage, ListStorePush, ListText(n, true), Bytes())};
             for (unsigned i = 0; i < n; ++i) f.push_back(Buddy('o', Bytes().u8(1).str(Short(i)).u32(i + 1)));
             return f;
         }, kListPersons},
        {T, "buddy u", "the list pushed, then a batch naming every person in it",
         [](unsigned n) {
             Bytes b = Bytes().u16(n);
             for (unsigned i = 0; i < n; ++i) b.str(Short(i)).u32(i + 1);
             b.u16(0);
             return Frames{Service(PwServiceListStorage, ListStorePush, ListText(n, true), Bytes()), Buddy('u', b)};
         }, kListPersons},
        // Reports one at a time over a pushed list, each its own burst:
        // about people the list does not hold (nothing shown changes),
        // beside reports that someone online already is online.
        {&kTrackerPanel, "buddy o", "the list pushed, then a status for n people it does not hold, through the panel",
         [](unsigned n) { return ReportsOverAList(n, Reports::Strangers); }, kListPersons, "read",
         [](unsigned n) { return ReportsOverAList(n, Reports::AlreadyOnline); }},
        {&kTrackerPanel, "buddy o", "the list pushed, then one person in it offline and online by turns, through the panel",
         [](unsigned n) { return ReportsOverAList(n, Reports::Toggling); }, kListPersons, "read",
         [](unsigned n) { return ReportsOverAList(n, Reports::AlreadyOnline); }},
        {T, "buddy o", "a status, its name at the limit",
         [](unsigned n) { return One(Buddy('o', Bytes().u8(1).str(Text(n)).u32(1))); }, kStringLimit},
        {T, "buddy u", "a batch, every name distinct",
         [](unsigned n) {
             Bytes b = Bytes().u16(n);
             for (unsigned i = 0; i < n; ++i) b.str(Short(i)).u32(i + 1);
             b.u16(n);
             for (unsigned i = 0; i < n; ++i) b.str(Short(i + n));
             return One(Buddy('u', b));
         }, kCountLimit},
        {T, "buddy u", "a batch, every name the same",
         [](unsigned n) {
             Bytes b = Bytes().u16(n);
             for (unsigned i = 0; i < n; ++i) b.str("a").u32(1);
             b.u16(n);
             for (unsigned i = 0; i < n; ++i) b.str("a");
             return One(Buddy('u', b));
         }, kCountLimit},
        {T, "conference 1", "room created, its name at the limit",
         [](unsigned n) { return One(Conf(1, Bytes().u32(1).str(Text(n)))); }, kStringLimit},
        {T, "conference 2", "creation denied, the name at the limit",
         [](unsigned n) { return One(Conf(2, Bytes().str(Text(n)).u8(1))); }, kStringLimit},
        {T, "conference 3", "invited, every text at the limit",
         [](unsigned n) { return One(Conf(3, Bytes().u32(1).str(Text(n)).raw(Member(2, Text(n))).str(Text(n)).str(Text(n)))); }, kStringLimit},
        {T, "conference 4", "joined, every member distinct",
         [](unsigned n) {
             Bytes b = Bytes().u32(0).u32(1).str("room").u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(Member(i + 2, Short(i)));
             return One(Conf(4, b));
         }, 1u << 20},
        {T, "conference 4", "joined, every member the same",
         [](unsigned n) {
             Bytes b = Bytes().u32(0).u32(1).str("room").u32(n);
             for (unsigned i = 0; i < n; ++i) b.raw(Member(2, "a"));
             return One(Conf(4, b));
         }, 1u << 20},
        {T, "conference 5", "join denied, the room name at the limit",
         [](unsigned n) { return One(Conf(5, Bytes().u32(1).str(Text(n)).u8(1))); }, kStringLimit},
        {T, "conference 6", "members entering, every id distinct",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(Conf(6, Bytes().u32(1).raw(Member(i + 2, Short(i)))));
             return f;
         }, 1u << 20},
        {T, "conference 7", "members leaving, every id distinct",
         [](unsigned n) {
             Frames f;
             for (unsigned i = 0; i < n; ++i) f.push_back(Conf(7, Bytes().u32(1).u32(i + 2)));
             return f;
         }, 1u << 20},
        {T, "conference 8", "a line, text and block at the limit",
         [](unsigned n) { return One(Conf(8, Bytes().u32(1).u32(2).str(Text(n)).octets(Text(n)))); }, kStringLimit},
        {T, "conference 9", "send denied, repeated", [](unsigned n) { return Repeated(n, Conf(9, Bytes().u32(1).u8(1))); }, 4096},
        {T, "conference 10", "kicked, the name at the limit",
         [](unsigned n) { return One(Conf(10, Bytes().u32(1).raw(Member(2, Text(n))).u8(1))); }, kStringLimit},
        {T, "conference 11", "admin notice, text and block at the limit",
         [](unsigned n) { return One(Conf(11, Bytes().str(Text(n)).octets(Text(n)))); }, kStringLimit},
        {T, "conference 12", "intrusion, every text at the limit",
         [](unsigned n) { return One(Conf(12, Bytes().u32(1).raw(Member(2, Text(n))).str(Text(n)).octets(Text(n)))); }, kStringLimit},
        {T, "store 3", "the list asked for, repeated",
         [](unsigned n) { return Repeated(n, Service(PwServiceListStorage, ListStoreAsk, "", Bytes())); }, 4096},
        {T, "store 4", "the list pushed, every person distinct",
         [](unsigned n) { return One(Service(PwServiceListStorage, ListStorePush, ListText(n, true), Bytes())); }, kListPersons},
        {T, "store 4", "the list pushed, every person the same",
         [](unsigned n) { return One(Service(PwServiceListStorage, ListStorePush, ListText(n, false), Bytes())); }, kListPersons},
        {T, "password 9", "a new password at the limit",
         [](unsigned n) { return One(Service(PwServicePassword, 9, Text(n), Bytes())); }, kStringLimit},
        {T, "member data 0", "a message, text at the limit",
         [](unsigned n) { return One(MemberData(0, 0, Text(n), "")); }, kStringLimit},
        {T, "member data 1", "an away message, text at the limit",
         [](unsigned n) { return One(MemberData(1, 0, Text(n), "")); }, kStringLimit},
        {T, "member data 5", "no conference here, repeated",
         [](unsigned n) { return Repeated(n, MemberData(5, 0, "x", "")); }, 4096},
        {T, "member data 254/30", "a conference invitation, room and text at the limit",
         [](unsigned n) { return One(MemberData(254, 30, Text(n), Text(n))); }, kStringLimit},
        {T, "member data 254/31", "an invitation's answer, room and text at the limit",
         [](unsigned n) { return One(MemberData(254, 31, Text(n), Text(n))); }, kStringLimit},
        {T, "member data other", "an unknown kind, repeated",
         [](unsigned n) { return Repeated(n, MemberData(9, 0, "x", "")); }, 4096},
    };
}

}  // namespace sweep
