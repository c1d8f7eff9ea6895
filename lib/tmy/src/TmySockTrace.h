#ifndef TMY_SOCK_TRACE_H
#define TMY_SOCK_TRACE_H

// Trace lines of the socket layer, by channel. Traces name hosts, ports and
// counts, never a user name's password.
#include "TmyFatal.h"

enum TmySockChannel {
    TcmDebug,     // "TCM_DEBUG": start-up, failures, progress, proxy refusals
    TcmKernel,    // "TCM_KERNEL": postponed events, receive/send errors
    TcmSelect,    // "TCM_SELECT": poll ticks and re-armed sockets
    TcmMessages   // "TCM_MESSAGES": byte counts, framed sends, keep-alives
};

void TmySockTrace(TmySockChannel channel, const char* format, ...) TMY_PRINTF_FORMAT(2, 3);

// TmyMapWinsockError: the socket layer's result code for a Winsock error
// (0 = the last Winsock error), or defaultResult for errors it does not name.
int TmyMapWinsockError(int defaultResult, int winsockError);
// The Winsock error most recently mapped.
int TmyLastSocketError();

#endif
