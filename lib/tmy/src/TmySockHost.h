#ifndef TMY_SOCK_HOST_H
#define TMY_SOCK_HOST_H

// Host-only: what the host's event loop needs to know about each socket to
// give poll() results the meaning of WSAAsyncSelect notifications.
#include "TmySockApi.h"

struct TmySockHostState {
    int mask = 0;             // events asked for
    int connectPending = 0;   // a non-blocking connect is in progress
    int writeArmed = 0;       // FD_WRITE is due once the socket can write
    int error = 0;            // the error the event loop took from the socket
    int closeTold = 0;        // the peer's close or reset was reported
};

// The state of a handle; created on first use, dropped at close.
TmySockHostState& TmySockHostStateOf(TmySockHandle handle);
// Translates errno to a Winsock error number.
int TmySockHostWinsockError(int error);

#endif
