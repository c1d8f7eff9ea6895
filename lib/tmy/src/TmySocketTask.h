#ifndef TMY_SOCKET_TASK_H
#define TMY_SOCKET_TASK_H

#include <cstdint>
#include <memory>

#include "TmyList.h"
#include "TmySocket.h"

struct TmyLookupJob;  // the platform's: the lookup's own work and its answer

// A pending name lookup, as the task keeps it. The lookup's work owns what
// it writes (its job, shared with the task), so neither a cancel nor any
// message can free memory the work still writes into, and only the work's
// real end gives the answer.
class TmyHostLookup : public TmyObject {
public:
    enum { MaxAddresses = 32 };
    TmyLookupHandle handle = 0;
    int cancelled = 0;
    int replied = 0;
    int addressCount = 0;  // filled once the work has really ended
    int error = 0;         // the host's answer, kept for its delivery
    std::uint32_t addresses[MaxAddresses] = {};
    std::shared_ptr<TmyLookupJob> job;
};

// The process's one socket task: the table of open sockets, the routing of
// Winsock's notifications, the keep-alive and poll ticks, name lookups.
class TmySocketTask : public TmyObject {
public:
    enum {
        Buckets = 1024,
        SocketEventMessage = 0x500,
        LookupDoneMessage = 0x501,
        PollTimer = 0x502,
        KeepAliveTimer = 0x503,
        StartMessage = 0x504,
        KeepAliveMs = 60000
    };

    static TmySocketTask& Instance();
    ~TmySocketTask() override;

    // Creates the hidden window ("TmySock" when className is empty) and the
    // timers; a second call does nothing.
    void Start(const char* className);
    int IsRunning() const { return running_; }
    const char* ClassName() const { return className_; }

    int Register(TmySocket* socket);
    TmySocket* Find(TmySockHandle handle) const;
    int Select(TmySocket* socket, int mask);
    void PostStart(TmySockHandle handle);
    // Starts an asynchronous lookup; returns its handle (0 with *error set
    // to a result code when it cannot start).
    TmyLookupHandle LookupHost(const char* name, int* error);
    void CancelLookup(TmyLookupHandle handle);
    // Appends the reply's addresses (CIpAddress) to out; returns their count.
    int TakeLookupAddresses(TmyLookupHandle handle, TmyList* out);
    void EnsureWinsock();

    // The notifications, from the task window (or the host's event loop).
    // A socket event as the system reports it (error: its Winsock error).
    void OnSocketEvent(TmySockHandle handle, int event, int error);
    // A lookup's end as told by a message: acted on only when the lookup's
    // work has really ended, with the answer it left.
    void OnLookupReply(TmyLookupHandle handle);
    void OnStartEvent(TmySockHandle handle);
    void KeepAliveTick();
    void PollTick();

    void Sweep();
    int SocketCount() const;
    // The handles of the registered sockets (at most max of them).
    int Handles(TmySockHandle* out, int max) const;
    // Deletes every socket and pending lookup (at exit, and between tests).
    void Clear();

private:
    TmySocketTask();
    TmyHostLookup* FindLookup(TmyLookupHandle handle) const;
    void EndWalk();

    TmyLinkList* buckets_[Buckets];
    int limit_;
    int walking_;     // timer walks in progress: sweeps wait for their end
    int sweepDue_;
    int registrations_;
    int running_;
    char className_[64];
    TmyList lookups_;  // owning: TmyHostLookup
};

// The platform's side of the task (window, timers, Winsock's asynchronous
// calls on the target; the host's event loop otherwise).
int TmyTaskPlatformStart(const char* className);
void TmyTaskPlatformStop();
int TmyTaskPlatformSelect(TmySockHandle handle, int mask);       // 0 or Winsock error
int TmyTaskPlatformPostStart(TmySockHandle handle);              // 0 on success
// Starts the lookup's work, which tells the task window of its end with
// the handle returned (0 with *winsockError set when it cannot start).
TmyLookupHandle TmyTaskPlatformLookup(const char* name, TmyHostLookup* lookup, int* winsockError);
// 1 when the lookup's work has really ended: its addresses are then in
// lookup and *winsockError is its error (0 on success); 0 while it runs.
int TmyTaskPlatformLookupEnded(TmyHostLookup* lookup, int* winsockError);
int TmyTaskPlatformCancelLookup(TmyLookupHandle handle);         // 0 when no reply will come

#endif
