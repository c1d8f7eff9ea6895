// A conversation's bookkeeping when its peer ends it, also while one of its
// own transactions waits: the owner below stands in for an instance on the
// system's DDE library, which runs the peer's disconnect through the
// callback in the middle of a synchronous transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DdeConversation.h"

namespace {

class PeerLibrary;

// Says when it is freed, in the order of the library's events.
class WatchedConversation : public CDdeConversation {
public:
    WatchedConversation(PeerLibrary* library, const char* topic);
    ~WatchedConversation() override;

private:
    PeerLibrary* m_library;
};

class PeerLibrary : public CDdeConversationOwner {
public:
    ~PeerLibrary() override {
        std::vector<CDdeConversation*> all;
        all.swap(held);
        for (CDdeConversation* c : all) c->Release();
    }
    void* ConnectHandle(const char*, const char*) override { return &handles[next++ % 4]; }
    void DisconnectHandle(void* handle) override { disconnected.push_back(handle); }
    bool TransactOn(void* handle, DdeTransaction type, const char*, unsigned, const void*, unsigned long,
                    CDdeBytes* answer) override {
        calls.push_back(handle);
        if (whileWaiting) whileWaiting(handle);
        if (type == DdeTransaction::Request && answer && answerWith) *answer = CDdeBytes{'o', 'k'};
        events.push_back("returns");
        return answerWith;
    }
    void RemoveConversation(CDdeConversation* conversation) override {
        held.erase(std::remove(held.begin(), held.end(), conversation), held.end());
    }
    void OnDisconnected(const char* topic) override { ended.push_back(topic); }
    void Log(const char* format, ...) override {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        log.push_back(text);
    }

    // As the instance adds a conversation it made or was offered.
    CDdeConversation* Open(const char* topic) {
        CDdeConversation* c = new WatchedConversation(this, topic);
        if (!c->Connect("Peer", topic)) {
            delete c;
            return nullptr;
        }
        c->AddRef();
        held.push_back(c);
        return c;
    }
    // The system's disconnect notification, routed by handle as the
    // callback routes it.
    void PeerEnds(void* handle) {
        for (CDdeConversation* c : held)
            if (c->GetHandle() == handle) {
                events.push_back("ended");
                return c->EndedByPeer();
            }
    }

    int handles[4] = {};
    int next = 0;
    std::vector<CDdeConversation*> held;
    std::vector<void*> disconnected, calls;
    std::vector<std::string> ended, log, events;
    std::function<void(void*)> whileWaiting;
    bool answerWith = false;
};

WatchedConversation::WatchedConversation(PeerLibrary* library, const char* topic)
    : CDdeConversation(library, nullptr, topic, 1), m_library(library) {}

WatchedConversation::~WatchedConversation() { m_library->events.push_back("freed"); }

struct Case {
    const char* what;
    std::function<bool(CDdeConversation*)> transaction;
};

TEST(DdeConversation, PeerEndsItInsideEachTransaction) {
    const Case cases[] = {
        {"request",
         [](CDdeConversation* c) {
             CDdeBytes data{1};
             const bool ok = c->Request("Item", &data);
             EXPECT_TRUE(data.empty());
             return ok;
         }},
        {"advise", [](CDdeConversation* c) { return c->AdviseStart("Item"); }},
        {"poke", [](CDdeConversation* c) { return c->Poke(kDdeTextFormat, "Item", "x", 2); }},
        {"execute", [](CDdeConversation* c) { return c->Execute("Go"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PeerLibrary library;
        library.whileWaiting = [&library](void* handle) { library.PeerEnds(handle); };
        CDdeConversation* talk = library.Open("Talk");
        ASSERT_NE(talk, nullptr);
        void* handle = talk->GetHandle();
        // The owner's reference goes inside the wait; the transaction's own
        // keeps the conversation until the system's call has returned.
        EXPECT_FALSE(k.transaction(talk));
        EXPECT_EQ(library.events, (std::vector<std::string>{"ended", "returns", "freed"}));
        EXPECT_TRUE(library.held.empty());
        EXPECT_EQ(library.ended, std::vector<std::string>{"Talk"});
        EXPECT_EQ(library.calls, std::vector<void*>{handle});
        // The handle was the peer's to end: it is never disconnected again.
        EXPECT_TRUE(library.disconnected.empty());
    }
}

TEST(DdeConversation, AnAnswerThatCameBeforeThePeerLeftIsKept) {
    PeerLibrary library;
    library.answerWith = true;
    library.whileWaiting = [&library](void* handle) { library.PeerEnds(handle); };
    CDdeConversation* talk = library.Open("Talk");
    ASSERT_NE(talk, nullptr);
    CDdeBytes data;
    EXPECT_TRUE(talk->Request("Item", &data));
    EXPECT_EQ(data, (CDdeBytes{'o', 'k'}));
    EXPECT_EQ(library.log, std::vector<std::string>{"DDE: Request: Item"});
    EXPECT_TRUE(library.held.empty());
}

TEST(DdeConversation, AnEndedConversationStillHeldAsksTheSystemNothing) {
    PeerLibrary library;
    CDdeConversation* talk = library.Open("Talk");
    CDdeConversation* other = library.Open("Other");
    ASSERT_TRUE(talk && other);
    void* otherHandle = other->GetHandle();
    talk->AddRef();  // as a caller that still has it in hand
    library.PeerEnds(talk->GetHandle());
    EXPECT_EQ(talk->GetHandle(), nullptr);
    CDdeBytes data{1};
    EXPECT_FALSE(talk->Request("Item", &data));
    EXPECT_FALSE(talk->Poke(kDdeTextFormat, "Item", "x", 2));
    EXPECT_FALSE(talk->Execute("Go"));
    EXPECT_TRUE(library.calls.empty());
    talk->Release();
    EXPECT_TRUE(library.disconnected.empty());
    // A conversation the owner lets go of while its peer is still there is
    // disconnected once.
    library.RemoveConversation(other);
    other->Release();
    EXPECT_EQ(library.disconnected, std::vector<void*>{otherHandle});
    EXPECT_EQ(library.ended, std::vector<std::string>{"Talk"});
}

}  // namespace
