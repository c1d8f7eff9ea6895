// The socket task's table, routing and ticks, with sockets on made-up
// handles.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "TmySocketTaskHost.h"
#include "TmySocketTask.h"

namespace {

struct Seen {
    int reads = 0, writes = 0, ticks = 0, lookups = 0;
    std::vector<int> closes;
    int lookupError = -1;
    int deleted = 0;
};

class FakeSocket : public TmySocket {
public:
    FakeSocket(TmySockHandle handle, Seen* seen, TmyLookupHandle lookup = 0)
        : TmySocket(0, 0), seen_(seen), lookup_(lookup) {
        Attach(handle, 0);
    }
    ~FakeSocket() override { ++seen_->deleted; }
    int finished = 0;
    std::function<void()> onTick;

    int IsFinished() override { return finished; }
    TmyLookupHandle LookupHandle() override { return lookup_; }
    void OnRead() override { ++seen_->reads; }
    void OnWrite() override { ++seen_->writes; }
    void OnClose(int error) override { seen_->closes.push_back(error); }
    void OnLookupDone(int success, int error) override {
        ++seen_->lookups;
        seen_->lookupError = error;
    }
    void OnKeepAliveTick() override {
        ++seen_->ticks;
        if (onTick) onTick();
    }

private:
    Seen* seen_;
    TmyLookupHandle lookup_;
};

// Handles far above any descriptor the test process opens.
const TmySockHandle Base = 40000;

class SocketTaskTest : public ::testing::Test {
protected:
    void TearDown() override { task.Clear(); }
    FakeSocket* Add(TmySockHandle handle, Seen* seen, TmyLookupHandle lookup = 0) {
        FakeSocket* s = new FakeSocket(handle, seen, lookup);
        EXPECT_EQ(task.Register(s), 0);
        task.OnStartEvent(handle);
        return s;
    }
    // Outlives the sockets, which the task deletes in TearDown.
    Seen& NewSeen() {
        seens_.emplace_back();
        return seens_.back();
    }
    TmySocketTask& task = TmySocketTask::Instance();

private:
    std::deque<Seen> seens_;
};

TEST_F(SocketTaskTest, StartsOnceWithTheDefaultClassName) {
    task.Start(nullptr);
    EXPECT_STREQ(task.ClassName(), "TmySock");
    task.Start("Tmy32Sock");
    EXPECT_STREQ(task.ClassName(), "TmySock");
}

TEST_F(SocketTaskTest, HandlesOneBucketApartAreBothFound) {
    Seen& a = NewSeen();
    Seen& b = NewSeen();
    FakeSocket* first = Add(Base + 7, &a);
    FakeSocket* second = Add(Base + 7 + TmySocketTask::Buckets, &b);
    EXPECT_EQ(task.Find(Base + 7), first);
    EXPECT_EQ(task.Find(Base + 7 + TmySocketTask::Buckets), second);
    EXPECT_EQ(task.Find(Base + 8), nullptr);
}

// Each notice goes to its socket as the system gives it, with its error
// mapped; a notice for a socket that left the table, or before a new
// socket's start message, finds nobody.
TEST_F(SocketTaskTest, RoutesEachNoticeAsTheSystemGivesIt) {
    struct Notice {
        const char* what;
        int event, error;
        int reads, writes;
        std::vector<int> closes;
    };
    const Notice notices[] = {
        {"read", TmyFdRead, 0, 1, 0, {}},
        {"accept", TmyFdAccept, 0, 1, 0, {}},
        {"write", TmyFdWrite, 0, 0, 1, {}},
        {"connect made", TmyFdConnect, 0, 0, 0, {}},
        {"connect refused", TmyFdConnect, TmyWsaEConnRefused, 0, 0, {43}},
        {"orderly close", TmyFdClose, 0, 0, 0, {41}},
        {"reset", TmyFdClose, TmyWsaEConnReset, 0, 0, {44}},
        {"aborted", TmyFdClose, TmyWsaEConnAborted, 0, 0, {42}},
    };
    for (const Notice& n : notices) {
        Seen& seen = NewSeen();
        FakeSocket* s = new FakeSocket(Base + 20, &seen);
        ASSERT_EQ(task.Register(s), 0);
        task.OnSocketEvent(Base + 20, n.event, n.error);  // before its start message: an earlier socket's
        EXPECT_EQ(seen.reads + seen.writes + static_cast<int>(seen.closes.size()), 0) << n.what;
        task.OnStartEvent(Base + 20);
        task.OnSocketEvent(Base + 20, n.event, n.error);
        EXPECT_EQ(seen.reads, n.reads) << n.what;
        EXPECT_EQ(seen.writes, n.writes) << n.what;
        EXPECT_EQ(seen.closes, n.closes) << n.what;
        s->finished = 1;
        task.Sweep();
        ASSERT_EQ(task.Find(Base + 20), nullptr);
        task.OnSocketEvent(Base + 20, n.event, n.error);  // it left the table
        EXPECT_EQ(seen.reads, n.reads) << n.what;
        EXPECT_EQ(seen.closes, n.closes) << n.what;
    }
}

TEST_F(SocketTaskTest, FinishedSocketsGoAtTheNextTickOrSixthRegistration) {
    Seen& seen = NewSeen();
    FakeSocket* s = Add(Base + 2, &seen);
    s->finished = 1;
    task.KeepAliveTick();
    EXPECT_EQ(seen.deleted, 1);
    EXPECT_EQ(task.Find(Base + 2), nullptr);

    Seen& other = NewSeen();
    FakeSocket* done = Add(Base + 3, &other);
    done->finished = 1;
    std::vector<Seen*> more;
    for (int k = 0; k < 6; ++k) more.push_back(&NewSeen());
    int i = 0;
    while (other.deleted == 0 && i < 6) Add(Base + 10 + i, more[i]), ++i;
    EXPECT_EQ(other.deleted, 1);
    EXPECT_LE(i, 6);
}

// A tick handler that registers sockets (a reconnect does) triggers a
// sweep; the sockets being walked, itself included, must survive the walk.
TEST_F(SocketTaskTest, ATickNeverDeletesTheSocketsItWalks) {
    Seen& seen = NewSeen();
    std::vector<Seen*> extra;
    for (int k = 0; k < 8; ++k) extra.push_back(&NewSeen());
    FakeSocket* ticking = Add(Base + 4, &seen);
    Seen& neighbourSeen = NewSeen();
    FakeSocket* neighbour = Add(Base + 5, &neighbourSeen);
    neighbour->finished = 1;
    ticking->finished = 1;
    int added = 0;
    ticking->onTick = [&] {
        for (int i = 0; i < 7; ++i) Add(Base + 100 + added, extra[added]), ++added;
    };
    task.KeepAliveTick();
    EXPECT_EQ(seen.ticks, 1);
    EXPECT_EQ(neighbourSeen.ticks, 1);  // walked after the registrations, still alive
    EXPECT_EQ(seen.deleted, 1);         // swept once the walk was over
    EXPECT_EQ(neighbourSeen.deleted, 1);
}

// A lookup's "done" names its handle, and handles are easy to guess: only
// the work's own end answers, with what the work found.
TEST_F(SocketTaskTest, OnlyALookupsRealEndAnswersIt) {
    int error = 0;
    TmyLookupHandle first = task.LookupHost("localhost", &error);
    TmyLookupHandle second = task.LookupHost("localhost", &error);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    Seen& a = NewSeen();
    Seen& b = NewSeen();
    Add(Base + 6, &a, first);
    Add(Base + 7, &b, second);
    task.OnLookupReply(first);  // told by another program, before the end
    task.OnLookupReply(second);
    EXPECT_EQ(a.lookups + b.lookups, 0);
    while (a.lookups + b.lookups < 2 && TmyRunSocketEvents(0) > 0) {
    }
    EXPECT_EQ(a.lookups, 1);
    EXPECT_EQ(a.lookupError, 0);
    EXPECT_EQ(b.lookups, 1);
    task.OnLookupReply(first);  // answered already: nobody's
    EXPECT_EQ(a.lookups + b.lookups, 2);
}

}  // namespace
