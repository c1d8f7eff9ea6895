// The socket task's table, routing and ticks, with sockets on made-up
// handles (nothing is read or written through them).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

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
    task.OnSocketEvent(Base + 7 + TmySocketTask::Buckets, TmyFdRead, 0);
    EXPECT_EQ(b.reads, 1);
    EXPECT_EQ(a.reads, 0);
}

TEST_F(SocketTaskTest, RoutesEventsOnlyAfterTheStartMessage) {
    Seen& seen = NewSeen();
    FakeSocket* s = new FakeSocket(Base + 1, &seen);
    ASSERT_EQ(task.Register(s), 0);
    // Still queued for an earlier socket with the same handle: dropped.
    task.OnSocketEvent(Base + 1, TmyFdRead, 0);
    EXPECT_EQ(seen.reads, 0);
    task.OnStartEvent(Base + 1);
    task.OnSocketEvent(Base + 1, TmyFdRead, 0);
    task.OnSocketEvent(Base + 1, TmyFdAccept, 0);
    task.OnSocketEvent(Base + 1, TmyFdWrite, 0);
    task.OnSocketEvent(Base + 1, TmyFdConnect, 0);                  // a connect without error: nothing
    task.OnSocketEvent(Base + 1, TmyFdConnect, TmyWsaEConnRefused);  // a failed connect is a close
    task.OnSocketEvent(Base + 1, TmyFdClose, 0);                     // orderly close: connection lost
    task.OnSocketEvent(Base + 1, TmyFdClose, TmyWsaEConnReset);
    task.OnSocketEvent(Base + 99, TmyFdRead, 0);                     // nobody's: dropped
    EXPECT_EQ(seen.reads, 2);
    EXPECT_EQ(seen.writes, 1);
    EXPECT_EQ(seen.closes, (std::vector<int>{43, 41, 44}));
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

TEST_F(SocketTaskTest, LookupRepliesReachTheirSocketWithTheMappedError) {
    int error = 0;
    TmyLookupHandle first = task.LookupHost("localhost", &error);
    TmyLookupHandle second = task.LookupHost("localhost", &error);
    ASSERT_NE(first, 0u);
    Seen& a = NewSeen();
    Seen& b = NewSeen();
    Add(Base + 6, &a, first);
    Add(Base + 7, &b, second);
    task.OnLookupReply(first, TmyWsaHostNotFound);
    EXPECT_EQ(a.lookupError, 31);
    task.OnLookupReply(second, 5);  // an error the map does not name
    EXPECT_EQ(b.lookupError, 32);
    task.OnLookupReply(first, 0);   // answered already: nobody's
    EXPECT_EQ(a.lookups + b.lookups, 2);
}

}  // namespace
