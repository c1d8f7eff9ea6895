#ifndef TMY_SOCKET_TASK_H
#define TMY_SOCKET_TASK_H

#include <cstdint>

#include "TmyList.h"
#include "TmySocket.h"

// A pending asynchronous name lookup. The task owns the reply buffer, so a
// socket that is cancelled and deleted while Winsock may still write into
// the buffer never leaves Winsock writing into freed memory.
class TmyHostLookup : public TmyObject {
public:
    enum { BufferSize = 8192, MaxAddresses = 32 };
    TmyLookupHandle handle = 0;
    int cancelled = 0;
    int replied = 0;
    int addressCount = 0;                      // filled by the host seam
    std::uint32_t addresses[MaxAddresses] = {};
    alignas(8) unsigned char buffer[BufferSize];  // Winsock's hostent reply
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
    void OnSocketEvent(TmySockHandle handle, int event, int error);
    void OnLookupReply(TmyLookupHandle handle, int errorWord);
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
TmyLookupHandle TmyTaskPlatformLookup(const char* name, TmyHostLookup* lookup, int* winsockError);
int TmyTaskPlatformCancelLookup(TmyLookupHandle handle);         // 0 when cancelled
int TmyTaskPlatformReadLookup(TmyHostLookup* lookup, TmyList* out);

#endif
