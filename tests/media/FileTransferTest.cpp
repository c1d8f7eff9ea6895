// The file transfer engine between two members, played through a recording
// sink: what it whispers, what it reports, and what it does with crafted
// messages from a peer. Offered files are real temporary files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../zuchat/TempFolder.h"
#include "FileTransfer.h"
#include "FileTransferRules.h"
#include "TmyNdr.h"

using namespace FileTransferRules;

namespace {

const std::uint32_t kMe = 100, kPeer = 200, kStranger = 300;

// The member of an id, one name each, as the place makes it.
ZuMemberBook& Members() {
    static ZuMemberBook book;
    return book;
}
ZuMemberRef Who(std::uint32_t id) { return Members().Make(id, "member" + std::to_string(id)); }

struct Sent {
    std::uint32_t member;
    std::vector<std::uint8_t> bytes;
};

// A decoded file message as a peer would read it.
struct Message {
    int kind = -1, code = -1;
    CTransferFile descriptor;
    std::vector<std::uint8_t> data;
};

Message Decode(const std::vector<std::uint8_t>& bytes) {
    Message m;
    if (bytes.size() < 3 || bytes[0] != 6 || bytes[1] != 1) return m;
    TmyNdrIn in((std::uint32_t)bytes.size() - 2, bytes.data() + 2);
    std::uint8_t kind = 0, code = 0;
    in.GetU8(&kind);
    m.kind = kind;
    if (kind == 3 && in.GetU8(&code)) m.code = code;
    in.GetU32(&m.descriptor.m_number);
    in.GetU32(&m.descriptor.m_ownerId);
    in.GetString(&m.descriptor.m_name);
    in.GetU32(&m.descriptor.m_size);
    TmyOctets data;
    if (kind == 2 && data.Read(in, 1)) m.data.assign(data.Data(), data.Data() + data.Length());
    return m;
}

class RecordingTransfer : public CFileTransfer, public CFileTransferSink {
public:
    RecordingTransfer() : CFileTransfer(this) {}

    void SendFileMessage(const ZuMemberRef& member, const TmyOctets& data) override {
        sent.push_back({member.Id(), std::vector<std::uint8_t>(data.Data(), data.Data() + data.Length())});
    }
    std::uint32_t GetLocalId() const override { return kMe; }
    bool IsRefusingFiles() const override { return refusing; }

    Message LastSent() const { return sent.empty() ? Message() : Decode(sent.back().bytes); }

    bool refusing = false;
    std::vector<Sent> sent;
    std::vector<std::string> events;
    std::vector<CTransferFile> offers, received;

protected:
    void OnOffer(std::uint32_t id, const std::string& name, const CTransferFile& file) override {
        offers.push_back(file);
        events.push_back("offer " + std::to_string(id) + " " + file.m_name);
    }
    void OnReceived(std::uint32_t id, const CTransferFile& file) override {
        received.push_back(file);
        events.push_back("received " + std::to_string(id) + " " + file.m_name);
    }
    void OnProgress(int percent, const CTransferFile& file) override {
        events.push_back("progress " + std::to_string(percent) + " " + file.m_name);
    }
    void OnError(std::uint32_t id, const std::string& name, const CTransferFile* file, int code) override {
        events.push_back("error " + std::to_string(id) + " " + (file ? file->m_name : "-") + " " + std::to_string(code));
    }
    void OnTransferEnded(std::uint32_t member) override { events.push_back("ended " + std::to_string(member)); }
    void OnMemberGone(const std::string& name) override { events.push_back("gone " + name); }
};

CTransferFile Descriptor(std::uint32_t number, std::uint32_t owner, const std::string& name, std::uint32_t size) {
    CTransferFile file;
    file.m_number = number;
    file.m_ownerId = owner;
    file.m_name = name;
    file.m_size = size;
    return file;
}

TmyOctets Crafted(int kind, const CTransferFile& descriptor, int code = 0) {
    return CFileTransfer::MakeMessage(kind, code, descriptor, kind == 2);
}

TmyOctets Raw(const std::vector<std::uint8_t>& bytes) { return TmyOctets((std::uint32_t)bytes.size(), bytes.data(), 1); }

std::string WriteFile(const std::string& stem, std::size_t size) {
    std::string path = TestTempFile(stem);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put((char)(i * 7 + 3));
    return path;
}

}  // namespace

TEST(FileTransferRulesTest, SizesAndKinds) {
    EXPECT_EQ(1u, Kilobytes(0));
    EXPECT_EQ(1u, Kilobytes(1023));
    EXPECT_EQ(2u, Kilobytes(1024));
    EXPECT_EQ(128u, Kilobytes(kMaxFileSize));  // 127 K exactly, shown rounded up
    EXPECT_DOUBLE_EQ(128.0, KilobytesFraction(130048));
    EXPECT_NEAR(128.0, KilobytesFraction(130049), 0.001);
    EXPECT_EQ(KindGesture, KindOfName("wave.ZUA", false));
    EXPECT_EQ(KindAvatar, KindOfName("me.Gif", PictureFits(16384)));
    EXPECT_EQ(KindFile, KindOfName("me.gif", PictureFits(16385)));
    EXPECT_EQ(KindAvatar, KindOfName("c:\\pics\\me.bmp", true));
    EXPECT_EQ(KindFile, KindOfName("notes.txt", true));
    EXPECT_EQ(KindFile, KindOfName("c:\\a.gif\\readme", true));
    EXPECT_EQ(".zua", ExtensionOf("x.y.zua"));
    EXPECT_EQ("", ExtensionOf("noext"));
    EXPECT_EQ("file.txt", NameOfPath("c:\\dir\\file.txt"));
}

TEST(FileTransferRulesTest, PlainFileNames) {
    struct Case {
        const char* offered;
        const char* plain;
    } cases[] = {
        {"photo.gif", "photo.gif"},
        {"..\\..\\windows\\win.ini", "win.ini"},
        {"c:\\autoexec.bat", "autoexec.bat"},
        {"c:evil.exe", "evil.exe"},
        {"dir/sub/name.txt", "name.txt"},
        {"a\tb\x01" "c.txt", "abc.txt"},
        {"what?<*>|\".txt", "what.txt"},
        {"trailing. . .", "trailing"},
        {"  lead.txt", "lead.txt"},
        {"CON", "_CON"},
        {"nul.txt", "_nul.txt"},
        {"com1.gif", "_com1.gif"},
        {"console.txt", "console.txt"},
        {"..", ""},
        {"dir\\", ""},
        {"\x05\x06", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, PlainFileName(c.offered)) << c.offered;
    EXPECT_EQ(255u, PlainFileName(std::string(400, 'x')).size());
    EXPECT_EQ(std::string(254, 'y'), PlainFileName(std::string(254, 'y') + ".zua" + std::string(10, 'z')).substr(0, 254));
}

TEST(FileTransferRulesTest, ProtocolErrorNoticeCountsOneMemberAtATime) {
    CProtocolErrorNotice notice;
    const std::string plain = "FILE PROTOCOL ERROR!  ann tried sending a file to you.  This action has been ignored.";
    EXPECT_EQ(plain, notice.Next("ann"));
    EXPECT_EQ(plain + " (2 attempts)", notice.Next("ann"));
    EXPECT_EQ("FILE PROTOCOL ERROR!  bob tried sending a file to you.  This action has been ignored.", notice.Next("bob"));
    EXPECT_EQ(1, notice.GetCount());
}

TEST(FileTransferTest, OfferRequestAndDataTravelBetweenTwoEngines) {
    std::string path = WriteFile("offer", 20000);
    RecordingTransfer sender;
    sender.OfferFile(Who(kPeer), "bob", path, 20000);
    ASSERT_EQ(1u, sender.sent.size());
    Message offer = sender.LastSent();
    EXPECT_EQ(0, offer.kind);
    EXPECT_EQ(1u, offer.descriptor.m_number);
    EXPECT_EQ(kMe, offer.descriptor.m_ownerId);
    EXPECT_EQ(NameOfPath(path), offer.descriptor.m_name);
    EXPECT_EQ(20000u, offer.descriptor.m_size);

    // The receiver's side: its own id is kPeer's view, so play it with a
    // second engine whose peer is kMe.
    struct Receiver : RecordingTransfer {
        std::uint32_t GetLocalId() const override { return kPeer; }
    } receiver;
    receiver.OnFileMessage(Who(kMe), "ann", Raw(sender.sent.back().bytes));
    ASSERT_EQ(1u, receiver.offers.size());
    CTransferFile wanted = receiver.offers[0];
    wanted.SetPath("c:\\saved\\" + wanted.m_name);
    receiver.Request(Who(kMe), "ann", wanted);
    EXPECT_EQ(kMe, receiver.GetPendingMember());

    sender.OnFileMessage(Who(kPeer), "bob", Raw(receiver.sent.back().bytes));
    Message data = sender.LastSent();
    ASSERT_EQ(2, data.kind);
    EXPECT_EQ(20000u, data.data.size());
    EXPECT_EQ("progress 100 " + NameOfPath(path), sender.events.back());
    EXPECT_EQ(0u, sender.GetTransferCount());

    receiver.OnFileMessage(Who(kMe), "ann", Raw(sender.sent.back().bytes));
    ASSERT_EQ(1u, receiver.received.size());
    EXPECT_EQ("c:\\saved\\" + wanted.m_name, receiver.received[0].m_path);
    EXPECT_EQ(data.data, std::vector<std::uint8_t>(receiver.received[0].m_data.Data(),
                                                   receiver.received[0].m_data.Data() + 20000));
    EXPECT_EQ(0u, receiver.GetTransferCount());
    EXPECT_EQ(0u, receiver.GetPendingMember());
    std::remove(path.c_str());
}

TEST(FileTransferTest, ServingChecksTheOfferedFile) {
    std::string path = WriteFile("changed", 300);
    RecordingTransfer engine;
    engine.OfferFile(Who(kPeer), "bob", path, 300);
    engine.OfferFile(Who(kPeer), "bob", path + ".gone", 10);
    engine.OfferFile(Who(kPeer), "bob", TestTempFolder(), 0);  // a folder is no file
    {
        std::ofstream grow(path, std::ios::binary | std::ios::app);
        grow << "more";
    }
    struct {
        std::uint32_t number;
        int code;
    } table[] = {{1, 4}, {2, 3}, {3, 3}};
    for (auto& row : table) {
        engine.OnFileMessage(Who(kPeer), "bob", Crafted(1, Descriptor(row.number, kMe, "x", 0)));
        EXPECT_EQ(3, engine.LastSent().kind);
        EXPECT_EQ(row.code, engine.LastSent().code) << row.number;
        EXPECT_EQ(row.number, engine.LastSent().descriptor.m_number);
    }
    // A changed file is never sent; the offer stays as it was.
    EXPECT_EQ(3u, engine.GetOfferCount());
    std::remove(path.c_str());
}

TEST(FileTransferTest, TheFiftyFirstOfferEvictsTheOldestOwnOfferOnly) {
    std::string path = WriteFile("many", 10);
    RecordingTransfer engine;
    engine.Request(Who(kPeer), "bob", Descriptor(7, kPeer, "theirs.txt", 5));
    for (int i = 0; i < 51; ++i) engine.OfferFile(Who(kPeer), "bob", path, 10);
    EXPECT_EQ(50u, engine.GetOfferCount());
    EXPECT_EQ(51u, engine.GetTransferCount());  // the requested copy is kept

    engine.OnFileMessage(Who(kPeer), "bob", Crafted(1, Descriptor(1, kMe, "", 10)));
    EXPECT_EQ(5, engine.LastSent().code);
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(1, Descriptor(2, kMe, "", 10)));
    EXPECT_EQ(2, engine.LastSent().kind);
    std::vector<std::uint8_t> five = {1, 2, 3, 4, 5};
    CTransferFile theirs = Descriptor(7, kPeer, "theirs.txt", 5);
    theirs.m_data.Assign(5, five.data());
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(2, theirs));
    EXPECT_EQ("received 200 theirs.txt", engine.events.back());
    std::remove(path.c_str());
}

TEST(FileTransferTest, RefusingAnswersSixButStillTakesRequestedData) {
    RecordingTransfer engine;
    engine.Request(Who(kPeer), "bob", Descriptor(3, kPeer, "early.txt", 2));
    engine.refusing = true;
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(0, Descriptor(9, kPeer, "new.txt", 2)));
    Message answer = engine.LastSent();
    EXPECT_EQ(3, answer.kind);
    EXPECT_EQ(6, answer.code);
    EXPECT_EQ(0u, answer.descriptor.m_number);
    EXPECT_EQ(0u, answer.descriptor.m_ownerId);
    EXPECT_EQ("", answer.descriptor.m_name);
    EXPECT_TRUE(engine.offers.empty());
    std::size_t sentBefore = engine.sent.size();
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(3, Descriptor(3, kPeer, "", 0), 5));
    EXPECT_EQ(sentBefore, engine.sent.size());
    EXPECT_EQ(1u, engine.GetTransferCount());  // errors are ignored while refusing
    CTransferFile data = Descriptor(3, kPeer, "early.txt", 2);
    data.m_data.Assign(2, "ok");
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(2, data));
    EXPECT_EQ("received 200 early.txt", engine.events.back());
}

// amy leaves and the server gives her id to bob: his data under the
// number of the file asked of amy fills nothing, his request for the file
// offered to amy is not served, and nothing more goes to amy's id.
TEST(FileTransferTest, ATransferIsWithTheMemberItWasMadeForNotHisId) {
    ZuMemberBook members;
    RecordingTransfer engine;
    const ZuMemberRef amy = members.Make(kPeer, "amy");
    std::string path = WriteFile("for-amy", 4);
    engine.OfferFile(amy, "amy", path, 4);  // own offer number 1
    engine.Request(amy, "amy", Descriptor(5, kPeer, "theirs.txt", 2));
    members.Seen(kPeer, "bob");
    const ZuMemberRef bob = members.Make(kPeer, "bob");
    CTransferFile data = Descriptor(5, kPeer, "theirs.txt", 2);
    data.m_data.Assign(2, "XX");
    engine.OnFileMessage(bob, "bob", Crafted(2, data));
    EXPECT_TRUE(engine.received.empty()) << "bob's bytes filled the file asked of amy";
    engine.OnFileMessage(bob, "bob", Crafted(1, Descriptor(1, kMe, "", 4)));
    EXPECT_EQ(3, engine.LastSent().kind) << "bob was served the file offered to amy";
    EXPECT_EQ(5, engine.LastSent().code);
    const std::size_t sent = engine.sent.size();
    engine.Request(amy, "amy", Descriptor(6, kPeer, "more.txt", 2));
    engine.OfferFile(amy, "amy", path, 4);
    EXPECT_EQ(sent, engine.sent.size()) << "a request or offer went to amy's id, now bob's";
    EXPECT_EQ("gone amy", engine.events.back());
    std::remove(path.c_str());
}

TEST(FileTransferTest, ClosingAReceiveDialogDropsEveryCopyOfItsOffer) {
    RecordingTransfer engine;
    std::string path = WriteFile("kept", 3);
    engine.OfferFile(Who(kPeer), "bob", path, 3);  // own offer number 1: stays
    CTransferFile offered = Descriptor(1, kPeer, "face.gif", 3);
    CTransferFile preview = offered;
    preview.SetPath("~Preview");
    engine.Request(Who(kPeer), "bob", preview);
    engine.Request(Who(kPeer), "bob", offered);
    EXPECT_EQ(3u, engine.GetTransferCount());
    EXPECT_TRUE(engine.RemoveTransfer(offered));  // the dialog's own copy of the offer
    EXPECT_EQ(1u, engine.GetTransferCount());
    EXPECT_EQ(1u, engine.GetOfferCount());
    EXPECT_FALSE(engine.RemoveTransfer(offered));
    std::remove(path.c_str());
}

// The chat client closes the Receive File dialog from inside the engine's
// callbacks, and the closing dialog removes its transfer.
TEST(FileTransferTest, CallbacksMayRemoveTheirTransfer) {
    struct Closing : RecordingTransfer {
        void OnReceived(std::uint32_t id, const CTransferFile& file) override {
            RecordingTransfer::OnReceived(id, file);
            RemoveTransfer(file);
        }
        void OnError(std::uint32_t id, const std::string& name, const CTransferFile* file, int code) override {
            RecordingTransfer::OnError(id, name, file, code);
            if (file) RemoveTransfer(*file);
        }
    } engine;
    engine.Request(Who(kPeer), "bob", Descriptor(1, kPeer, "a.txt", 2));
    engine.Request(Who(kPeer), "bob", Descriptor(2, kPeer, "b.txt", 2));
    CTransferFile data = Descriptor(1, kPeer, "a.txt", 2);
    data.m_data.Assign(2, "ok");
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(2, data));
    engine.OnFileMessage(Who(kPeer), "bob", Crafted(3, Descriptor(2, kPeer, "", 0), 4));
    EXPECT_EQ((std::vector<std::string>{"received 200 a.txt", "error 200 b.txt 4"}), engine.events);
    EXPECT_EQ(0u, engine.GetTransferCount());
}

// After a new sign-on a member id may name someone else: nothing offered or
// asked for on the lost connection is served or taken.
TEST(FileTransferTest, ALostConnectionForgetsEveryOfferAndRequest) {
    std::string path = WriteFile("lost", 4);
    RecordingTransfer engine;
    engine.OfferFile(Who(kPeer), "bob", path, 4);
    engine.Request(Who(kPeer), "bob", Descriptor(5, kPeer, "theirs.txt", 2));
    engine.ForgetAll();
    EXPECT_EQ(0u, engine.GetTransferCount());
    EXPECT_EQ(0u, engine.GetPendingMember());
    EXPECT_FALSE(engine.OnSendFailed(kPeer, 602));

    engine.OnFileMessage(Who(kPeer), "someone", Crafted(1, Descriptor(1, kMe, "", 4)));
    EXPECT_EQ(3, engine.LastSent().kind);
    EXPECT_EQ(5, engine.LastSent().code);
    CTransferFile data = Descriptor(5, kPeer, "theirs.txt", 2);
    data.m_data.Assign(2, "ok");
    engine.OnFileMessage(Who(kPeer), "someone", Crafted(2, data));
    EXPECT_TRUE(engine.received.empty());
    EXPECT_EQ("error 200 - 2", engine.events.back());
    std::remove(path.c_str());
}

TEST(FileTransferTest, RefusedWhisperEndsOnlyThePendingRequest) {
    RecordingTransfer engine;
    EXPECT_FALSE(engine.OnSendFailed(kPeer, 602));
    engine.Request(Who(kPeer), "bob", Descriptor(3, kPeer, "a.txt", 2));
    EXPECT_FALSE(engine.OnSendFailed(kStranger, 602));
    EXPECT_TRUE(engine.OnSendFailed(kPeer, 602));
    const std::string ended = "ended " + std::to_string(kPeer);
    EXPECT_EQ((std::vector<std::string>{"gone bob", ended}), engine.events);
    engine.Request(Who(kPeer), "bob", Descriptor(4, kPeer, "b.txt", 2));
    EXPECT_TRUE(engine.OnSendFailed(kPeer, 8));
    EXPECT_EQ(ended, engine.events.back());
    EXPECT_EQ(3u, engine.events.size());
}

// Crafted messages from peers, each with what the engine must answer and
// report. The engine holds an offer (number 1) to kPeer of a 4-byte file and
// a requested copy (number 5, owner kPeer) of a 3-byte file.
TEST(FileTransferTest, CraftedPeerMessages) {
    struct Case {
        const char* what;
        std::uint32_t sender;
        std::vector<std::uint8_t> raw;  // used when not empty
        int kind;
        CTransferFile descriptor;
        int code;
        std::string data;
        int answerCode;     // -1: nothing whispered back
        const char* event;  // last reported event, "" for none
        std::uint32_t transfersLeft;
    };
    const std::string big(200, 'b');
    std::vector<Case> cases = {
        {"request by number 0", kPeer, {}, 1, Descriptor(0, kMe, "", 0), 0, "", 2, "", 2},
        {"request for a stranger's number", kStranger, {}, 1, Descriptor(1, kMe, "", 4), 0, "", 5, "", 2},
        {"request naming another owner", kPeer, {}, 1, Descriptor(1, kStranger, "", 4), 0, "", 5, "", 2},
        {"request cut short", kPeer, {6, 1, 1, 0, 0, 0}, -1, {}, 0, "", 2, "", 2},
        {"data for the own offer", kPeer, {}, 2, Descriptor(1, kMe, "own.bin", 4), 0, "evil", -1, "error 200 - 2", 2},
        {"data from another member", kStranger, {}, 2, Descriptor(5, kPeer, "c.txt", 3), 0, "abc", -1,
         "error 300 - 2", 2},
        {"data of the wrong length", kPeer, {}, 2, Descriptor(5, kPeer, "c.txt", 3), 0, "abcd", -1,
         "error 200 c.txt 2", 1},
        {"data with a cut byte sequence", kPeer, {}, 2, Descriptor(5, kPeer, "c.txt", 3), 0, "", -1,
         "error 200 c.txt 2", 1},
        {"data of number 0", kPeer, {}, 2, Descriptor(0, kPeer, "c.txt", 3), 0, "abc", -1, "error 200 - 2", 2},
        {"error from a stranger about the copy", kStranger, {}, 3, Descriptor(5, kPeer, "", 0), 4, "", -1,
         "error 300 - 2", 2},
        {"error naming an unknown number", kPeer, {}, 3, Descriptor(9, kPeer, "", 0), 3, "", -1, "error 200 - 2", 2},
        {"error on the copy from its owner", kPeer, {}, 3, Descriptor(5, kPeer, "", 0), 4, "", -1,
         "error 200 c.txt 4", 1},
        {"error on the own offer from its member", kPeer, {}, 3, Descriptor(1, kMe, "", 0), 6, "", -1,
         "error 200 own.bin 6", 1},
        {"empty error 6 from a member with a transfer", kPeer, {}, 3, Descriptor(0, 0, "", 0), 6, "", -1,
         "error 200 - 6", 2},
        {"empty error 6 from a stranger", kStranger, {}, 3, Descriptor(0, 0, "", 0), 6, "", -1, "error 300 - 2", 2},
        {"error with a cut descriptor", kPeer, {6, 1, 3, 4, 0, 0}, -1, {}, 0, "", -1, "error 200 - 2", 2},
        {"error without its code", kPeer, {6, 1, 3}, -1, {}, 0, "", -1, "", 2},
        {"offer above the largest file", kPeer, {}, 0, Descriptor(8, kPeer, "big.bin", kMaxFileSize + 1), 0, "", 2,
         "", 2},
        {"offer of the largest file", kPeer, {}, 0, Descriptor(8, kPeer, "big.bin", kMaxFileSize), 0, "", -1,
         "offer 200 big.bin", 2},
        {"offer of a path", kPeer, {}, 0, Descriptor(8, kPeer, "..\\..\\win.ini", 4), 0, "", -1,
         "offer 200 win.ini", 2},
        {"offer of an empty name", kPeer, {}, 0, Descriptor(8, kPeer, "\\..", 4), 0, "", 2, "", 2},
        {"offer of another member's file", kPeer, {}, 0, Descriptor(8, kStranger, "a.txt", 4), 0, "", 2, "", 2},
        {"offer with number 0", kPeer, {}, 0, Descriptor(0, kPeer, "a.txt", 4), 0, "", -1, "", 2},
        {"offer cut short", kPeer, {6, 1, 0, 0, 0, 0, 8}, -1, {}, 0, "", -1, "", 2},
        {"unknown message kind", kPeer, {6, 1, 9}, -1, {}, 0, "", -1, "", 2},
        {"other sub-kind", kPeer, {6, 2, 0}, -1, {}, 0, "", -1, "", 2},
        {"no message kind", kPeer, {6, 1}, -1, {}, 0, "", -1, "", 2},
        {"empty payload", kPeer, {}, -2, {}, 0, "", -1, "", 2},
    };
    std::string path = WriteFile("own", 4);
    for (const Case& c : cases) {
        RecordingTransfer engine;
        CTransferFile own(path, 4);
        own.m_name = "own.bin";
        engine.Offer(Who(kPeer), own);
        engine.Request(Who(kPeer), "bob", Descriptor(5, kPeer, "c.txt", 3));
        engine.sent.clear();
        TmyOctets message;
        if (!c.raw.empty()) {
            message = Raw(c.raw);
        } else if (c.kind >= 0) {
            CTransferFile d = c.descriptor;
            d.m_data.Assign((std::uint32_t)c.data.size(), c.data.data());
            message = Crafted(c.kind, d, c.code);
            if (c.kind == 2 && c.data.empty()) {
                // Announce four bytes and send none.
                std::vector<std::uint8_t> bytes(message.Data(), message.Data() + message.Length());
                bytes[bytes.size() - 1] = 4;
                message = Raw(bytes);
            }
        }
        engine.OnFileMessage(Who(c.sender), c.sender == kPeer ? "bob" : "eve", message);
        if (c.answerCode < 0) {
            EXPECT_TRUE(engine.sent.empty()) << c.what;
        } else {
            ASSERT_EQ(1u, engine.sent.size()) << c.what;
            EXPECT_EQ(c.sender, engine.sent[0].member) << c.what;
            EXPECT_EQ(3, engine.LastSent().kind) << c.what;
            EXPECT_EQ(c.answerCode, engine.LastSent().code) << c.what;
        }
        std::string last = engine.events.empty() ? "" : engine.events.back();
        EXPECT_EQ(c.event, last) << c.what;
        EXPECT_EQ(c.transfersLeft, engine.GetTransferCount()) << c.what;
        EXPECT_TRUE(engine.received.empty()) << c.what;
    }
    std::remove(path.c_str());
}
