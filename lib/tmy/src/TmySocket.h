#ifndef TMY_SOCKET_H
#define TMY_SOCKET_H

#include <cstdint>

#include "TmyList.h"
#include "TmySockApi.h"

typedef std::uintptr_t TmyLookupHandle;  // 0 = none

// One entry of the socket task's table. Once registered, the task owns the
// socket: its user closes it and the task's next sweep deletes it.
class TmySocket : public TmyLink {
public:
    TmySocket(int blocking, int ensureWinsock);
    ~TmySocket() override;

    virtual int IsFinished() = 0;
    virtual TmyLookupHandle LookupHandle() { return 0; }
    virtual void OnRead() = 0;
    virtual void OnWrite() = 0;
    virtual void OnClose(int error) = 0;
    virtual void OnLookupDone(int success, int error) {}
    virtual void OnKeepAliveTick() {}
    virtual void OnPollTick() {}

    // Takes the handle (non-blocking unless built blocking, TCP keep-alive
    // on), holds its events back until the start message, and selects mask
    // when non-zero. Returns 0 or a socket-layer result code.
    int Attach(TmySockHandle handle, int initialMask);
    void CloseHandle();
    int Select(int mask);

    TmySockHandle Handle() const { return handle_; }
    int Mask() const { return mask_; }
    int IsStarted() const { return started_; }
    void SetStarted() { started_ = 1; }

private:
    TmySockHandle handle_;
    int blocking_;
    int mask_;
    int started_;
};

#endif
