#include "TmySocket.h"

#include "TmySockTrace.h"
#include "TmySocketTask.h"

TmySocket::TmySocket(int blocking, int ensureWinsock)
    : handle_(TmyNoSocket), blocking_(blocking), mask_(0), started_(1) {
    if (ensureWinsock) TmySocketTask::Instance().EnsureWinsock();
}

TmySocket::~TmySocket() { CloseHandle(); }

int TmySocket::Attach(TmySockHandle handle, int initialMask) {
    if (handle == TmyNoSocket) return TmyMapWinsockError(2, 0);
    handle_ = handle;
    if (TmySockSetBlocking(handle, blocking_) != 0) {
        if (blocking_)
            TmySockTrace(TcmDebug, "Make blocking (%d) failed (%d)", static_cast<int>(handle), TmySockLastError());
        else
            TmySockTrace(TcmDebug, "Make non blocking (%d) failed (%d)", static_cast<int>(handle), TmySockLastError());
    }
    TmySockSetKeepAlive(handle);
#ifndef TMY_TRACKER_BUILD
    // Events still queued for an earlier socket with the same handle arrive
    // before the start message and are dropped. (The tracker's build has no
    // such gate: its sockets take events as soon as they are selected.)
    started_ = 0;
    TmySocketTask::Instance().PostStart(handle);
#endif
    return initialMask ? Select(initialMask) : 0;
}

void TmySocket::CloseHandle() {
    if (handle_ != TmyNoSocket) TmySockClose(handle_);
    handle_ = TmyNoSocket;
    mask_ = 0;
}

int TmySocket::Select(int mask) {
    int result = TmySocketTask::Instance().Select(this, mask);
    if (result == 0) mask_ = mask;
    return result;
}
