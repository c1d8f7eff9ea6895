/*
 * Passes the time limit unchanged to the socket code's event runner.
 */
#include "ProbeLoop.h"

#include "TmySocketTaskHost.h"

void ProbePump(int ms) { TmyRunSocketEvents(ms); }
