/*
 * Keeps the process's table of sockets and its pending name lookups, and routes the platform's
 * notifications to the socket they concern. A socket enters the table through Register, gets its
 * events by handle, and is deleted by a sweep once it reports itself finished. A sweep waits while
 * a timer tick walks the table. A lookup runs from LookupHost to OnLookupReply, which tells its
 * owner, and the owner collects the addresses during that call. Nothing here takes a lock, so
 * calls from several threads must not overlap.
 */
#include "TmySocketTask.h"

#include <cstring>

#include "TmyIpAddress.h"
#include "TmySockTrace.h"

namespace {
// Every sixth registration sweeps the table first.
const int RegistrationsPerSweep = 5;

const char* EventName(int event) {
    switch (event) {
    case TmyFdRead: return "Read";
    case TmyFdWrite: return "Write";
    case TmyFdAccept: return "Accept";
    case TmyFdConnect: return "Connect";
    case TmyFdClose: return "Close";
    default: return "Unknown";
    }
}
}  // namespace

TmySocketTask& TmySocketTask::Instance() {
    // Nothing here deletes the object, so the end of the process does not run its destructor;
    // sockets still open at exit are released by a call to Clear.
    static TmySocketTask* task = new TmySocketTask;
    return *task;
}

TmySocketTask::TmySocketTask()
    : limit_(0), walking_(0), sweepDue_(0), registrations_(0), running_(0), lookups_(0) {
    std::memset(buckets_, 0, sizeof buckets_);
    className_[0] = 0;
}

TmySocketTask::~TmySocketTask() {
    // Clear cancels lookups through the platform side, so it comes before the stop.
    Clear();
    if (running_) TmyTaskPlatformStop();
}

// Deletes sockets whether finished or not and, unlike Sweep, does not look at walking_. It must
// not be called from a tick or a socket's own handler, which would go on using freed objects.
void TmySocketTask::Clear() {
    for (int i = 0; i < limit_; ++i) {
        if (buckets_[i]) {
            delete buckets_[i];
            buckets_[i] = nullptr;
        }
    }
    limit_ = 0;
    TmyListIter it;
    for (lookups_.Begin(&it); TmyHostLookup* l = static_cast<TmyHostLookup*>(it.Current()); it.Next()) {
        // A replied lookup has ended and a cancelled one has been told already, so neither is
        // cancelled again.
        if (!l->replied && !l->cancelled) TmyTaskPlatformCancelLookup(l->handle);
    }
    lookups_.Clear();
}

void TmySocketTask::Start(const char* className) {
    if (running_) return;
    const char* name = (className && *className) ? className : "TmySock";
    std::strncpy(className_, name, sizeof className_ - 1);
    // strncpy writes no terminator when the name fills the space: of a name of 70 characters the
    // first 63 are kept.
    className_[sizeof className_ - 1] = 0;
    running_ = TmyTaskPlatformStart(className_);
}

int TmySocketTask::Register(TmySocket* socket) {
    // The sweep runs before the new socket goes in, so a registration cannot delete the socket it
    // is adding. Refused registrations count too.
    if (++registrations_ > RegistrationsPerSweep) {
        registrations_ = 0;
        Sweep();
    }
    TmySockHandle handle = socket->Handle();
    // The table has not taken the socket in this case, so it stays with the caller.
    if (handle == TmyNoSocket) return 1;
    // Handles 6 and 1030 share bucket 6 (1030 % 1024). The bucket is chosen once, so a socket
    // given another handle later could be missed by Find.
    int index = static_cast<int>(handle % Buckets);
    if (!buckets_[index]) buckets_[index] = new TmyLinkList(0);
    // limit_ is one past the highest bucket in use, which lets the walks stop early.
    if (index >= limit_) limit_ = index + 1;
    buckets_[index]->Append(socket);
    return 0;
}

TmySocket* TmySocketTask::Find(TmySockHandle handle) const {
    if (handle == TmyNoSocket) return nullptr;
    TmyLinkList* bucket = buckets_[handle % Buckets];
    if (!bucket) return nullptr;
    for (TmyLink* l = bucket->First(); l; l = l->NextLink()) {
        TmySocket* s = static_cast<TmySocket*>(l);
        // A closed socket stays in its bucket with TmyNoSocket until a sweep, so a new socket that
        // got the same number is found in its place.
        if (s->Handle() == handle) return s;
    }
    return nullptr;
}

int TmySocketTask::SocketCount() const {
    int n = 0;
    for (int i = 0; i < limit_; ++i)
        if (buckets_[i]) n += static_cast<int>(buckets_[i]->Count());
    return n;
}

// Closed sockets waiting for a sweep are left out here but counted by SocketCount, so the two
// numbers can differ.
int TmySocketTask::Handles(TmySockHandle* out, int max) const {
    int n = 0;
    for (int i = 0; i < limit_; ++i) {
        if (!buckets_[i]) continue;
        for (TmyLink* l = buckets_[i]->First(); l && n < max; l = l->NextLink())
            if (static_cast<TmySocket*>(l)->Handle() != TmyNoSocket) out[n++] = static_cast<TmySocket*>(l)->Handle();
    }
    return n;
}

void TmySocketTask::Sweep() {
    // A walk over the table (a timer tick) may be the caller's caller: the
    // sockets being walked must outlive it, so the sweep waits.
    if (walking_) {
        sweepDue_ = 1;
        return;
    }
    int last = 0;
    for (int i = 0; i < limit_; ++i) {
        TmyLinkList* bucket = buckets_[i];
        if (!bucket) continue;
        TmyLink* l = bucket->First();
        while (l) {
            // Delete frees l, so the next link is read first.
            TmyLink* next = l->NextLink();
            if (static_cast<TmySocket*>(l)->IsFinished()) bucket->Delete(l);
            l = next;
        }
        if (bucket->Count() == 0) {
            delete bucket;
            buckets_[i] = nullptr;
        } else {
            last = i + 1;
        }
    }
    // Shrinks the range again: with buckets 3 and 40 in use and 40 now emptied, limit_ falls from
    // 41 to 4.
    limit_ = last;
    // Cancelled lookups: their work keeps what it writes, so they go now.
    TmyListIter it;
    lookups_.Begin(&it);
    while (TmyHostLookup* l = static_cast<TmyHostLookup*>(it.Current())) {
        // DeleteAt removes the entry under its iterator, so a copy stays behind for it while the
        // walk has already moved on. A lookup with cancelled at 1 is kept, because OnLookupReply
        // deletes it when its reply comes.
        TmyListIter here = it;
        it.Next();
        if (l->cancelled == 2) lookups_.DeleteAt(&here);
    }
}

// Works on a socket not yet registered, but its events are routed through Find and reach it only
// once it is in the table.
int TmySocketTask::Select(TmySocket* socket, int mask) {
    if (socket->Handle() == TmyNoSocket) return 1;
    int error = TmyTaskPlatformSelect(socket->Handle(), mask);
    if (error == 0) return 0;
    TmySockTrace(TcmDebug, "Winsock failed on WSAAsyncSelect()");
    return TmyMapWinsockError(1, error);
}

void TmySocketTask::PostStart(TmySockHandle handle) {
    if (TmyTaskPlatformPostStart(handle) != 0)
        TmySockTrace(TcmDebug, "error posting start message for socket %d", static_cast<int>(handle));
}

TmyLookupHandle TmySocketTask::LookupHost(const char* name, int* error) {
    TmyHostLookup* lookup = new TmyHostLookup;
    int winsockError = 0;
    // The record has to exist before the work starts, as the platform is handed it. If the start
    // fails it is deleted here and never joins the list.
    TmyLookupHandle handle = TmyTaskPlatformLookup(name, lookup, &winsockError);
    if (!handle) {
        delete lookup;
        *error = TmyMapWinsockError(33, winsockError);
        return 0;
    }
    lookup->handle = handle;
    lookups_.Append(lookup);
    *error = 0;
    TmySockTrace(TcmDebug, "gethostbyname(%s) started", name);
    return handle;
}

// Passes over cancelled lookups, so a second cancel does nothing and a cancelled lookup yields no
// addresses.
TmyHostLookup* TmySocketTask::FindLookup(TmyLookupHandle handle) const {
    TmyListIter it;
    for (lookups_.Begin(&it); TmyHostLookup* l = static_cast<TmyHostLookup*>(it.Current()); it.Next())
        if (l->handle == handle && !l->cancelled) return l;
    return nullptr;
}

void TmySocketTask::CancelLookup(TmyLookupHandle handle) {
    TmyHostLookup* lookup = FindLookup(handle);
    if (!lookup) return;
    // When no reply will come the next sweep lets go of the lookup (its work
    // keeps its own job); otherwise the reply is on its way and does.
    lookup->cancelled = TmyTaskPlatformCancelLookup(handle) == 0 ? 2 : 1;
}

int TmySocketTask::TakeLookupAddresses(TmyLookupHandle handle, TmyList* out) {
    TmyHostLookup* lookup = FindLookup(handle);
    // Zero can mean no reply yet, an unknown handle or a reply without addresses; only a replied
    // lookup is used up by the call.
    if (!lookup || !lookup->replied) return 0;
    for (int i = 0; i < lookup->addressCount; ++i) out->Append(new CIpAddress(lookup->addresses[i]));
    // The count is saved because Delete frees the lookup it is read from.
    const int n = lookup->addressCount;
    lookups_.Delete(lookup);
    return n;
}

void TmySocketTask::EnsureWinsock() {
    for (int i = 0; i < limit_; ++i) {
        if (!buckets_[i]) continue;
        for (TmyLink* l = buckets_[i]->First(); l; l = l->NextLink())
            if (static_cast<TmySocket*>(l)->Handle() != TmyNoSocket) return;
    }
    // Winsock counts its start-ups, so the earlier one is given back before the new one. The loop
    // above returns at the first open socket, since a clean-up would end its connection.
    TmySockCleanup();
    TmySockStartup();
}

void TmySocketTask::OnSocketEvent(TmySockHandle handle, int event, int error) {
    // A notification carries a number and no pointer, so one that arrives after its socket was
    // deleted finds nothing instead of freed memory.
    TmySocket* socket = Find(handle);
    if (!socket) {
        // A socket that finished and left the table, or a handle never ours.
        TmySockTrace(TcmDebug, "%s event on non-existing socket %d", EventName(event), static_cast<int>(handle));
        return;
    }
    if (!socket->IsStarted()) return;
    switch (event) {
    case TmyFdRead:
    // A connection waiting on a listening socket is reported as something to read, so such a
    // socket accepts in OnRead.
    case TmyFdAccept:
        socket->OnRead();
        break;
    case TmyFdWrite:
        socket->OnWrite();
        break;
    case TmyFdConnect:
        // Only a failed connect says anything: a made one shows as the
        // first read or write event.
        if (error) socket->OnClose(TmyMapWinsockError(41, error));
        break;
    case TmyFdClose:
        // The peer's close or a reset: the socket reads what it left
        // before it ends. A close without error is connection lost (41).
        socket->OnClose(error ? TmyMapWinsockError(41, error) : 41);
        break;
    default:
        break;
    }
}

void TmySocketTask::OnLookupReply(TmyLookupHandle handle) {
    TmyListIter it;
    TmyHostLookup* lookup = nullptr;
    // Searches the list directly because FindLookup hides cancelled lookups, and those have to be
    // found here to be deleted.
    for (lookups_.Begin(&it); TmyHostLookup* l = static_cast<TmyHostLookup*>(it.Current()); it.Next())
        if (l->handle == handle && !l->replied) { lookup = l; break; }
    if (!lookup) return;
    // Any program can post the message with any handle: only the work's
    // real end answers, with what the work found.
    int winsockError = 0;
    if (!TmyTaskPlatformLookupEnded(lookup, &winsockError)) return;
    if (lookup->cancelled) {
        lookups_.Delete(lookup);
        return;
    }
    // Set before the owner is told, as TakeLookupAddresses gives nothing until it is.
    lookup->replied = 1;
    // Success must not go through the mapping, where 0 stands for the last Winsock error. A host
    // not found (11001) gives 31.
    int error = winsockError ? TmyMapWinsockError(32, winsockError) : 0;
    TmySocket* owner = nullptr;
    // The owner is the first registered socket whose LookupHandle() matches, so a socket has to be
    // in the table and still return this handle to get its answer.
    for (int i = 0; i < limit_ && !owner; ++i) {
        if (!buckets_[i]) continue;
        for (TmyLink* l = buckets_[i]->First(); l; l = l->NextLink())
            if (static_cast<TmySocket*>(l)->LookupHandle() == handle) { owner = static_cast<TmySocket*>(l); break; }
    }
    if (owner)
        owner->OnLookupDone(error == 0, error);
    // The owner took the addresses, or there is none to take them.
    if (TmyHostLookup* left = FindLookup(handle)) lookups_.Delete(left);
}

void TmySocketTask::OnStartEvent(TmySockHandle handle) {
    TmySocket* socket = Find(handle);
    if (socket) {
        socket->SetStarted();
        TmySockTrace(TcmDebug, "Start event on socket %d", static_cast<int>(handle));
    } else {
        TmySockTrace(TcmDebug, "Start event on non-existing socket %d", static_cast<int>(handle));
    }
}

void TmySocketTask::EndWalk() {
    // Walks can nest, and only the end of the outermost one sweeps: a count going from 2 to 1
    // leaves the sweep due. The count has to be 0 by then, or Sweep would put itself off again.
    if (--walking_ == 0 && sweepDue_) {
        sweepDue_ = 0;
        Sweep();
    }
}

void TmySocketTask::KeepAliveTick() {
    // Held for the whole walk, so a handler that registers a socket or calls Sweep cannot free the
    // link the loop stands on.
    ++walking_;
    for (int i = 0; i < limit_; ++i) {
        if (!buckets_[i]) continue;
        for (TmyLink* l = buckets_[i]->First(); l; l = l->NextLink())
            static_cast<TmySocket*>(l)->OnKeepAliveTick();
    }
    // Asks for a sweep at each tick, so finished sockets leave the table even when no new ones are
    // registered.
    sweepDue_ = 1;
    EndWalk();
}

void TmySocketTask::PollTick() {
    TmySockTrace(TcmSelect, "select timer");
    ++walking_;
    for (int i = 0; i < limit_; ++i) {
        if (!buckets_[i]) continue;
        for (TmyLink* l = buckets_[i]->First(); l; l = l->NextLink())
            static_cast<TmySocket*>(l)->OnPollTick();
    }
    // Unlike the keep-alive tick this asks for no sweep of its own; it runs one only if it fell
    // due during the walk.
    EndWalk();
}
