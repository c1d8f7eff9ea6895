/*
 * Writes the socket layer's trace lines to one of four debug channels and turns Winsock error
 * numbers into the layer's own result codes. Each mapping also stores the system's number in one
 * shared variable, so a caller left with only a result code can still ask for the cause until the
 * next mapping overwrites it.
 */
#include "TmySockTrace.h"

#include <cstdarg>
#include <cstdio>

#include "TmyDebug.h"
#include "TmySockApi.h"

namespace {
int lastSocketError = 0;

CDebugChannel& ChannelOf(TmySockChannel channel) {
    switch (channel) {
    case TcmKernel: return g_tcmKernel;
    case TcmSelect: return g_tcmSelect;
    case TcmMessages: return g_tcmMessages;
    default: return g_tcmDebug;
    }
}
}  // namespace

void TmySockTrace(TmySockChannel channel, const char* format, ...) {
    CDebugChannel& c = ChannelOf(channel);
    // A channel at level 0 returns before any formatting is done.
    if (!c.Level()) return;
    char line[CDebugChannel::LineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes in as an argument, since a "%" inside it would otherwise be read as a
    // conversion.
    c.Print("%s", line);
}

int TmyMapWinsockError(int defaultResult, int winsockError) {
    // Zero asks for the last error, so no other socket call may come between the failure and this
    // one.
    if (winsockError == 0) winsockError = TmySockLastError();
    lastSocketError = winsockError;
    int result;
    switch (winsockError) {
    case TmyWsaEBadf: case TmyWsaEInval: case TmyWsaEIsConn: case TmyWsaENotConn: case TmyWsaEShutdown:
        result = 1; break;
    case TmyWsaENoBufs: result = 2; break;
    case TmyWsaEAcces: result = 3; break;
    case TmyWsaEMFile: result = 4; break;
    case TmyWsaEAddrInUse: result = 5; break;
    case TmyWsaENetDown: case TmyWsaENetUnreach: case TmyWsaSysNotReady: result = 7; break;
    case TmyWsaEHostDown: result = 8; break;
    case TmyWsaEHostUnreach: result = 9; break;
    case TmyWsaHostNotFound: case TmyWsaNoData: result = 31; break;
    case TmyWsaNoRecovery: result = 32; break;
    case TmyWsaTryAgain: result = 33; break;
    case TmyWsaEConnAborted: result = 42; break;
    case TmyWsaEConnRefused: result = 43; break;
    case TmyWsaENetReset: case TmyWsaEConnReset: result = 44; break;
    case TmyWsaETimedOut: result = 45; break;
    case TmyWsaEDiscon: result = 46; break;
    // An unnamed error takes the caller's default: (41, 10035) gives 41, while (41, 10054) gives
    // 44.
    default: result = defaultResult; break;
    }
    TmySockTrace(TcmDebug, "sys error = %d, rc = %d", winsockError, result);
    return result;
}

int TmyLastSocketError() { return lastSocketError; }
